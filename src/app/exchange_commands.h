// The exports, imports and the file-type association, by name: ExportSpreadsheet plain|kev,
// ExportBinnedWorkbook, CopySpectrumColumn, ImportN42, ExportN42, AssociateUsfFiles and
// UnassociateFileTypes. All work on MCA 1.
#pragma once

namespace mca {

class Application;

void registerExchangeCommands(Application& app);

}  // namespace mca

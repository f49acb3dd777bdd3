// The library-analysis panel's commands: showing the panel, "Library-Based Analysis" and its
// file-only and unattended forms, the batch terse table, and the panel's settings.
#pragma once

namespace mca {

class Commands;
class FrontEnd;
class LibraryAnalysisSession;

// Names: LibraryAnalysisPanel, AnalyseLibrary (the report window follows unless "Supress Report"),
// WriteLibraryReport path (the report saved, RTF or text by the extension, not shown),
// AnalyseLibraryUnattended, AnalyseBatchTerse [cpm|dpm|pCi|µCi|mCi|Bq|kBq|MBq|GBq],
// LibraryFactor n (1 .. 9999999), LibraryCorrelation percent (0 .. 100), LibraryPeakCorrelation r,
// LibraryPrimaryCorrelation r, QualitativeIdOnly on|off, LibraryFullReport on|off,
// LibraryTerseReport on|off, SuppressLibraryReport on|off.
void registerLibraryAnalysisCommands(Commands& commands, LibraryAnalysisSession& analysis, FrontEnd& frontEnd);

}  // namespace mca

// The Library menu's commands and the nuclide panel's: loading and refreshing the current library,
// starting the library editor, the "Nuclide Data" window, and the nuclide-line overlay's switches.
#pragma once

namespace mca {

class Commands;
class FrontEnd;
class LibrarySession;
class Workstation;
struct StartCloseSteps;

// Names: LoadLibrary, RefreshLibrary, OpenLibraryEditor, NuclideData, IsotopeLines on|off,
// SelectNuclide name, IsotopeLineHeight yield|full|eff, IsotopeLineMultiplier n,
// IsotopeLineLabels on|off. `steps` stops and restarts a running acquisition around a load.
void registerLibraryCommands(Commands& commands, Workstation& w, LibrarySession& session, StartCloseSteps& steps,
                             FrontEnd& frontEnd);

}  // namespace mca

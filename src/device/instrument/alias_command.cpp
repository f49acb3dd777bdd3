// Setting an instrument's alias.
#include "device/instrument/alias_command.h"

#include "core/errors.h"
#include "device/instrument/alias_chart_title.h"
#include "device/instrument/alias_file.h"

namespace mca {

// Each early return tells the operator why. The alias changes in memory only after its file is
// written.
bool setAlias(Workstation& w, int n) {
    InstrumentSession& s = w.session(n);
    const std::string name(w.state.edition.instrumentName);
    const std::string mca = "MCA #" + std::to_string(n);
    if (!s.open) {
        w.op().message("An " + name + " must be connected to " + mca + " in order to assign it an alias.");
        return false;
    }
    // The dialog opens holding the current alias; an empty optional is a dialog that did not end
    // with OK.
    const auto answer = w.op().inputText("Set Alias for " + mca,
                                         "Enter alias to be used for " + name + " #" + s.serialNumber +
                                             ", currently on " + mca + ".",
                                         s.alias);
    if (!answer) {
        w.op().message(kAliasNotOk);
        return false;
    }
    if (answer->empty()) {
        w.op().message(kAliasBlank);
        return false;
    }
    try {
        // Written before s.alias changes, so a failed write leaves the session and the chart title
        // as they were.
        writeAliasFile(w.folders, s.serialNumber, *answer);
    } catch (const FileError& e) {
        w.op().message(e.what(), {}, MessageKind::Error);
        return false;
    }
    s.alias = *answer;
    // Retitles chart 1 when n is 1.
    showAliasChartTitle(w, n);
    w.op().message("Alias for " + name + " #" + s.serialNumber + ", currently " + mca + ", set to " + s.alias);
    return true;
}

}  // namespace mca

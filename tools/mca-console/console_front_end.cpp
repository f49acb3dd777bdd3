// The detector dialogs at the terminal.
#include "console_front_end.h"

#include "calibration/detector_add_dialog.h"
#include "core/help_commands.h"
#include "core/number_text.h"
#include "core/operator.h"

#include <ostream>

namespace mca::console {

SelectDialogEnd ConsoleFrontEnd::runDetectorSelect(DetectorSelectDialog& dialog) {
    m_out << "\n" << dialog.title() << "\n";
    const auto list = dialog.list();
    for (std::size_t i = 0; i < list.size(); ++i) m_out << "  " << i + 1 << ". " << list[i] << "\n";
    // The offered answer is the current selection's 1-based number, so accepting it as it stands
    // keeps that detector.
    const auto answer = m_op.inputText(dialog.title(), "Use detector number (empty to cancel)",
                                       std::to_string(dialog.listIndex() + 1));
    const auto number = answer ? parseInteger(*answer) : std::nullopt;
    // An empty or unreadable answer, or a number outside 1..list size, cancels; with three
    // detectors, "4" cancels and "2" chooses list index 1.
    if (!number || *number < 1 || *number > static_cast<long long>(list.size())) return dialog.cancel();
    dialog.chooseListItem(static_cast<int>(*number - 1));
    // The item must be chosen first, because `useThisDetector` acts on the current list item.
    dialog.useThisDetector();
    return dialog.close();
}

void ConsoleFrontEnd::runDetectorAdd(DetectorAddDialog& dialog) {
    // An answer that is not given leaves the field at its initial value instead of clearing it.
    const auto ask = [&](const char* prompt, const std::string& initial) {
        return m_op.inputText("Add New Detector", prompt, initial).value_or(initial);
    };
    DetectorEntries& e = dialog.editEntries();
    dialog.setName(ask("Detector name", e.name));
    dialog.setSerial(ask("Detector serial number", e.serial));
    dialog.setDescription(ask("Description", e.description));
    // High voltage is written straight into the entries, while the other fields go through the
    // dialog's setters.
    e.highVoltage = ask("High voltage (volts)", e.highVoltage);
    dialog.add();
}

void ConsoleFrontEnd::showDoneWindow() { m_out << "\nDone!\n" << std::flush; }

void ConsoleFrontEnd::showWindow(std::string_view command) {
    // Until `setWorkstation` has been called, About falls through to the message that the window
    // is in the window program.
    if (command == "About" && m_workstation) {
        const AboutTexts a = aboutTexts(*m_workstation);
        m_out << "\n" << a.productName << "\n" << a.interfaceVersion << "\n" << a.firmwareVersion << "\n" << std::flush;
        return;
    }
    m_out << "The " << command << " window is in the window program mca.\n" << std::flush;
}

}  // namespace mca::console

// The detector dialogs at the terminal: the list is printed and the operator types a number;
// adding a detector asks for its name, serial number and high voltage and takes the rest from the
// detector it is based on.
#pragma once

#include "app/front_end.h"

#include <iosfwd>

namespace mca {
class Operator;
class Workstation;
}

namespace mca::console {

class ConsoleFrontEnd : public FrontEnd {
public:
    ConsoleFrontEnd(Operator& op, std::ostream& out) : m_op(op), m_out(out) {}
    SelectDialogEnd runDetectorSelect(DetectorSelectDialog& dialog) override;
    void runDetectorAdd(DetectorAddDialog& dialog) override;
    void showDoneWindow() override;
    // The About box is printed; the terminal has no other window, and says so.
    void showWindow(std::string_view command) override;
    // The workstation the About box describes, once the application exists.
    void setWorkstation(const Workstation* w) { m_workstation = w; }

private:
    Operator& m_op;
    std::ostream& m_out;
    const Workstation* m_workstation = nullptr;
};

}  // namespace mca::console

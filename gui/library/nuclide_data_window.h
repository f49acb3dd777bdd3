// The "Nuclide Data" window: the selected nuclide's name, its half-life line and its enabled gamma
// lines ("Energy (keV)" with the primary/secondary mark, "Yield (%)", "Comments"). It follows the
// selection while open.
#pragma once

// Qt's headers come first: moc cannot parse the standard library's concepts unless Qt has been read
// before them.
#include <QDialog>

#include "library/library_session.h"

class QLabel;
class QTableWidget;

namespace mca::gui {

class NuclideDataWindow : public QDialog {
    Q_OBJECT

public:
    // `session` must outlive the window.
    explicit NuclideDataWindow(LibrarySession& session, QWidget* parent = nullptr);

    void refresh();

private:
    const LibrarySession& m_session;
    QLabel* m_name = nullptr;
    QLabel* m_halfLife = nullptr;
    QTableWidget* m_lines = nullptr;
};

}  // namespace mca::gui

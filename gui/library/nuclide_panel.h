// The nuclide panel: the nuclide selector, the overlay's Show/Hide button, the bar-height choice
// ("Yield", full height, "Eff x" with its multiplier) and "labels". It shows the library session and
// runs the library commands; it keeps nothing of its own.
#pragma once

// Qt's headers come first: moc cannot parse the standard library's concepts unless Qt has been read
// before them.
#include <QGroupBox>

#include "app/application.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mca::gui {

class NuclidePanel : public QGroupBox {
    Q_OBJECT

public:
    // `app` must outlive the panel.
    explicit NuclidePanel(Application& app, QWidget* parent = nullptr);

    // Shows the session again: the list after a load, the selection, the switches.
    void refresh();

private:
    void run(const char* command, std::vector<std::string> args);
    void buildHeightRow(QHBoxLayout* row);

    Application& m_app;
    QComboBox* m_nuclides = nullptr;
    QPushButton* m_show = nullptr;
    QRadioButton* m_yield = nullptr;
    QRadioButton* m_full = nullptr;
    QRadioButton* m_eff = nullptr;
    QSpinBox* m_multiplier = nullptr;
    QCheckBox* m_labels = nullptr;
};

}  // namespace mca::gui

// The ROI efficiency panel: the view of the ROI set's efficiency table in the side column. For the
// selected ROI it shows the associated nuclide and gamma line, the activity as entered with its
// dpm value, the set's activity units, whether the ROI is an unknown and its ROI efficiency; Allow
// Edit unlocks the choices and the calibration. Every control runs a command by name and
// everything shown is read back from the efficiency session; the panel keeps nothing of its own.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mca {

class Application;
class RoiEfficiencySession;

namespace gui {

class RoiEfficiencyPanel : public QWidget {
    Q_OBJECT
public:
    // `app` must outlive the panel.
    explicit RoiEfficiencyPanel(Application& app, QWidget* parent = nullptr);

public slots:
    // Everything shown, read again from the sessions.
    void refresh();

signals:
    // A command ran: the window brings the rest of the view up to date.
    void commandFinished();

private:
    // Layout (roi_efficiency_panel_layout.cpp)
    QWidget* buildSelectionRow();
    QWidget* buildSourceBox();
    QWidget* buildButtonRow();
    void connectControls();

    // Behaviour (roi_efficiency_panel.cpp)
    void run(const char* command, std::vector<std::string> args = {});
    // The same, with the selected slot's number first.
    void runForSlot(const char* command, const std::string& value);
    void activityEntered();
    void refreshSelection();
    void refreshSource();
    void refreshEnabled();

    Application& m_app;
    RoiEfficiencySession& m_session;

    QSpinBox* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_allowEdit = nullptr;
    QComboBox* m_nuclide = nullptr;
    QComboBox* m_line = nullptr;
    QLineEdit* m_activity = nullptr;
    QComboBox* m_units = nullptr;
    QLabel* m_dpm = nullptr;
    QCheckBox* m_unknown = nullptr;
    QLineEdit* m_efficiency = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_calibrate = nullptr;
    QPushButton* m_report = nullptr;
};

}  // namespace gui
}  // namespace mca

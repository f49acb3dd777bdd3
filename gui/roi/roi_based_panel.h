// The ROI-based analysis panel: the view of the application's ROI-based session in the side
// column. It shows the displayed ROI's results (name, energy range, nuclide and line, net count
// rate, efficiency, activity in dpm and in the chosen unit), lets the operator step through the
// ROIs and choose the unit, and runs "ROI &Analysis" and "Re&port..." as commands; everything shown
// is read back from the session.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mca {

class Application;
class RoiBasedSession;

namespace gui {

class RoiBasedPanel : public QWidget {
    Q_OBJECT
public:
    // `app` must outlive the panel; the panel shows `app.roiBased()`.
    explicit RoiBasedPanel(Application& app, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

public slots:
    // Everything shown, read again from the session.
    void refresh();

signals:
    // A command ran: the window brings the rest of the view up to date.
    void commandFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (roi_based_panel_layout.cpp)
    QWidget* buildSelection();
    QWidget* buildReadouts();
    QWidget* buildButtons();
    void connectControls();

    // Behaviour (roi_based_panel.cpp)
    void run(const char* command, const std::vector<std::string>& args = {});
    void refreshReadouts();
    void refreshButtons();

    Application& m_app;
    RoiBasedSession& m_session;

    QSpinBox* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_energyRange = nullptr;
    QLineEdit* m_nuclide = nullptr;
    QLineEdit* m_netCpm = nullptr;
    QLineEdit* m_efficiency = nullptr;
    QLineEdit* m_activityDpm = nullptr;
    QLineEdit* m_activity = nullptr;
    QComboBox* m_units = nullptr;
    QPushButton* m_analyse = nullptr;
    QPushButton* m_report = nullptr;
};

}  // namespace gui
}  // namespace mca

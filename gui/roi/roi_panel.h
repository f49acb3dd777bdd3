// The ROI panel: the view of the application's ROI session in the side column. It shows the
// current set's name and whether it is saved, the selected ROI (number, name, edges in channels
// and keV) with the nudge buttons, the double-click and drag choices, the set's buttons and a
// table of its slots. Every control runs an ROI command by name and everything shown is read back
// from the session; while the panel is shown, chart 1's double-click and a drag on the charts set
// the selected ROI's edges.
#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace mca {

class Application;
class ChartArea;
class RoiSession;

namespace gui {

class RoiPanel : public QWidget {
    Q_OBJECT
public:
    // `app` and `charts` must outlive the panel; the panel shows `app.rois()`.
    RoiPanel(Application& app, ChartArea& charts, QWidget* parent = nullptr);
    ~RoiPanel() override;

    // Shown or hidden, the session knows (the selected ROI's shading follows it) and the charts
    // zoom again when it hides.
    void setVisible(bool visible) override;

public slots:
    // A double-click on chart 1 at bottom-axis position x: sets the chosen edge while the panel is
    // shown.
    void chartDoubleClicked(double axisX);
    // Everything shown, read again from the session.
    void refresh();

signals:
    // A command ran: the window brings the rest of the view up to date.
    void commandFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (roi_panel_layout.cpp)
    QWidget* buildSetBox();
    QWidget* buildEditBox();
    QWidget* buildMouseBox();
    QWidget* buildTable();
    QToolButton* nudgeButton(const char* command, int delta, const char* name, QWidget* parent);
    void connectControls();
    // The set's buttons, Kill and "ROI Efficiency", each with the command it runs.
    std::array<std::pair<QPushButton*, const char*>, 6> commandButtons() const;

    // Behaviour (roi_panel.cpp)
    void run(const char* command, std::vector<std::string> args = {});
    // A typed name or energy: stored as it stands, without rewriting the field being typed in.
    void typed(const char* command, QLineEdit* field);
    void chartPressed(int chart, double axisX);
    void chartReleased(int chart, double axisX);
    void refreshSet();
    void refreshSelected();
    void refreshChoices();
    void refreshTable();
    void refreshButtons();
    void applyZoom();

    Application& m_app;
    ChartArea& m_charts;
    RoiSession& m_session;
    QLineEdit* m_typing = nullptr;   // the field a keystroke is being stored from

    QLineEdit* m_setName = nullptr;
    QLabel* m_notSaved = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_kill = nullptr;
    QPushButton* m_efficiency = nullptr;
    QSpinBox* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_startChannel = nullptr;
    QLineEdit* m_endChannel = nullptr;
    QLineEdit* m_startKeV = nullptr;
    QLineEdit* m_endKeV = nullptr;
    QRadioButton* m_clickStart = nullptr;
    QRadioButton* m_clickEnd = nullptr;
    QRadioButton* m_dragZoom = nullptr;
    QRadioButton* m_dragRoi = nullptr;
    QTableWidget* m_table = nullptr;
};

}  // namespace gui
}  // namespace mca

// The "Shape and Efficiency Calibration" window: the peak slots of the shape calibration, the
// peak captured into the selected slot, each slot's calibration source, the units and width model,
// the chart of the fitted widths and efficiencies, and the buttons of the calibration. It shows
// the core's ShapeSession and runs its commands; it holds no calibration of its own.
#pragma once

#include "spectrum_marks_overlay.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mca {

class Application;
class ChartArea;

namespace gui {

class ShapeWindow : public QDialog {
    Q_OBJECT
public:
    ShapeWindow(Application& app, ChartArea& charts, QWidget* parent = nullptr);
    ~ShapeWindow() override;

    // The command opened the session: the window shows what it holds.
    void showWindow();
    // A double-click on chart 1 while the window is shown, at the chart's bottom-axis position.
    void chartDoubleClicked(double axisX);
    // Everything shown again from the session; hides the window when the session closed.
    void refresh();
    // What the window draws over chart 1, for tests.
    const SpectrumMarksOverlay& spectrumMarks() const { return *m_marks; }

signals:
    // A command changed what the spectrum view shows.
    void viewChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // One slot's source entries.
    struct SourceRow {
        QLabel* number = nullptr;
        QComboBox* nuclide = nullptr;
        QComboBox* line = nullptr;
        QLineEdit* activity = nullptr;
        QCheckBox* decay = nullptr;
        QDateTimeEdit* date = nullptr;
        QLabel* halfLife = nullptr;
        QLineEdit* applied = nullptr;
    };

    SourceRow& r(int slot);
    void run(const char* command, const std::vector<std::string>& args = {});
    QWidget* buildPeakBox();
    QWidget* buildSourceBox();
    QWidget* buildChartBox();
    QLayout* buildButtons();
    void addSourceRow(QGridLayout* grid, int slot);
    void refreshPeak();
    void refreshSources();
    void refreshChart();
    void refreshMarks();

    Application& m_app;
    ChartArea& m_charts;
    std::unique_ptr<SpectrumMarksOverlay> m_marks;   // the captured peak's baseline and outline on chart 1
    QComboBox* m_slot = nullptr;
    QComboBox* m_foundPeaks = nullptr;
    QPushButton* m_capture = nullptr;
    QLabel* m_energy = nullptr;
    QLabel* m_fwhm = nullptr;
    std::vector<QLabel*> m_values;
    std::array<SourceRow, 9> m_rows{};
    QComboBox* m_units = nullptr;
    QComboBox* m_widthModel = nullptr;
    QRadioButton* m_fwhmView = nullptr;
    QRadioButton* m_effView = nullptr;
    QComboBox* m_fwhmSelector = nullptr;
    QCustomPlot* m_plot = nullptr;
    QLabel* m_equations = nullptr;
    std::vector<std::pair<QPushButton*, const char*>> m_buttons;
    bool m_refreshing = false;
    bool m_placed = false;
};

}  // namespace gui
}  // namespace mca

// The peak panel ("Peak-Based"): the view of the application's peak session. It shows the search
// thresholds, the found-peak list, the selected peak's edit fields, the identification rule and
// the overlay switches, hands every control to a session command, and draws the analysis
// overlays over chart 1. It keeps no analysis state and no settings of its own.
#pragma once

#include <QWidget>

#ifndef Q_MOC_RUN
#include "analysis/peak_editing.h"
#include "analysis/peak_session.h"
#include "report/report_builder.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#endif

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace mca {

class Application;
class ChartArea;

namespace gui {

class PeakChartOverlay;
class SteppedSpinBox;

class PeakPanel : public QWidget {
    Q_OBJECT
public:
    // Shows a finished report; the default opens the report viewer over the panel's window.
    using ReportPresenter = std::function<void(const ReportBuilder& report)>;

    // `app` and `charts` must outlive the panel; the panel shows `app.peaks()`.
    PeakPanel(Application& app, ChartArea& charts, QWidget* parent = nullptr);
    ~PeakPanel() override;

    void setReportPresenter(ReportPresenter presenter) { m_presenter = std::move(presenter); }
    const PeakChartOverlay& overlay() const { return *m_overlay; }
    // Shown or hidden, the session knows: the shading and the double-click follow it.
    void setVisible(bool visible) override;

public slots:
    // "Find &Peaks" (and Enter in Sensitivity): the search, then identification.
    void findPeaks();
    // "C&lear Peaks".
    void clearPeaks();
    // A double-click on chart 1 at bottom-axis position x: adds a peak there when the panel is
    // shown and "&Double Click Adds Peak" is checked.
    void chartDoubleClicked(double axisX);
    void killPeak();
    void movePeak(mca::PeakMove move);
    void selectPeak(int number);
    void showReport();
    // "&Make ROI": an ROI set from the found peaks, then the ROI panel.
    void makeRoiSet();
    void applyDefaults();
    // Redraws the list, the edit fields, the overlays and the charts' shading and markers.
    void refreshAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (peak_panel_layout.cpp)
    QGroupBox* buildSearchBox();
    QGroupBox* buildEditBox();
    QGroupBox* buildIdentificationBox();
    QGroupBox* buildDisplayBox();
    QToolButton* moveButton(PeakMove move, const QString& arrow, QWidget* parent);
    void connectControls();

    // Behaviour (peak_panel.cpp)
    void readFields();
    void setRule(IdWindowRule rule);
    void setFwhmMult(double value);
    void setMethod(int index);
    void setSwitch(PeakSwitch which, bool on);
    void showSettings();
    void refreshList();
    void refreshEditFields();
    void refreshOverlay();
    void refreshCharts();
    std::optional<PeakMove> keyMove(QObject* field, int key) const;

    Application& m_app;
    ChartArea& m_charts;
    PeakSession& m_session;
    std::unique_ptr<PeakChartOverlay> m_overlay;
    ReportPresenter m_presenter;
    bool m_overlayHidden = false;   // full screen clears the analysis traces

    QComboBox* m_method = nullptr;
    SteppedSpinBox* m_sensitivity = nullptr;
    SteppedSpinBox* m_significance = nullptr;
    QSpinBox* m_lowCutoff = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_defaults = nullptr;
    QPushButton* m_makeRoi = nullptr;
    QTableWidget* m_table = nullptr;
    QSpinBox* m_peakNumber = nullptr;
    QLineEdit* m_centroidKeV = nullptr;
    QLineEdit* m_centroidChannel = nullptr;
    QLineEdit* m_leftKeV = nullptr;
    QLineEdit* m_leftChannel = nullptr;
    QLineEdit* m_rightKeV = nullptr;
    QLineEdit* m_rightChannel = nullptr;
    std::array<QToolButton*, 12> m_moves{};
    QPushButton* m_kill = nullptr;
    QCheckBox* m_allowEdit = nullptr;
    QCheckBox* m_allowAdd = nullptr;
    QCheckBox* m_showFit = nullptr;
    QCheckBox* m_show2nd = nullptr;
    QCheckBox* m_showExpanded = nullptr;
    QCheckBox* m_showLabels = nullptr;
    QRadioButton* m_ruleKeV = nullptr;
    QRadioButton* m_rulePercent = nullptr;
    QRadioButton* m_ruleArea = nullptr;
    QRadioButton* m_ruleFwhm = nullptr;
    QDoubleSpinBox* m_keVSpread = nullptr;
    QDoubleSpinBox* m_percentSpread = nullptr;
    QDoubleSpinBox* m_fwhmMult = nullptr;
};

}  // namespace gui
}  // namespace mca

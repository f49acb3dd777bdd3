// The peak panel's controls and their layout; object names are the control names operators and
// scripts know (fltedtSensitivity, spdbtnCentroidUp, chkShowGaussFit ...).
#include "peak_panel.h"

#include "stepped_spin_box.h"

#include "analysis/found_peak.h"
#include "analysis/peak_search_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Sensitivity and significance share this upper bound; both have a lower bound of 0.
constexpr double kThresholdMax = 1000.0;   // Sensitivity and Significance: 0 .. 1000

// Gives the widget the object name that operators and scripts address it by. It returns the same
// pointer, so creating and naming a control fit in one expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The panel fills these fields itself; the operator changes the values only through the move
// buttons and the arrow and page keys.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* field = named(new QLineEdit(parent), name);
    field->setReadOnly(true);
    return field;
}

// Makes a spin box with two decimals and a range of 0 to max. With keyboard tracking off,
// valueChanged fires when an edit is finished (Enter or focus loss) rather than on each keystroke,
// so the handlers never see partial input such as 1 on the way to 12.
QDoubleSpinBox* spreadField(QWidget* parent, const char* name, double max, double step) {
    auto* field = named(new QDoubleSpinBox(parent), name);
    field->setRange(0, max);
    field->setDecimals(2);
    field->setSingleStep(step);
    field->setKeyboardTracking(false);
    return field;
}

}  // namespace

// Lays out one form row after another in display order, and keeps every control in a member.
// connectControls reads those members, so it must run after this.
QGroupBox* PeakPanel::buildSearchBox() {
    auto* box = named(new QGroupBox(tr("Peak Search"), this), "grpPeakSearch");
    auto* form = new QFormLayout(box);
    m_method = named(new QComboBox(box), "cmbMethod");
    m_method->addItems({tr("Classic"), tr("Noise-aware")});
    form->addRow(tr("Method"), m_method);
    // The spin box is handed the sensitivity step-up and step-down functions at construction.
    m_sensitivity = named(new SteppedSpinBox(sensitivityStepUp, sensitivityStepDown, box), "fltedtSensitivity");
    m_sensitivity->setRange(0, kThresholdMax);
    form->addRow(tr("Sensitivity"), m_sensitivity);
    m_significance = named(new SteppedSpinBox(significanceStepUp, significanceStepDown, box), "fltedtMinSignificance");
    m_significance->setRange(0, kThresholdMax);
    form->addRow(tr("Significance"), m_significance);
    m_lowCutoff = named(new QSpinBox(box), "intLowCutoff");
    // Allows channels 0 to 4095. Keyboard tracking is off here as in the spread fields, so
    // readFields runs once per finished edit.
    m_lowCutoff->setRange(0, 4095);
    m_lowCutoff->setKeyboardTracking(false);
    form->addRow(tr("Low Cutoff Chn"), m_lowCutoff);

    // Places the buttons two to a row: Find and Clear, then Report and Defaults, then Make ROI
    // alone in the third row.
    auto* buttons = new QGridLayout;
    m_find = named(new QPushButton(tr("Find &Peaks"), box), "btnFindPeaks");
    m_clear = named(new QPushButton(tr("C&lear Peaks"), box), "btnClearPeaks");
    m_report = named(new QPushButton(tr("&Report..."), box), "btnReport");
    m_defaults = named(new QPushButton(tr("Defa&ults"), box), "btnDefaults");
    m_makeRoi = named(new QPushButton(tr("&Make ROI"), box), "btnMakeRoi");
    buttons->addWidget(m_find, 0, 0);
    buttons->addWidget(m_clear, 0, 1);
    buttons->addWidget(m_report, 1, 0);
    buttons->addWidget(m_defaults, 1, 1);
    buttons->addWidget(m_makeRoi, 2, 0);
    form->addRow(buttons);

    // Read-only, with whole-row single selection, so exactly one row stands for one peak;
    // connectControls turns a row index into a 1-based peak number.
    m_table = named(new QTableWidget(box), "advstrgrdPeaks");
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Hides the row numbers.
    m_table->verticalHeader()->setVisible(false);
    m_table->setMinimumHeight(140);
    form->addRow(m_table);
    return box;
}

// Takes the object name and tooltip from peakMoveControl and peakMoveHint, passing their lengths
// explicitly, and stores the button in m_moves under the move's enum value. Every PeakMove value
// must therefore be smaller than the size of m_moves.
QToolButton* PeakPanel::moveButton(PeakMove move, const QString& arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(peakMoveControl(move).data(),
                                              static_cast<qsizetype>(peakMoveControl(move).size())));
    button->setToolTip(QString::fromUtf8(peakMoveHint(move).data(), static_cast<qsizetype>(peakMoveHint(move).size())));
    button->setText(arrow);
    m_moves[static_cast<std::size_t>(move)] = button;
    // The lambda copies the move. Because the panel is the connection's context, the connection
    // ends with the panel.
    connect(button, &QToolButton::clicked, this, [this, move] { movePeak(move); });
    return button;
}

// Builds a grid with the peak-number spin box in row 0, rows 1 to 3 for centroid, left edge and
// right edge, and the kill button and two check boxes below them.
QGroupBox* PeakPanel::buildEditBox() {
    auto* box = named(new QGroupBox(tr("Peak Edit"), this), "grpPeakEdit");
    auto* grid = new QGridLayout(box);
    auto* number = new QLabel(tr("Selected& Peak"), box);
    m_peakNumber = named(new QSpinBox(box), "intedtPeak");
    // The value is a 1-based peak number, the same numbering as a table row plus one; the range
    // starts as 1 to 1.
    m_peakNumber->setRange(1, 1);
    m_peakNumber->setKeyboardTracking(false);
    // Ties the label's mnemonic to the spin box, so the mnemonic moves focus there.
    number->setBuddy(m_peakNumber);
    grid->addWidget(number, 0, 0);
    grid->addWidget(m_peakNumber, 0, 1);

    // One row per thing moved: its energy and channel fields between its down and up buttons.
    struct Row {
        const char* caption;
        QLineEdit** keV;
        const char* keVName;
        QLineEdit** channel;
        const char* channelName;
        PeakMove downDown, down, up, upUp;
    };
    const Row rows[] = {
        {"Centroid", &m_centroidKeV, "fltedtCentroidkeV", &m_centroidChannel, "intedtCentroidChn",
         PeakMove::CentroidDownDown, PeakMove::CentroidDown, PeakMove::CentroidUp, PeakMove::CentroidUpUp},
        {"Left Edge", &m_leftKeV, "fltedtLeftEdgekeV", &m_leftChannel, "intedtLeftEdgeChn",
         PeakMove::LeftEdgeDownDown, PeakMove::LeftEdgeDown, PeakMove::LeftEdgeUp, PeakMove::LeftEdgeUpUp},
        {"Right Edge", &m_rightKeV, "fltedtRightEdgekeV", &m_rightChannel, "intedtRightEdgeChn",
         PeakMove::RightEdgeDownDown, PeakMove::RightEdgeDown, PeakMove::RightEdgeUp, PeakMove::RightEdgeUpUp},
    };
    // Starts at 1 because the peak-number spin box occupies grid row 0.
    int r = 1;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(tr(row.caption), box), r, 0);
        *row.keV = readOnlyField(box, row.keVName);
        *row.channel = readOnlyField(box, row.channelName);
        (*row.keV)->installEventFilter(this);
        auto* line = new QHBoxLayout;
        // The order across is <<, <, keV, channel, >, >>, and each moveButton call also registers
        // its button in m_moves.
        line->addWidget(moveButton(row.downDown, QStringLiteral("<<"), box));
        line->addWidget(moveButton(row.down, QStringLiteral("<"), box));
        line->addWidget(*row.keV);
        line->addWidget(*row.channel);
        line->addWidget(moveButton(row.up, QStringLiteral(">"), box));
        line->addWidget(moveButton(row.upUp, QStringLiteral(">>"), box));
        grid->addLayout(line, r, 1);
        ++r;
    }
    // After the three rows r is 4, so Kill and Allow Edit share row 4 and Double Click Adds Peak
    // sits under Allow Edit in row 5.
    m_kill = named(new QPushButton(tr("&Kill Peak"), box), "btnKillPeak");
    m_allowEdit = named(new QCheckBox(tr("&Allow Edit"), box), "chkbxAllowPeakEdit");
    m_allowAdd = named(new QCheckBox(tr("&Double Click Adds Peak"), box), "chkbxAllowAddPeak");
    grid->addWidget(m_kill, r, 0);
    grid->addWidget(m_allowEdit, r, 1);
    grid->addWidget(m_allowAdd, r + 1, 1);
    return box;
}

// The four radio buttons share one parent box, so Qt's auto-exclusivity lets only one be checked
// at a time. Only the area rule has no width field, and it spans all three columns.
QGroupBox* PeakPanel::buildIdentificationBox() {
    auto* box = named(new QGroupBox(tr("ID peak when library value is"), this), "grpIdentification");
    auto* grid = new QGridLayout(box);
    // Both ± buttons carry the same caption; the keV and % labels in column 2 tell them apart.
    m_ruleKeV = named(new QRadioButton(QStringLiteral("±"), box), "rdokevError");
    m_keVSpread = spreadField(box, "fltedtkeVSpread", kSpreadMax, 1.0);
    m_rulePercent = named(new QRadioButton(QStringLiteral("±"), box), "rdoPercentError");
    m_percentSpread = spreadField(box, "fltedtPercentSpread", kSpreadMax, 1.0);
    m_ruleArea = named(new QRadioButton(tr("within a&rea"), box), "rdoWithinArea");
    m_ruleFwhm = named(new QRadioButton(tr("within FW&HM *"), box), "rdoWithinFWHM");
    // Uses its own maximum and step. The setMinimum that follows raises the lower bound from the 0
    // that spreadField sets to kFwhmMultMin.
    m_fwhmMult = spreadField(box, "fltFWHMMult", kFwhmMultMax, kFwhmMultStep);
    m_fwhmMult->setMinimum(kFwhmMultMin);
    grid->addWidget(m_ruleKeV, 0, 0);
    grid->addWidget(m_keVSpread, 0, 1);
    grid->addWidget(new QLabel(tr("keV"), box), 0, 2);
    grid->addWidget(m_rulePercent, 1, 0);
    grid->addWidget(m_percentSpread, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), box), 1, 2);
    grid->addWidget(m_ruleArea, 2, 0, 1, 3);
    grid->addWidget(m_ruleFwhm, 3, 0);
    grid->addWidget(m_fwhmMult, 3, 1);
    return box;
}

QGroupBox* PeakPanel::buildDisplayBox() {
    auto* box = named(new QGroupBox(tr("Display"), this), "grpPeakDisplay");
    auto* column = new QVBoxLayout(box);
    m_showFit = named(new QCheckBox(tr("Show Gauss Fit"), box), "chkShowGaussFit");
    m_show2nd = named(new QCheckBox(tr("2nd deriv line"), box), "chkbxShow2ndDerivative");
    m_showExpanded = named(new QCheckBox(tr("Show Expanded"), box), "chkShowExpanded");
    m_showLabels = named(new QCheckBox(tr("Show Peak Labels"), box), "chkShowPeakLabels");
    // Stacks the four display switches in one column, in this order.
    for (QCheckBox* check : {m_showFit, m_show2nd, m_showExpanded, m_showLabels}) column->addWidget(check);
    return box;
}

// Connects the controls that the build functions stored, so it must run after all of them.
void PeakPanel::connectControls() {
    connect(m_find, &QPushButton::clicked, this, &PeakPanel::findPeaks);
    // Pressing Return in the sensitivity field runs the search just as the Find button does.
    connect(m_sensitivity, &SteppedSpinBox::returnPressed, this, &PeakPanel::findPeaks);
    connect(m_clear, &QPushButton::clicked, this, &PeakPanel::clearPeaks);
    connect(m_report, &QPushButton::clicked, this, &PeakPanel::showReport);
    connect(m_defaults, &QPushButton::clicked, this, &PeakPanel::applyDefaults);
    connect(m_makeRoi, &QPushButton::clicked, this, &PeakPanel::makeRoiSet);
    connect(m_kill, &QPushButton::clicked, this, &PeakPanel::killPeak);
    // Casts the SteppedSpinBox members to QDoubleSpinBox so all four fields fit in one initializer
    // list. Any change to them rereads every field through readFields.
    for (QDoubleSpinBox* field : {static_cast<QDoubleSpinBox*>(m_sensitivity),
                                  static_cast<QDoubleSpinBox*>(m_significance), m_keVSpread, m_percentSpread}) {
        connect(field, &QDoubleSpinBox::valueChanged, this, [this] { readFields(); });
    }
    connect(m_lowCutoff, &QSpinBox::valueChanged, this, [this] { readFields(); });
    // The FWHM multiplier, the method and the peak number go to their own setters rather than
    // through readFields.
    connect(m_fwhmMult, &QDoubleSpinBox::valueChanged, this, &PeakPanel::setFwhmMult);
    connect(m_method, &QComboBox::currentIndexChanged, this, &PeakPanel::setMethod);
    connect(m_peakNumber, &QSpinBox::valueChanged, this, &PeakPanel::selectPeak);
    // currentCellChanged reports row -1 when no row is current, and that case is ignored.
    // Otherwise the 0-based row becomes a 1-based peak, for example row 2 selects peak 3.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) selectPeak(row + 1);
    });
    const std::pair<QRadioButton*, IdWindowRule> rules[] = {
        {m_ruleKeV, IdWindowRule::KeV}, {m_rulePercent, IdWindowRule::Percent},
        {m_ruleArea, IdWindowRule::Area}, {m_ruleFwhm, IdWindowRule::Fwhm}};
    for (const auto& [button, rule] : rules) {
        // The init-capture copies the rule out of the structured binding, so each lambda holds its
        // own value.
        connect(button, &QRadioButton::clicked, this, [this, rule = rule] { setRule(rule); });
    }
    const std::pair<QCheckBox*, PeakSwitch> switches[] = {
        {m_allowEdit, PeakSwitch::AllowEdit},      {m_allowAdd, PeakSwitch::AllowAdd},
        {m_showFit, PeakSwitch::GaussFit},         {m_show2nd, PeakSwitch::SecondDerivative},
        {m_showExpanded, PeakSwitch::Expanded},    {m_showLabels, PeakSwitch::Labels}};
    for (const auto& [check, which] : switches) {
        // Each box is set from the session before its toggled signal is connected, so this initial
        // setChecked does not call setSwitch back.
        check->setChecked(m_session.switchOn(which));
        connect(check, &QCheckBox::toggled, this, [this, which = which](bool on) { setSwitch(which, on); });
    }
}

}  // namespace mca::gui

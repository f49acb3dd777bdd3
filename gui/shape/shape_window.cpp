// The "Shape and Efficiency Calibration" window.
#include "shape_window.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "core/number_text.h"
#include "shape/shape_chart.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Converts core text to QString for labels, fields and combo items.
QString text(const std::string& s) { return QString::fromStdString(s); }
// A slot number as a command argument; slot 3 becomes "3".
std::string slotWord(int slot) { return std::to_string(slot); }
// Builds per-row object names; for example, ("cmbNuclide", 3) gives "cmbNuclide3".
QString rowName(const char* prefix, int slot) { return QString::fromLatin1(prefix) + QString::number(slot); }

// The certificate date is shown, parsed and sent in this format. editingFinished compares text in
// this format with the entry's stored text.
const char* const kDateFormat = "yyyy-MM-dd hh:mm:ss";
const char* const kInstructions =
    "Select a peak #, then double click on a found peak in the spectrum (or choose it below and press "
    "\"Capture Peak\"). Enter each peak's source, then press \"Shape Cal\".";

// The captured values of the selected slot, as the table holds them.
struct ValueField {
    const char* caption;
    // A column index in the working table, used both for the cell lookup and for the label's
    // object name.
    int field;
};
// refreshPeak fills m_values[i] from kValueFields[i], so the labels follow this order.
constexpr ValueField kValueFields[] = {{"Channel", shape_field::kChannel},
                                       {"Energy (keV)", shape_field::kEnergy},
                                       {"FWHM (keV)", shape_field::kFwhmKeV},
                                       {"Sigma (channels)", shape_field::kSigma},
                                       {"Gaussian Net Area", shape_field::kGaussianArea},
                                       {"Net cpm", shape_field::kNetCpm},
                                       {"Peak Efficiency", shape_field::kPeakEfficiency},
                                       {"Absolute Efficiency", shape_field::kAbsoluteEfficiency}};

struct Button {
    const char* name;
    const char* caption;
    const char* command;
};
// Each button runs its command. refresh enables each one by asking whether that command is
// enabled.
constexpr Button kButtons[] = {{"btnShapeCal", "Shape Cal", "ShapeCal"},
                               {"btnClearAll", "Clear All", "ShapeClearAll"},
                               {"btnClearSelected", "Clear Selected", "ShapeClearSelected"},
                               {"btnCancel", "Cancel", "ShapeCancel"},
                               {"btnClose", "Close", "ShapeClose"},
                               {"btnReport", "Report...", "ShapeReport"}};

// The selector entries and kFwhmViews are parallel: entry i shows view kFwhmViews[i], five of
// each.
constexpr const char* kFwhmSelections[] = {"FWHM", "Left", "Right", "SD", "Width"};
constexpr ShapeChartView kFwhmViews[] = {ShapeChartView::Fwhm, ShapeChartView::Left, ShapeChartView::Right,
                                         ShapeChartView::Sd, ShapeChartView::Width};

// A bold caption for the source table's header row.
QLabel* header(const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Items replaced only when they differ, so an open list keeps its place.
void setItems(QComboBox* combo, const std::vector<std::string>& items) {
    // The combo is left untouched when the wanted items already match. Otherwise clear() would
    // reset its selection and close an open list.
    QStringList wanted;
    for (const std::string& item : items) wanted << text(item);
    QStringList present;
    for (int i = 0; i < combo->count(); ++i) present << combo->itemText(i);
    if (present == wanted) return;
    combo->clear();
    combo->addItems(wanted);
}

// findText returns -1 for a value not in the list, and index -1 leaves the combo with no current
// item.
void setCurrent(QComboBox* combo, const std::string& value) { combo->setCurrentIndex(combo->findText(text(value))); }

// A long number shows from its start.
void setTextUnlessEditing(QLineEdit* edit, const std::string& value) {
    // A focused field keeps the operator's text until editing ends.
    if (edit->hasFocus()) return;
    edit->setText(text(value));
    edit->setCursorPosition(0);
}

// Copies a std::vector into the QVector that QCustomPlot's setData takes.
QVector<double> series(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

}  // namespace

// The left column stacks the peak box, the source table and the buttons. The chart box on the
// right takes the spare width.
ShapeWindow::ShapeWindow(Application& app, ChartArea& charts, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_app(app),
      m_charts(charts),
      m_marks(std::make_unique<SpectrumMarksOverlay>(charts.chart(1)->plot())) {
    setObjectName(QStringLiteral("TfrmShapeCal"));
    setWindowTitle(QStringLiteral("Shape and Efficiency Calibration"));
    setModal(false);
    auto* left = new QVBoxLayout;
    left->addWidget(buildPeakBox());
    left->addWidget(buildSourceBox());
    left->addLayout(buildButtons());
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buildChartBox(), 1);
    connect(&m_charts, &ChartArea::xAxisModeChanged, this, &ShapeWindow::refreshMarks);
}

// Destroying m_marks removes the overlay this window drew on chart 1.
ShapeWindow::~ShapeWindow() = default;

// A six-column grid. The value labels use it as three caption/value pairs per row.
QWidget* ShapeWindow::buildPeakBox() {
    auto* box = new QGroupBox(QStringLiteral("Peak"), this);
    auto* grid = new QGridLayout(box);
    auto* instructions = new QLabel(QString::fromLatin1(kInstructions), box);
    instructions->setWordWrap(true);
    grid->addWidget(instructions, 0, 0, 1, 6);
    m_slot = new QComboBox(box);
    m_slot->setObjectName(QStringLiteral("cmbPeakNumber"));
    // Item i holds slot i + 1, so the activated index maps to slot index + 1.
    for (int slot = 1; slot <= kShapeSlotCount; ++slot) m_slot->addItem(QString::number(slot));
    // activated fires only on the operator's choice, not on the setCurrentIndex in refreshPeak.
    connect(m_slot, &QComboBox::activated, this, [this](int index) { run("ShapeSlot", {slotWord(index + 1)}); });
    grid->addWidget(new QLabel(QStringLiteral("Peak #"), box), 1, 0);
    grid->addWidget(m_slot, 1, 1);
    m_foundPeaks = new QComboBox(box);
    m_foundPeaks->setObjectName(QStringLiteral("cmbFoundPeak"));
    m_foundPeaks->setMinimumContentsLength(18);
    // Editable, so an energy can be typed. NoInsert keeps typed text out of the list.
    m_foundPeaks->setEditable(true);
    m_foundPeaks->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(QStringLiteral("Found peak (or keV):"), box), 1, 2);
    grid->addWidget(m_foundPeaks, 1, 3);
    m_capture = new QPushButton(QStringLiteral("Capture Peak"), box);
    m_capture->setObjectName(QStringLiteral("btnCapturePeak"));
    // A listed peak is captured at its centroid channel; a typed number is an energy in keV.
    connect(m_capture, &QPushButton::clicked, this, [this] {
        // A listed peak counts only while the edit text still equals its item text. Its data, the
        // centroid channel as text, is sent. Any other non-blank text goes as an energy: "661.7"
        // sends ShapeCapture 661.7 kev. Blank text sends nothing.
        const int at = m_foundPeaks->currentIndex();
        if (at >= 0 && m_foundPeaks->currentText() == m_foundPeaks->itemText(at)) {
            run("ShapeCapture", {m_foundPeaks->itemData(at).toString().toStdString()});
        } else if (!m_foundPeaks->currentText().trimmed().isEmpty()) {
            run("ShapeCapture", {m_foundPeaks->currentText().trimmed().toStdString(), "kev"});
        }
    });
    grid->addWidget(m_capture, 1, 4);
    m_energy = new QLabel(box);
    m_energy->setObjectName(QStringLiteral("lblCentroidEnergy"));
    m_fwhm = new QLabel(box);
    m_fwhm->setObjectName(QStringLiteral("lblFwhm"));
    grid->addWidget(m_energy, 2, 0, 1, 3);
    grid->addWidget(m_fwhm, 2, 3, 1, 3);
    int at = 0;
    for (const ValueField& v : kValueFields) {
        auto* value = new QLabel(box);
        // The name carries the field number, for example "lblSlotField" followed by
        // shape_field::kEnergy's value.
        value->setObjectName(QStringLiteral("lblSlotField%1").arg(v.field));
        // The label's value can be selected and copied.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(130);
        // Three pairs per row from row 3: entries 0 to 2 on row 3, 3 to 5 on row 4, 6 and 7 on row
        // 5. Captions go in even columns and values in the column after.
        const int row = 3 + at / 3;
        const int column = 2 * (at % 3);
        grid->addWidget(new QLabel(QString::fromLatin1(v.caption) + QStringLiteral(":"), box), row, column);
        grid->addWidget(value, row, column + 1);
        m_values.push_back(value);
        ++at;
    }
    // Column 5 takes the spare width of the peak box.
    grid->setColumnStretch(5, 1);
    return box;
}

// Header on row 0, one row per slot on rows 1 to kShapeSlotCount, and the unit and width-model
// choices on the row after.
QWidget* ShapeWindow::buildSourceBox() {
    auto* box = new QGroupBox(QStringLiteral("Calibration Sources"), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    const char* const captions[] = {"#", "Nuclide", "Gamma Line", "Cert. Activity", "Decay from Cert Date", "",
                                    "Half-life (days)", "Applied Act."};
    // The decay caption heads its tick box and the certificate date beside it.
    for (int c = 0; c < 8; ++c) {
        // Column 5 has no caption. The decay caption at column 4 spans two columns so it heads
        // both the tick box and the date.
        if (c != 5) grid->addWidget(header(captions[c], box), 0, c, 1, c == 4 ? 2 : 1);
    }
    // Each slot's widgets sit on grid row slot, directly under the header.
    for (int slot = 1; slot <= kShapeSlotCount; ++slot) addSourceRow(grid, slot);
    m_units = new QComboBox(box);
    m_units->setObjectName(QStringLiteral("cmbUnits"));
    // The string_view is converted with its explicit length rather than read up to a terminator.
    for (const std::string_view unit : kShapeActivityUnits) m_units->addItem(QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())));
    m_units->setToolTip(QString::fromLatin1(kShapeUnitsHint));
    connect(m_units, &QComboBox::textActivated, this, [this](const QString& unit) { run("ShapeUnits", {unit.toStdString()}); });
    m_widthModel = new QComboBox(box);
    m_widthModel->setObjectName(QStringLiteral("cmbWidthModel"));
    m_widthModel->addItems({QStringLiteral("Channel"), QStringLiteral("Energy")});
    // Index 1 is "Energy" and any other index is "Channel". This follows the item order added just
    // above, which refreshSources also uses.
    connect(m_widthModel, &QComboBox::activated, this,
            [this](int index) { run("ShapeWidthModel", {index == 1 ? "energy" : "channel"}); });
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Activity units:"), box));
    choices->addWidget(m_units);
    choices->addSpacing(20);
    choices->addWidget(new QLabel(QStringLiteral("Peak widths fitted against:"), box));
    choices->addWidget(m_widthModel);
    choices->addStretch(1);
    // The choices row spans all eight source columns.
    grid->addLayout(choices, kShapeSlotCount + 1, 0, 1, 8);
    return box;
}

// Builds the eight cells of one slot into r(slot) and puts them in grid row slot. The handlers
// capture the slot and its text form.
void ShapeWindow::addSourceRow(QGridLayout* grid, int slot) {
    QWidget* box = grid->parentWidget();
    SourceRow& row = r(slot);
    const std::string s = slotWord(slot);
    row.number = new QLabel(QString::number(slot), box);
    row.nuclide = new QComboBox(box);
    row.nuclide->setObjectName(rowName("cmbNuclide", slot));
    row.nuclide->setMinimumContentsLength(7);
    // textActivated fires only for the operator's pick, not for the setCurrentIndex refresh makes.
    connect(row.nuclide, &QComboBox::textActivated, this,
            [this, s](const QString& n) { run("ShapeNuclide", {s, n.toStdString()}); });
    row.line = new QComboBox(box);
    row.line->setObjectName(rowName("cmbLine", slot));
    row.line->setMinimumContentsLength(17);
    connect(row.line, &QComboBox::textActivated, this, [this, s](const QString& l) { run("ShapeLine", {s, l.toStdString()}); });
    row.activity = new QLineEdit(box);
    row.activity->setObjectName(rowName("fltedtActivity", slot));
    row.activity->setMaximumWidth(90);
    // editingFinished can fire on Return and again on focus loss. A command is sent only when the
    // field text differs from the entry's stored text.
    connect(row.activity, &QLineEdit::editingFinished, this, [this, slot, s] {
        if (r(slot).activity->text().toStdString() != m_app.shape().entry(slot).certifiedActivity) {
            run("ShapeActivity", {s, r(slot).activity->text().toStdString()});
        }
    });
    row.decay = new QCheckBox(box);
    row.decay->setObjectName(rowName("chkDecay", slot));
    row.decay->setToolTip(QStringLiteral("Decay from Cert Date"));
    // The guard is on top of the blocker in refreshSources, so setting the tick box from code
    // sends no ShapeDecay.
    connect(row.decay, &QCheckBox::toggled, this, [this, s](bool on) {
        if (!m_refreshing) run("ShapeDecay", {s, on ? "on" : "off"});
    });
    row.date = new QDateTimeEdit(box);
    row.date->setObjectName(rowName("dtpCertDate", slot));
    row.date->setDisplayFormat(QString::fromLatin1(kDateFormat));
    row.date->setCalendarPopup(true);
    // The edited date is formatted as text and sent only when it differs from the stored
    // certificate date.
    connect(row.date, &QDateTimeEdit::editingFinished, this, [this, slot, s] {
        const std::string date = r(slot).date->dateTime().toString(QString::fromLatin1(kDateFormat)).toStdString();
        if (date != m_app.shape().entry(slot).certificateDate) run("ShapeCertificateDate", {s, date});
    });
    row.halfLife = new QLabel(box);
    row.halfLife->setObjectName(rowName("lblHalfLife", slot));
    row.applied = new QLineEdit(box);
    row.applied->setObjectName(rowName("fltedtApplied", slot));
    row.applied->setMinimumWidth(110);
    connect(row.applied, &QLineEdit::editingFinished, this, [this, slot, s] {
        if (r(slot).applied->text().toStdString() != m_app.shape().entry(slot).appliedActivity) {
            run("ShapeAppliedActivity", {s, r(slot).applied->text().toStdString()});
        }
    });
    // The cell order matches the eight header captions, so column c sits under caption c.
    QWidget* cells[] = {row.number, row.nuclide, row.line, row.activity, row.decay, row.date, row.halfLife, row.applied};
    for (int c = 0; c < 8; ++c) grid->addWidget(cells[c], slot, c);
}

// A title row is inserted at 0, which moves the axis rect to row 1. refreshChart finds the title
// again at element (0, 0).
QWidget* ShapeWindow::buildChartBox() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_plot = new QCustomPlot(box);
    m_plot->setObjectName(QStringLiteral("chtShapeCal"));
    m_plot->setMinimumSize(420, 360);
    m_plot->plotLayout()->insertRow(0);
    m_plot->plotLayout()->addElement(0, 0, new QCPTextElement(m_plot, QString(), QFont(font().family(), 10, QFont::Bold)));
    m_plot->addGraph();   // the captured points
    // Graph 0 draws the captured points as discs only. Graphs 1 and 2 carry up to two fitted
    // curves.
    m_plot->graph(0)->setLineStyle(QCPGraph::lsNone);
    m_plot->graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 7));
    m_plot->addGraph();
    m_plot->graph(1)->setPen(QPen(Qt::red));
    m_plot->addGraph();
    m_plot->graph(2)->setPen(QPen(QColor(0, 160, 0)));
    column->addWidget(m_plot, 1);

    auto* views = new QHBoxLayout;
    m_fwhmView = new QRadioButton(QStringLiteral("FWHM"), box);
    m_fwhmView->setObjectName(QStringLiteral("rbFwhm"));
    // The two radio buttons share a parent and are auto-exclusive, so checking Eff unchecks FWHM.
    // That fires its toggled signal, which is why one connection redraws for both.
    m_fwhmView->setChecked(true);
    m_fwhmSelector = new QComboBox(box);
    m_fwhmSelector->setObjectName(QStringLiteral("cmbFwhmView"));
    for (const char* s : kFwhmSelections) m_fwhmSelector->addItem(QString::fromLatin1(s));
    m_effView = new QRadioButton(QStringLiteral("Eff"), box);
    m_effView->setObjectName(QStringLiteral("rbEff"));
    connect(m_fwhmView, &QRadioButton::toggled, this, [this] { refreshChart(); });
    // Picking another FWHM view redraws the chart.
    connect(m_fwhmSelector, &QComboBox::currentIndexChanged, this, [this] { refreshChart(); });
    views->addWidget(m_fwhmView);
    views->addWidget(m_fwhmSelector);
    views->addWidget(m_effView);
    views->addStretch(1);
    column->addLayout(views);
    m_equations = new QLabel(box);
    m_equations->setObjectName(QStringLiteral("lblEquations"));
    m_equations->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_equations);
    return box;
}

QLayout* ShapeWindow::buildButtons() {
    auto* row = new QHBoxLayout;
    for (const Button& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // With auto-default off, Return in a field such as an activity box does not press a dialog
        // button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, command = b.command] { run(command); });
        row->addWidget(button);
        // Kept with their commands so refresh can enable each one.
        m_buttons.emplace_back(button, b.command);
    }
    row->addStretch(1);
    return row;
}

// Slots are 1-based and m_rows 0-based: slot 1 is m_rows[0]. slot must lie in 1 to
// kShapeSlotCount.
ShapeWindow::SourceRow& ShapeWindow::r(int slot) { return m_rows[static_cast<std::size_t>(slot - 1)]; }

void ShapeWindow::run(const char* command, const std::vector<std::string>& args) {
    // Any widget signal that slips through while refresh writes values is dropped here before it
    // reaches the session.
    if (m_refreshing) return;
    m_app.commands().run(command, args);
    refresh();
    emit viewChanged();
}

// The first showing fits the window to the screen beside the spectrum.
void ShapeWindow::showWindow() {
    refresh();
    if (!m_placed) {
        // Only the first showing sizes and centres the window; later showings keep where the
        // operator put it.
        m_placed = true;
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
        // The window is limited to the screen less 20 by 40 pixels. A 1280x720 screen gives
        // 1260x680; on 1366x768 the full 1340x700 fits.
        resize(QSize(1340, 700).boundedTo(screen.size() - QSize(20, 40)));
        move(screen.center() - rect().center());
    }
    show();
    raise();
}

void ShapeWindow::chartDoubleClicked(double axisX) {
    std::vector<std::string> args{std::to_string(axisX)};
    // The extra "kev" marks axisX as an energy rather than a channel.
    if (m_charts.xAxisMode() != XAxisMode::Channels) args.emplace_back("kev");
    // Uses the same command as the Capture button, with the clicked position.
    run("ShapeCapture", args);
}

// Fills the peak, sources, chart, marks, equations and buttons in turn, all under m_refreshing.
// The window hides itself once the session no longer counts as shown.
void ShapeWindow::refresh() {
    const ShapeSession& s = m_app.shape();
    m_refreshing = true;
    refreshPeak();
    refreshSources();
    refreshChart();
    refreshMarks();
    // The equations label uses plain newlines, so each CRLF in the core text is replaced.
    m_equations->setText(text(s.equations()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (auto& [button, command] : m_buttons) button->setEnabled(m_app.commands().enabled(command));
    m_refreshing = false;
    // hideEvent then finds the session not shown, so ShapeClose does not run a second time.
    if (!s.shown() && isVisible()) hide();
}

void ShapeWindow::refreshMarks() {
    const std::optional<CaptureMarks> marks = m_app.shape().marks();
    m_marks->show(marks ? captureSpectrumMarks(*marks, m_charts.xAxisMode(), m_app.energyCalibration())
                        : SpectrumMarks{});
}

void ShapeWindow::refreshPeak() {
    const ShapeSession& s = m_app.shape();
    // Slot n is combo index n - 1.
    m_slot->setCurrentIndex(s.selectedSlot() - 1);
    // With no measurement, both labels are emptied.
    const auto& m = s.lastMeasurement();
    m_energy->setText(m ? text(m->energyText) : QString());
    m_fwhm->setText(m ? text(m->fwhmText) : QString());
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_values[i]->setText(text(s.working().cell(s.selectedSlot(), kValueFields[i].field)));
    }
    // The found peaks of the last search, by energy, each holding its centroid channel.
    const QString chosen = m_foundPeaks->currentText();
    // The blocker keeps clear and addItem from emitting index-change signals while the list is
    // rebuilt.
    const QSignalBlocker block(m_foundPeaks);
    m_foundPeaks->clear();
    for (const FoundPeak& p : m_app.peaks().analysis().peaks) {
        // Peaks lacking a centroid channel or energy are left out of the list.
        if (!p.centroidChannel || !p.centroidKeV) continue;
        // The item text shows the energy and the channel. The item data holds the channel text
        // that Capture sends.
        m_foundPeaks->addItem(text(formatGeneral(*p.centroidKeV, 4) + " keV (chn " + formatFull(*p.centroidChannel) + ")"),
                              text(formatFull(*p.centroidChannel)));
    }
    // Restores the previous choice by its text, or puts back text that matches no item so a
    // half-typed energy survives the rebuild.
    if (const int at = m_foundPeaks->findText(chosen); at >= 0) m_foundPeaks->setCurrentIndex(at);
    else m_foundPeaks->setEditText(chosen);
    // Capture is enabled only while the session is shown and the list holds at least one peak,
    // also when an energy is typed.
    m_capture->setEnabled(s.shown() && m_foundPeaks->count() > 0);
}

void ShapeWindow::refreshSources() {
    const ShapeSession& s = m_app.shape();
    for (int slot = 1; slot <= kShapeSlotCount; ++slot) {
        SourceRow& row = r(slot);
        const SourceEntry& e = s.entry(slot);
        QFont font = row.number->font();
        // The selected slot's number is shown in bold.
        font.setBold(slot == s.selectedSlot());
        row.number->setFont(font);
        // These blockers last one loop pass, covering all writes to this row's combos, tick box
        // and date.
        const QSignalBlocker blockNuclide(row.nuclide);
        const QSignalBlocker blockLine(row.line);
        const QSignalBlocker blockDecay(row.decay);
        const QSignalBlocker blockDate(row.date);
        // Every row offers the whole nuclide list, and setItems skips the rebuild when it is
        // unchanged.
        setItems(row.nuclide, m_app.library().nuclideList());
        setCurrent(row.nuclide, e.nuclide);
        // The line list depends on the row's current nuclide.
        setItems(row.line, s.linesOf(e.nuclide));
        setCurrent(row.line, e.line);
        setTextUnlessEditing(row.activity, e.certifiedActivity);
        row.decay->setChecked(e.decayCorrection);
        // A slot without a certificate date offers the day of the workstation's clock.
        const DateTime now = m_app.workstation().platform.clock.now();
        // The clock's date with the time set to zero stands in for an empty certificate date.
        const std::string shown = e.certificateDate.empty() ? formatDateTimeText({now.year, now.month, now.day, 0, 0, 0, 0})
                                                            : e.certificateDate;
        // Text that does not parse in kDateFormat gives an invalid date, and the widget is left as
        // it is.
        const QDateTime date = QDateTime::fromString(text(shown), QString::fromLatin1(kDateFormat));
        if (date.isValid() && !row.date->hasFocus()) row.date->setDateTime(date);
        row.halfLife->setText(text(e.halfLifeDays));
        setTextUnlessEditing(row.applied, e.appliedActivity);
    }
    const QSignalBlocker blockUnits(m_units);
    setCurrent(m_units, s.units());
    const QSignalBlocker blockModel(m_widthModel);
    // Index 1 is "Energy", matching the width-model handler.
    m_widthModel->setCurrentIndex(s.widthModel() == ShapeWidthModel::Energy ? 1 : 0);
}

void ShapeWindow::refreshChart() {
    // The Eff radio wins over the selector. std::max turns an index of -1 into 0, which is the
    // FWHM view.
    const ShapeChartView view =
        m_effView->isChecked() ? ShapeChartView::Efficiency : kFwhmViews[std::max(0, m_fwhmSelector->currentIndex())];
    // The FWHM selector only matters while a FWHM view is shown.
    m_fwhmSelector->setEnabled(!m_effView->isChecked());
    const ShapeChart chart = shapeChart(m_app.shape().working(), m_app.energyCalibration(),
                                        m_app.workstation().state.channelCount, view);
    // The cast relies on element (0, 0) being the title added in buildChartBox.
    static_cast<QCPTextElement*>(m_plot->plotLayout()->element(0, 0))
        ->setText(text(chart.title) + QStringLiteral("\n") + text(chart.subtitle));
    m_plot->xAxis->setLabel(text(chart.xLabel));
    m_plot->yAxis->setLabel(text(chart.yLabel));
    m_plot->graph(0)->setData(series(chart.points.x), series(chart.points.y));
    // Graphs 1 and 2 take curves 0 and 1. A missing curve clears its graph so an older curve does
    // not linger.
    for (int g = 1; g <= 2; ++g) {
        const std::size_t c = static_cast<std::size_t>(g - 1);
        if (c < chart.curves.size()) m_plot->graph(g)->setData(series(chart.curves[c].x), series(chart.curves[c].y));
        else m_plot->graph(g)->data()->clear();
    }
    // The axes frame the points; the curves run on beyond them.
    m_plot->graph(0)->rescaleAxes();
    const QCPRange x = m_plot->xAxis->range();
    const QCPRange y = m_plot->yAxis->range();
    // Both axes start at 0. The upper ends get 15% and 25% headroom, so points reaching 1500 give
    // an x axis of 0 to 1725. With no positive maximum the range is 0 to 1.
    m_plot->xAxis->setRange(0, x.upper > 0 ? x.upper * 1.15 : 1);
    m_plot->yAxis->setRange(0, y.upper > 0 ? y.upper * 1.25 : 1);
    m_plot->replot();
}

void ShapeWindow::hideEvent(QHideEvent* event) {
    // Hiding the window while the session is still shown closes the session. After refresh hides
    // the window itself, shown() is already false and nothing runs.
    if (m_app.shape().shown()) run("ShapeClose");
    QDialog::hideEvent(event);
}

}  // namespace mca::gui

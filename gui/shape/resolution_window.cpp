// The "FWHM and Shape Calibration" window.
#include "resolution_window.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Converts core text to QString for labels and fields.
QString text(const std::string& s) { return QString::fromStdString(s); }

// The embedded newlines break the instruction label into its lines.
const char* const kInstructions =
    "Double click on a well defined peak, then use the four \n"
    "grouped buttons below to adjust the peak area (or type a \n"
    "new value in the box).\n"
    "When finished, press \"Shape Cal.\"";

// step is passed as text to ResolutionWidth. Negative steps narrow the region and positive steps
// widen it.
struct WidthButton {
    const char* name;
    const char* caption;
    const char* step;
};
// Laid out in a 2x2 grid by index: row 5 + at/2, column at%2. The small steps go on row 5 and the
// large steps on row 6, with narrower on the left.
constexpr WidthButton kWidthButtons[] = {{"spdbtnNarrowerSmall", "Narrower, small steps", "-0.01"},
                                         {"spdbtnWiderSmall", "Wider, small steps", "0.01"},
                                         {"spdbtnNarrowerLarge", "Narrower, large steps", "-0.1"},
                                         {"spdbtnWiderLarge", "Wider, large steps", "0.1"}};

struct OptionBox {
    const char* name;
    const char* caption;
    const char* word;
};
// The order must match the flags array in optionOn, because refresh checks box i from flag i.
constexpr OptionBox kOptionBoxes[] = {{"chkNet", "Display shows net", "net"},
                                      {"chkVORAData", "Include MCA S/N", "serial"},
                                      {"chkVORAHardware", "Include MCA Hardware Settings", "hardware"},
                                      {"chkSums", "Include Peak Gross, Net, and Bkgd", "sums"},
                                      {"chkDetInfo", "Include Detector Information", "detector"},
                                      {"chkComment", "Include Comment", "comment"}};

struct CopyButton {
    const char* name;
    const char* caption;
    const char* command;
};
// refresh looks up kCopyButtons[i].command to enable m_copyButtons[i], so both keep this order.
constexpr CopyButton kCopyButtons[] = {
    {"btnCopyReport", "Copy Entire Report to Clipboard (as Bitmap)", "CopyResolutionReport"},
    {"btnCopySpectrum", "Copy Only Spectrum to Clipboard (as Bitmap)", "CopyResolutionSpectrum"},
    {"btnCopyText", "Copy Header and Footer Text to Clipboard", "CopyResolutionText"}};

// i must be below 6, the size of flags and of kOptionBoxes.
bool optionOn(const ResolutionReportOptions& o, std::size_t i) {
    const bool flags[] = {o.showNet, o.serial, o.hardware, o.sums, o.detector, o.comment};
    return flags[i];
}

}  // namespace

// m_offscreen has no parent, so it never appears inside the window; the destructor deletes it. The
// marks overlay draws on chart 1's plot.
ResolutionWindow::ResolutionWindow(Application& app, ChartArea& charts, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_app(app),
      m_charts(charts),
      m_centroid(new QLabel(this)),
      m_resolution(new QLabel(this)),
      m_sqrtToFwhm(new QLineEdit(this)),
      m_fwhmToPeak(new QLineEdit(this)),
      m_shapeCal(new QPushButton(QStringLiteral("Shape Cal"), this)),
      m_comment(new QPlainTextEdit(this)),
      m_picture(new ResolutionPictureWidget(this)),
      m_offscreen(new ResolutionPictureWidget(nullptr)),
      m_marks(std::make_unique<SpectrumMarksOverlay>(charts.chart(1)->plot())) {
    setObjectName(QStringLiteral("TfrmFWHM"));
    setWindowTitle(QString::fromLatin1(kResolutionWindowCaption));
    setModal(false);
    buildControls();
    // The session asks for PNG pictures through this callback, which draws them with the offscreen
    // widget.
    m_app.resolution().setPictureRenderer([this](const ResolutionPicture& p) { return render(p); });
    // Switching the axis between channels and keV redraws the marks in the new units.
    connect(&m_charts, &ChartArea::xAxisModeChanged, this, &ResolutionWindow::refreshMarks);
}

// The renderer is cleared first so the session cannot call back into a window that is being
// destroyed.
ResolutionWindow::~ResolutionWindow() {
    m_app.resolution().setPictureRenderer({});
    delete m_offscreen;
}

void ResolutionWindow::buildControls() {
    m_centroid->setObjectName(QStringLiteral("lblCentroid"));
    m_resolution->setObjectName(QStringLiteral("lblResolution"));
    m_sqrtToFwhm->setObjectName(QStringLiteral("fltedtSqrtToFwhm"));
    m_fwhmToPeak->setObjectName(QStringLiteral("fltedtFwhmToPeak"));
    m_shapeCal->setObjectName(QStringLiteral("btnShapeCal"));
    m_comment->setObjectName(QStringLiteral("memComment"));
    // editingFinished fires on Return or on focus loss. The field's text is sent as it stands for
    // the session to take up.
    connect(m_sqrtToFwhm, &QLineEdit::editingFinished, this,
            [this] { run("SetSqrtMultiplier", {m_sqrtToFwhm->text().toStdString()}); });
    connect(m_fwhmToPeak, &QLineEdit::editingFinished, this,
            [this] { run("SetPeakWidthMultiplier", {m_fwhmToPeak->text().toStdString()}); });
    connect(m_shapeCal, &QPushButton::clicked, this, [this] { run("ResolutionShapeCal"); });
    // The comment box has no signal of its own here; its text is sent from eventFilter when it
    // loses focus.
    m_comment->installEventFilter(this);

    auto* left = new QGridLayout;
    auto* instructions = new QLabel(QString::fromLatin1(kInstructions), this);
    left->addWidget(instructions, 0, 0, 1, 2);
    left->addWidget(m_centroid, 1, 0, 1, 2);
    left->addWidget(m_resolution, 2, 0, 1, 2);
    left->addWidget(new QLabel(QStringLiteral("NaI, CsI etc.:  FWHM = sqrt(keV) x"), this), 3, 0);
    left->addWidget(m_sqrtToFwhm, 3, 1);
    left->addWidget(new QLabel(QStringLiteral("Peak Width = FWHM x"), this), 4, 0);
    left->addWidget(m_fwhmToPeak, 4, 1);
    int at = 0;
    for (const WidthButton& b : kWidthButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, [this, step = b.step] { run("ResolutionWidth", {step}); });
        left->addWidget(button, 5 + at / 2, at % 2);
        m_widthButtons.push_back(button);
        ++at;
    }
    left->addWidget(m_shapeCal, 7, 0, 1, 2);
    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* options = new QVBoxLayout(report);
    for (const OptionBox& o : kOptionBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(o.caption), report);
        box->setObjectName(QString::fromLatin1(o.name));
        connect(box, &QCheckBox::toggled, this, [this, word = o.word](bool on) {
            // The guard skips commands while refresh writes check states; refresh also blocks the
            // signals of each box.
            if (!m_refreshing) run("ResolutionOption", {word, on ? "on" : "off"});
        });
        options->addWidget(box);
        m_options.push_back(box);
    }
    options->addWidget(new QLabel(QStringLiteral("Footer:"), report));
    m_comment->setFixedHeight(60);
    options->addWidget(m_comment);
    left->addWidget(report, 8, 0, 1, 2);
    at = 0;
    for (const CopyButton& c : kCopyButtons) {
        auto* button = new QPushButton(QString::fromLatin1(c.caption), this);
        button->setObjectName(QString::fromLatin1(c.name));
        connect(button, &QPushButton::clicked, this, [this, command = c.command] { run(command); });
        // The copy buttons take rows 9 to 11.
        left->addWidget(button, 9 + at++, 0, 1, 2);
        m_copyButtons.push_back(button);
    }
    // Row 12 is empty and absorbs spare height, keeping the controls at the top.
    left->setRowStretch(12, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrReport"));
    scroll->setWidget(m_picture);
    // The picture follows the scroll area's width, while draw fixes its height, so a tall picture
    // scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(560);
    m_picture->setMinimumWidth(540);
    // Gives the offscreen widget a starting size, since no layout ever sizes it.
    m_offscreen->resize(600, kResolutionPictureHeight);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(scroll, 1);
}

// Every command is followed by a full refresh of the window and a viewChanged signal, so the
// spectrum view can redraw as well.
void ResolutionWindow::run(const char* command, const std::vector<std::string>& args) {
    m_app.commands().run(command, args);
    refresh();
    emit viewChanged();
}

// The first showing opens centred on the screen, large enough for the whole picture where the
// screen allows.
void ResolutionWindow::showWindow() {
    refresh();
    if (!m_placed) {
        m_placed = true;
        // Falls back to a 1366x768 area when the window has no screen.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
        // The window is limited to the screen less 20 by 40 pixels. A 1024x600 screen gives
        // 1004x560; larger screens keep 1040x720.
        resize(QSize(1040, 720).boundedTo(screen.size() - QSize(20, 40)));
        // Centres the window on the screen's available area.
        move(screen.center() - rect().center());
    }
    show();
    // raise brings the window forward when it is already shown.
    raise();
}

void ResolutionWindow::chartDoubleClicked(double axisX) {
    std::vector<std::string> args{std::to_string(axisX)};
    // "kev" tells the command that axisX is an energy rather than a channel.
    if (m_charts.xAxisMode() != XAxisMode::Channels) args.emplace_back("kev");
    run("ResolutionDoubleClick", args);
}

// counts is a view into session 1's spectrum, not a copy, so the trace is drawn straight away by
// render and refresh.
PictureTrace ResolutionWindow::trace() const {
    const Workstation& w = m_app.workstation();
    PictureTrace t;
    t.counts = std::span<const double>(w.session(1).spectrum.counts);
    t.channelCount = w.state.channelCount;
    if (m_charts.xAxisMode() != XAxisMode::Channels) t.energy = &m_app.energyCalibration();
    // The picture uses chart 1's current x range, so it shows the same stretch as the spectrum
    // view.
    const QCPRange range = m_charts.chart(1)->plot()->xAxis->range();
    t.xFrom = range.lower;
    t.xTo = range.upper;
    return t;
}

// Called by the session through the renderer callback. It draws into the offscreen widget, so the
// visible picture is left as it is.
std::string ResolutionWindow::render(const ResolutionPicture& picture) {
    m_offscreen->draw(picture, trace());
    return m_offscreen->png();
}

void ResolutionWindow::refresh() {
    const ResolutionSession& s = m_app.resolution();
    // m_refreshing stays set until the end of refresh, so the checkbox handlers send nothing in
    // between.
    m_refreshing = true;
    const ResolutionState& state = s.state();
    m_centroid->setText(text(state.centroidLabel));
    m_resolution->setText(text(state.resolutionLabel));
    m_sqrtToFwhm->setText(text(s.sqrtToFwhmText()));
    m_fwhmToPeak->setText(text(s.fwhmToPeakText()));
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        // setChecked would emit toggled; the blocker keeps the option commands from running.
        const QSignalBlocker block(m_options[i]);
        m_options[i]->setChecked(optionOn(s.options(), i));
    }
    // The comment is not overwritten while the operator is typing in it; its text is sent when
    // focus leaves.
    if (!m_comment->hasFocus()) m_comment->setPlainText(text(s.options().commentText));
    // One session flag enables or disables every control except the copy buttons.
    const bool enabled = s.controlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{m_sqrtToFwhm, m_fwhmToPeak, m_shapeCal, m_comment}) {
        control->setEnabled(enabled);
    }
    for (QPushButton* b : m_widthButtons) b->setEnabled(enabled);
    for (QCheckBox* b : m_options) b->setEnabled(enabled);
    for (std::size_t i = 0; i < m_copyButtons.size(); ++i) {
        // The copy buttons follow their own commands' enabled state instead of controlsEnabled.
        m_copyButtons[i]->setEnabled(m_app.commands().enabled(kCopyButtons[i].command));
    }
    m_picture->draw(s.picture(false), trace());
    refreshMarks();
    m_refreshing = false;
}

void ResolutionWindow::refreshMarks() {
    // With no marks, an empty SpectrumMarks clears the overlay on chart 1.
    const std::optional<ResolutionMarks> marks = m_app.resolution().marks();
    m_marks->show(marks ? resolutionSpectrumMarks(*marks, m_charts.xAxisMode(), m_app.energyCalibration())
                        : SpectrumMarks{});
}

// The comment box losing the focus refreshes the report with its text.
bool ResolutionWindow::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus sends the text only while the controls are enabled. run then refreshes, and
    // because the box no longer has focus, it is rewritten from the session.
    if (watched == m_comment && event->type() == QEvent::FocusOut && m_app.resolution().controlsEnabled()) {
        run("ResolutionComment", {m_comment->toPlainText().toStdString()});
    }
    // The event is passed on, not consumed, so the box still handles its focus change.
    return QDialog::eventFilter(watched, event);
}

void ResolutionWindow::hideEvent(QHideEvent* event) {
    // Closing the window while the session still counts as shown tells the session through
    // HideResolution.
    if (m_app.resolution().shown()) run("HideResolution");
    QDialog::hideEvent(event);
}

}  // namespace mca::gui

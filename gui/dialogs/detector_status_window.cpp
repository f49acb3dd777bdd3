// The Detector Status window.
#include "dialogs/detector_status_window.h"

#include "app/application.h"
#include "dialogs/dialog_support.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mca::gui {

// Gathers the status input from the live application: the instrument entries filled by
// fillDetectorStatusInstruments, the library file path, whether any energy calibration kind other
// than None is set, the live spectrum file name and the ROI set.
DetectorStatusInput applicationStatusInput(Application& app) {
    Workstation& w = app.workstation();
    DetectorStatusInput input;
    fillDetectorStatusInstruments(input, w, app.detectors());
    input.libraryPath = app.library().filePath().string();
    input.energyCalibrationValid = w.state.energyCalibration != EnergyCalibrationKind::None;
    input.liveFilePath = w.screen.spectrumFileName;
    const RoiSet& rois = app.rois().set();
    // The ROI set path is given only when the set has a name, joined onto the calibration-files
    // folder; an unnamed set leaves roiSetPath as default-constructed, while the unsaved flag is
    // passed on either way.
    if (!rois.name.empty()) input.roiSetPath = (w.folders.calFiles / rois.name).string();
    input.roiSetUnsaved = rois.modified;
    return input;
}

// The gather function is stored and called on every refresh, so the text shows the state when
// Update is pressed rather than at construction; the closing refresh fills the text once before
// the window is first shown.
DetectorStatusWindow::DetectorStatusWindow(std::function<DetectorStatusInput()> gather, QWidget* parent)
    : QDialog(parent), m_gather(std::move(gather)) {
    setObjectName("TfrmDetectorStatus");
    setWindowTitle(tr("Detector Status"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("statusText");
    m_text->setReadOnly(true);
    m_text->setMinimumSize(520, 260);
    auto* update = new QPushButton(tr("&Update"), this);
    update->setObjectName("updateButton");
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName("closeButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(update, &QPushButton::clicked, this, &DetectorStatusWindow::refresh);
    connect(close, &QPushButton::clicked, this, &DetectorStatusWindow::reject);
    refresh();
}

QString DetectorStatusWindow::text() const { return m_text->toPlainText(); }

// Each line from detectorStatusLines becomes one line of the read-only text, replacing whatever
// was shown before.
void DetectorStatusWindow::refresh() {
    QStringList lines;
    for (const std::string& line : detectorStatusLines(m_gather())) lines.append(qs(line));
    m_text->setPlainText(lines.join('\n'));
}

// Emitted only after QDialog::done has run, so closed fires for the Close button's reject and for
// any other path that ends the dialog through done.
void DetectorStatusWindow::done(int result) {
    QDialog::done(result);
    emit closed();
}

}  // namespace mca::gui

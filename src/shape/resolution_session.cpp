// The resolution window's commands.
#include "shape/resolution_session.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

// How the entries show a multiplier.
std::string entryText(double value) { return formatGeneral(value, 6); }

}  // namespace

double widthStepSize(WidthStep step) {
    switch (step) {
        case WidthStep::NarrowerLarge: return -0.1;
        case WidthStep::NarrowerSmall: return -0.01;
        case WidthStep::WiderSmall: return 0.01;
        case WidthStep::WiderLarge: return 0.1;
    }
    // Reached only for a value outside the four enumerators; such a step leaves w as it is.
    return 0;
}

ResolutionSession::ResolutionSession(Workstation& w, ResolutionSources sources) : m_w(w), m_sources(std::move(sources)) {}

bool ResolutionSession::open() {
    // The open-window check comes first, and an empty callback counts as closed.
    if (m_sources.energyCalWindowOpen && m_sources.energyCalWindowOpen()) {
        m_w.op().message(kResolutionNeedsClosedEnergyCal, std::string(m_w.state.edition.windowCaption));
        return false;
    }
    const EnergyCalibration calibration = m_sources.input().calibration;
    // Either fit being valid is enough to open.
    if (!calibration.linearValid && !calibration.quadraticValid) {
        m_w.op().message(kResolutionNeedsEnergyCal, std::string(m_w.state.edition.windowCaption));
        return false;
    }
    show();
    return true;
}

void ResolutionSession::show() {
    m_options = readResolutionReportOptions(m_w);
    DetectorRecord& record = m_sources.detector();
    // The defaults are written into MCA 1's record itself, not only into the entries, so the
    // record keeps them.
    if (record[field::kSqrtToFwhm].empty()) record[field::kSqrtToFwhm] = kDefaultSqrtToFwhm;
    if (record[field::kFwhmToPeak].empty()) record[field::kFwhmToPeak] = kResolutionShownFwhmToPeak;
    m_mText = record[field::kSqrtToFwhm];
    m_wText = record[field::kFwhmToPeak];
    // An unreadable m falls back to 1, and an unreadable w to 3.5 clamped into 0.001 .. 100. The
    // entries still show the record's text.
    m_state.sqrtToFwhm = parseFloat(m_mText).value_or(kInitialSqrtToFwhm);
    m_state.fwhmToPeak = std::clamp(parseFloat(m_wText).value_or(kInitialFwhmToPeak), kFwhmToPeakMin, kFwhmToPeakMax);
    // There is no refresh here, so the marks stay hidden until the next double-click measures.
    m_marksShown = false;
    m_shown = true;
    changed();
}

void ResolutionSession::hide() {
    m_shown = false;
    m_controlsEnabled = false;
    m_marksShown = false;
    // Listeners hear the change before the options are written, so the view updates even when the
    // write throws.
    changed();
    writeResolutionReportOptions(m_w, m_options);
}

void ResolutionSession::doubleClicked(double axisX, bool energyAxis) {
    if (!m_shown) return;
    const ResolutionInput in = m_sources.input();
    // On an energy axis the keV value is turned into a channel before rounding half to even.
    const double channel = energyAxis ? KeVToChannel(in.calibration, axisX, in.channelCount) : axisX;
    measure(static_cast<int>(roundHalfEven(channel)));
}

void ResolutionSession::measure(int channel) {
    const ResolutionInput in = m_sources.input();
    MeasureResolution(m_state, in, channel);
    // The m entry now shows the m measured from the raw half width, not the typed one.
    m_mText = entryText(m_state.sqrtToFwhm);
    m_controlsEnabled = true;
    m_marksShown = true;
    changed();
}

std::optional<ResolutionMarks> ResolutionSession::marks() const {
    if (!m_shown || !m_marksShown || !m_state.measured) return std::nullopt;
    return resolutionMarks(m_state, m_options.showNet);
}

void ResolutionSession::refresh() {
    // A typed m places the region, and an unreadable entry keeps the current m. In the
    // one-instrument layout RefreshResolution then replaces m with FWHM / sqrt(E), and the entry
    // shows that value. In the two-instrument layout the typed m stays.
    m_state.sqrtToFwhm = parseFloat(m_mText).value_or(m_state.sqrtToFwhm);
    RefreshResolution(m_state, m_sources.input());
    m_mText = entryText(m_state.sqrtToFwhm);
    changed();
}

bool ResolutionSession::setSqrtToFwhmText(const std::string& text) {
    if (!parseFloat(text)) return false;
    m_mText = text;
    changed();
    return true;
}

bool ResolutionSession::setFwhmToPeak(double w) {
    // NaN and infinities are refused. Other values are clamped, so 0.0005 becomes 0.001 and 250
    // becomes 100.
    if (!std::isfinite(w)) return false;
    m_state.fwhmToPeak = std::clamp(w, kFwhmToPeakMin, kFwhmToPeakMax);
    m_wText = entryText(m_state.fwhmToPeak);
    refresh();
    return true;
}

void ResolutionSession::stepWidth(WidthStep step) {
    // The entry's change refreshes, and the button refreshes once more.
    setFwhmToPeak(m_state.fwhmToPeak + widthStepSize(step));
    // Example: at w = 3.5, "Wider, large steps" sets 3.6. At 100 a wider step leaves w at 100 but
    // still refreshes twice.
    refresh();
}

void ResolutionSession::setOptions(const ResolutionReportOptions& options) {
    m_options = options;
    // The refresh recomputes with the new options and tells listeners, so the marks switch between
    // net and smoothed heights.
    refresh();
}

void ResolutionSession::shapeCal() {
    // Offline the message is only a notice; the fields are still written.
    if (m_w.state.offline) m_w.op().message(kResolutionOffline, std::string(m_w.state.edition.windowCaption));
    DetectorRecord& record = m_sources.detector();
    record[field::kSqrtToFwhm] = m_mText.empty() ? std::string(kDefaultSqrtToFwhm) : m_mText;
    record[field::kFwhmToPeak] = m_wText.empty() ? std::string(kDefaultFwhmToPeak) : m_wText;
    changed();
}

std::vector<std::string> ResolutionSession::headerLines() const {
    return resolutionHeaderLines(m_sources.header(), m_options);
}

std::vector<std::string> ResolutionSession::footerLines() const {
    return resolutionFooterLines(m_state, m_sources.detector(), m_options);
}

ResolutionPicture ResolutionSession::picture(bool spectrumOnly) const {
    ResolutionPicture p;
    if (!spectrumOnly) {
        p.header = headerLines();
        p.footer = footerLines();
    }
    p.heightPixels = resolutionPictureHeight(p.header.size() + p.footer.size());
    // Marks come with any completed measurement, even while the window's own marks are hidden.
    if (m_state.measured) p.marks = resolutionMarks(m_state, m_options.showNet);
    return p;
}

void ResolutionSession::copyText() {
    // Unlike copyPicture, this needs neither a measurement nor enabled controls.
    m_w.platform.desktop.setClipboardText(resolutionReportText(headerLines(), footerLines()));
}

void ResolutionSession::copyPicture(bool spectrumOnly) {
    if (!canCopyPicture()) return;
    m_w.platform.desktop.setClipboardImage(m_renderer(picture(spectrumOnly)));
    if (spectrumOnly) refresh();
}

}  // namespace mca

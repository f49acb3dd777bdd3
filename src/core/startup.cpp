// The start sequence of mca.
#include "core/startup.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "core/setting_sequence.h"
#include "core/settings_store.h"

#include <filesystem>

namespace mca {

namespace {

// Pause after each of the two commands sent ahead of the detector settings, used only in network
// mode.
constexpr int kNetworkAlarmPauseMs = 250;
// Pause between the clear and the start of an acquisition when the command line asked for a
// network acquisition.
constexpr int kNetworkStartPauseMs = 200;

// The edition's instrument name, used in every splash and question text about MCA 1.
std::string name(const Workstation& w) { return std::string(w.state.edition.instrumentName); }

// Must run after fixEdition: fixEdition sets the window maximised, and only an explicit size on
// the command line undoes that here.
void applyCommandLine(Workstation& w, const std::vector<std::string>& arguments) {
    CommandLine& cl = w.commandLine;
    cl = parseCommandLine(arguments, w.op());
    AppState& st = w.state;
    st.offline = cl.offline;
    st.quadLayout = cl.quad;
    st.networkMode = cl.networkMode;
    st.plainFileHeader = cl.plainFileHeader;
    st.forcedComPort = cl.comPort;
    st.networkAcquisition = cl.networkAcquisition;
    st.networkPrefix = cl.networkPrefix;

    ScreenState& sc = w.screen;
    // The position is always copied, but the size only when given, so a start without a size stays
    // maximised.
    if (cl.sizeGiven) {
        sc.maximised = false;
        sc.size = cl.size;
    }
    sc.position = cl.position;
    sc.quadControlsVisible = cl.quad;
    sc.advancedCommandsVisible = !cl.simplified;
    sc.networkItemsHidden = cl.networkMode;
    sc.elapsedTimeYellow = cl.networkMode;
}

// Fixes the edition for the whole run; later captions, questions and defaults read it from state.
void fixEdition(Workstation& w, const Edition& e) {
    w.state.edition = e;
    w.state.fieldStation = e.fieldStation;
    w.screen.caption = std::string(e.windowCaption);
    w.screen.applicationTitle = std::string(e.applicationTitle);
    w.screen.maximised = true;
    // A field station always runs to a real-time preset: it is armed and locked, and the counts
    // preset is hidden.
    if (e.fieldStation) {
        createFieldStationFolders(w.folders);
        w.state.presetRealTimeOn = true;
        w.screen.presetRealTimeReadOnly = true;
        w.screen.presetCountsVisible = false;
        w.screen.metPanelVisible = true;
    }
}

// Puts the screen into its fixed offline look: high voltage 0.00 and off, threshold 20, hardware
// controls disabled, and " (Offline)" added to the caption.
void showOffline(Workstation& w) {
    ScreenState& sc = w.screen;
    w.state.offline = true;
    sc.caption = std::string(w.state.edition.windowCaption) + " (Offline)";
    sc.hvField = "0.00";
    sc.thresholdField = "20";
    sc.hardwareControlsEnabled = false;
    sc.hvStatus = "Off";
    sc.connectionStatus = "Offline";
}

// MCA 1 was not found or could not be used: offline, or the end when the operator says No.
bool askForOfflineMode(Workstation& w) {
    w.platform.op.beep();
    w.screen.showSplash(name(w) + " not found");
    // Any answer other than Yes (No or closing the box) ends the start.
    const Answer a = w.op().question(name(w) + " Not Found.  Open in Offline Mode?", "No Communication", kYesNo);
    if (a != Answer::Yes) return false;
    w.state.offline = true;
    return true;
}

// Searches for MCA 1; false when the operator chose to end rather than go offline.
bool findFirstInstrument(Workstation& w, StartCloseSteps& steps) {
    // When offline was already chosen, the search is not asked at all, because || stops at the
    // first true operand.
    if (w.state.offline || steps.findInstrument()) return true;
    return askForOfflineMode(w);
}

bool identifyFirstInstrument(Workstation& w, StartCloseSteps& steps) {
    InstrumentSession& s = w.session(1);
    // In network mode the serial number is set before the identity is read, and no splash is
    // shown.
    if (w.state.networkMode) {
        s.serialNumber = "RadNet";
    } else {
        w.screen.showSplash("Reading " + name(w) + " Serial Number");
    }
    if (!steps.readIdentity()) return false;
    // Built after readIdentity, so the caption carries the serial number and alias it just read.
    w.screen.splashCaption = instrumentCaption(w.state.edition, s.serialNumber, s.aliasText());
    return true;
}

void writeToFirstInstrument(Workstation& w, const std::string& bytes) {
    InstrumentSession& s = w.session(1);
    // A session with no port is skipped without any error.
    if (s.port) s.port->write(bytes);
}

void sendDetectorSettings(Workstation& w, StartCloseSteps& steps) {
    // The two commands go out before any setting, in this order, each followed by a pause in
    // network mode only.
    for (const char* command : {"z", "w"}) {
        writeToFirstInstrument(w, command);
        if (w.state.networkMode) w.platform.waiter.pause(kNetworkAlarmPauseMs);
    }
    sendSettingsInOrder(w, [&](SettingStep step) { steps.applySetting(step); });
}

// False when the operator pressed Abort.
bool askForHighVoltage(Workstation& w, StartCloseSteps& steps) {
    w.screen.showSplash("Setting High Voltage");
    const double volts = w.session(1).settings.highVoltage;
    // A Vora edition in a network acquisition switches the high voltage on without asking.
    const bool skipQuestion =
        w.state.edition.kind == EditionKind::Vora && w.state.networkAcquisition != NetworkAcquisition::None;
    const Answer a = skipQuestion ? Answer::Yes
                                  : w.op().question(highVoltageQuestion(w, formatFull(volts)),
                                                    std::string(w.state.edition.windowCaption), kYesNoAbort);
    // Only Abort ends the start. No leaves the high voltage off and the start goes on.
    if (a == Answer::Abort) return false;
    if (a == Answer::Yes) {
        // The volts come from MCA 1's stored settings, and hvText shows the same formatted value
        // followed by " V".
        steps.setHighVoltage(1, volts);
        w.screen.hvStatus = "On";
        w.screen.hvText = formatFull(volts) + " V";
        w.screen.hvMenuCaption = "Disable High &Voltage";
    } else {
        w.screen.hvStatus = "Off";
        w.screen.hvText = "0 V";
        w.screen.hvMenuCaption = "Enable High &Voltage";
    }
    return true;
}

// Detector, settings and high voltage of an identified instrument; false when the process must end.
bool bringUpFirstInstrument(Workstation& w, StartCloseSteps& steps) {
    w.screen.showSplash("Obtaining Detector Information");
    // The table must be loaded before the detector is chosen from it. The settings are sent after
    // the choice, so they are the chosen detector's.
    steps.loadDetectorTable(1);
    if (!steps.selectDetector(1)) return false;
    sendDetectorSettings(w, steps);
    return askForHighVoltage(w, steps);
}

void applyAliasAndMode(Workstation& w) {
    const std::string& alias = w.session(1).alias;
    // An empty alias leaves the caption alone. A set alias goes to chart 1's title in the
    // four-chart layout, and otherwise to the application title.
    if (!alias.empty()) {
        w.screen.caption = aliasCaption(w.state.edition, alias);
        if (w.state.quadLayout) w.screen.chart1Title = "MCA 1: " + alias;
        else w.screen.applicationTitle = alias;
    }
    // Network mode wins over any alias caption because it is written last.
    if (w.state.networkMode) w.screen.caption = "VORA-II MCA";
}

void finishStart(Workstation& w, StartCloseSteps& steps) {
    w.screen.showSplash("Loading Files");
    steps.loadLastFiles();
    // The spectrum is cleared before the battery poll and any automatic start, so the run begins
    // empty.
    steps.clearSpectrum();
    w.screen.indicator = "Spectrum Clear";
    // Offline there is no port to poll.
    if (!w.state.offline) steps.startBatteryPoll();
    // The x axis shows energy only when a calibration exists and the preference asks for it.
    w.screen.xAxisInEnergy =
        w.state.energyCalibration != EnergyCalibrationKind::None && w.settings.xAxisAsEnergy;
    if (!w.commandLine.spectrumFile.empty()) steps.loadSpectrumFile(w.commandLine.spectrumFile);
    applyAliasAndMode(w);
    // A field station with auto start begins acquiring at once, but only when online.
    if (w.state.fieldStation && !w.state.offline && w.settings.autoStart) {
        steps.clearSpectrum();
        steps.startAcquisition();
    }
    if (w.state.networkAcquisition != NetworkAcquisition::None) {
        steps.clearSpectrum();
        w.platform.waiter.pause(kNetworkStartPauseMs);
        steps.startAcquisition();
    }
    // Fired last, so subsystems that open devices here see the finished start state.
    steps.started();
}

StartOutcome runStart(Workstation& w, const std::vector<std::string>& arguments, StartCloseSteps& steps) {
    const auto edition = editionFromTitle(w.applicationTitle);
    // A title that matches no edition ends the start before any folder or file is touched.
    if (!edition) {
        w.op().message(std::string(kInvalidTitleMessage), {}, MessageKind::Error);
        return StartOutcome::Ended;
    }
    fixEdition(w, *edition);
    applyCommandLine(w, arguments);
    w.state.programVersion = programVersion();
    w.screen.splashVersion = "Interface Version " + w.state.programVersion + " BETA";
    w.screen.showSplash("Loading Application Settings");
    createApplicationFolders(w.folders);
    loadSettings(w);
    // Fired after loadSettings, so subscribers read the loaded values.
    steps.settingsLoaded();

    w.screen.showSplash("Loading Library File");
    const auto library = chooseLibraryFile(w);
    // The missing-file message was already shown by chooseLibraryFile.
    if (!library) return StartOutcome::Ended;
    steps.loadLibrary(*library);

    // The sessions' spectra are emptied first, and the moment then lets subscribers reset what
    // they derived from them.
    for (InstrumentSession& s : w.sessions) s.spectrum.clear();
    steps.spectraEmptied();
    if (!findFirstInstrument(w, steps)) return StartOutcome::Ended;
    // A failed identification offers offline mode. Yes sets offline, and the next line then shows
    // the offline screen instead of bringing up the instrument.
    if (!w.state.offline && !identifyFirstInstrument(w, steps) && !askForOfflineMode(w)) return StartOutcome::Ended;
    if (w.state.offline) showOffline(w);
    else if (!bringUpFirstInstrument(w, steps)) return StartOutcome::Ended;
    // A field station takes its preset real time from the stored acquisition time.
    if (w.state.fieldStation) w.state.presetRealTime = w.settings.acqTime;

    finishStart(w, steps);
    return StartOutcome::Running;
}

}  // namespace

// Tries the last library, then the edition's default. For example, when the last library is
// missing but the default exists, a warning is shown and the default's path is returned. When both
// are missing, an error is shown and nullopt is returned.
std::optional<std::filesystem::path> chooseLibraryFile(Workstation& w) {
    const std::filesystem::path chosen = w.folders.library / w.settings.lastLibrary;
    if (std::filesystem::exists(chosen)) return chosen;
    const Edition& e = w.state.edition;
    const std::string fallback(e.defaultLibrary);
    const std::string head = std::string(e.shortName) + " Library File Missing!  ";
    w.op().message(head + "Attempting to load default library (" + fallback + ")", {}, MessageKind::Warning);
    const std::filesystem::path def = w.folders.library / fallback;
    if (std::filesystem::exists(def)) return def;
    w.op().message(head + "Default library (" + fallback + ") is missing. Application will now close.", {},
                   MessageKind::Error);
    return std::nullopt;
}

std::string highVoltageQuestion(const Workstation& w, const std::string& detectorVolts) {
    const InstrumentSession& s = w.session(1);
    // Only the Vora edition puts the alias into the question. The "\r" starts the question on a
    // new line.
    const bool withAlias = w.state.edition.kind == EditionKind::Vora;
    return instrumentCaption(w.state.edition, " " + s.serialNumber, withAlias ? s.aliasText() : std::string{}) +
           " Found on COM " + std::to_string(s.comNumber) + ".\rEnable High Voltage to " + detectorVolts +
           " volts?";
}

std::string programVersion() {
    return std::to_string(MCA_VERSION_MAJOR) + "." + std::to_string(MCA_VERSION_MINOR) + "." +
           std::to_string(MCA_VERSION_PATCH);
}

// Adds a fourth part, so 1.2.3 becomes 1.2.3.0.
std::string fourPartVersion() { return programVersion() + ".0"; }

StartOutcome startWorkstation(Workstation& w, const std::vector<std::string>& arguments, StartCloseSteps& steps) {
    // Only StartupError is caught here. Any other exception propagates, and hardwareTarget is set
    // only when runStart returns, whether its outcome is Running or Ended.
    try {
        const StartOutcome outcome = runStart(w, arguments, steps);
        w.state.hardwareTarget = kScreenDecides;
        return outcome;
    } catch (const StartupError& e) {
        w.op().message(e.what(), {}, MessageKind::Error);
        return StartOutcome::Ended;
    }
}

}  // namespace mca

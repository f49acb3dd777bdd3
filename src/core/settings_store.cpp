// The settings file of mca, driven by one table of the keys of section "Values".
#include "core/settings_store.h"

#include "core/errors.h"
#include "core/ini_file.h"

#include <algorithm>
#include <variant>

namespace mca {

namespace {

// Bit flags saying whether a table row is read at load, written at save, or both. A read-only row
// such as LastScript is loaded but never written back. A write-only row such as YAxisLabelColor or
// EffMult is stored but not read through the table.
enum Moment : unsigned { kRead = 1, kWrite = 2, kReadWrite = kRead | kWrite };

using Member = std::variant<int Settings::*, bool Settings::*, double Settings::*, std::string Settings::*,
                            ColourRef Settings::*>;

// One key of section Values, bound to a Settings member through a member pointer; the variant
// alternative picks the IniFile reader and writer used for it.
struct KeyRow {
    std::string_view key;   // spelled as written; reading ignores case
    Member member;
    unsigned moments = kReadWrite;
    // When true, the row is skipped on both load and save unless the workstation is a field
    // station, so a normal workstation neither reads nor writes these keys.
    bool fieldStationOnly = false;
};

// Keys kept in Settings and read or written as they stand. Keys with rules of their own (presets,
// dead time, HV units, refresh choice, trace styles, Y axis, EffMult) are handled below the table.
const std::vector<KeyRow>& keyTable() {
    // Built once on first call and shared after that. chartLabelColor is bound twice: it is read
    // under ChartLabelColor only, and written under both ChartLabelColor and YAxisLabelColor from
    // the same member.
    static const std::vector<KeyRow> rows{
        {"LastScript", &Settings::lastScript, kRead},
        {"SpecifyCOMPort", &Settings::specifyComPort, kRead},
        {"SpecifyCOMPort2", &Settings::specifyComPort2, kRead},
        {"DigitalThresh", &Settings::digitalThresh},
        {"MinOffset", &Settings::minOffset},
        {"Persist", &Settings::persist},
        {"GSTartgetChn", &Settings::gsTargetChannel},
        {"GSPlusMinus", &Settings::gsPlusMinus},
        {"GSTargetSum", &Settings::gsTargetSum},
        {"GSImbal", &Settings::gsImbalance},
        {"AutoStab", &Settings::autoStab},
        {"NoSound", &Settings::noSound},
        {"RingOnce", &Settings::ringOnce},
        {"RingUntil", &Settings::ringUntil},
        // Display
        {"MainSpectrumColor", &Settings::mainSpectrumColor},
        {"SecondarySpectrumColor", &Settings::secondarySpectrumColor},
        {"Backgroundcolor", &Settings::backgroundColor},
        {"ROIColor", &Settings::roiColor},
        {"SelectedROIColor", &Settings::selectedRoiColor},
        {"IsotopeLinesColor", &Settings::isotopeLinesColor},
        {"FoundPeaksColor", &Settings::foundPeaksColor},
        {"GridColor", &Settings::gridColor},
        {"ChartLabelColor", &Settings::chartLabelColor},
        {"YAxisLabelColor", &Settings::chartLabelColor, kWrite},
        {"DisplayChecked", &Settings::displayChecked},
        {"ShowGridChecked", &Settings::showGridChecked},
        {"ShowAxisLabels", &Settings::showAxisLabels},
        {"SmoothFactor", &Settings::smoothFactor},
        {"ShowROIs", &Settings::showRois},
        {"ContinuousUpdate", &Settings::continuousUpdate},
        {"QuickGrow", &Settings::quickGrow},
        {"XAxisAsEnergy", &Settings::xAxisAsEnergy},
        {"XAxisAsEnergyMeV", &Settings::xAxisAsEnergyMeV, kWrite},
        {"UsekeV", &Settings::useKeV, kWrite},
        {"ShowHintsChecked", &Settings::showHints},
        {"ShowNewUserHintsChecked", &Settings::showNewUserHints},
        {"CutoffChn", &Settings::cutoffChannel},
        {"EffMult", &Settings::effMult, kWrite},
        // Analysis
        {"CLFactor", &Settings::clFactor},
        {"CorrCoeff", &Settings::corrCoeff},
        {"SmoothBkgd", &Settings::smoothBkgd},
        {"StripComptonChecked", &Settings::stripCompton},
        {"ReportNegAsZeroChecked", &Settings::reportNegAsZero},
        {"Sensitivity", &Settings::sensitivity},
        {"Significance", &Settings::significance},
        {"PeakSearchMethod", &Settings::peakSearchMethod},
        {"SnrSignificance", &Settings::snrSignificance},
        {"Smooth", &Settings::smooth},
        {"MinWidth", &Settings::minWidth},
        {"MaxWidth", &Settings::maxWidth},
        {"keVofCentroid", &Settings::keVOfCentroid},
        {"PercentofCentroid", &Settings::percentOfCentroid},
        {"SearchBykeV", &Settings::searchByKeV},
        {"SearchByPercent", &Settings::searchByPercent},
        {"SearchByArea", &Settings::searchByArea},
        {"SearchByFWHM", &Settings::searchByFwhm},
        {"LeftPeakStart", &Settings::leftPeakStart},
        {"RightPeakStart", &Settings::rightPeakStart},
        {"UseQuantity", &Settings::useQuantity},
        {"UsepCi", &Settings::usePCi},
        {"UseuCi", &Settings::useUCi},
        {"UsemCi", &Settings::useMCi},
        {"Usedpm", &Settings::useDpm},
        {"UseBq", &Settings::useBq},
        {"UsekBq", &Settings::useKBq},
        {"UseMBq", &Settings::useMBq},
        {"UseGBq", &Settings::useGBq},
        {"SampleUnits", &Settings::sampleUnits},
        {"LastROISet", &Settings::lastRoiSet},
        {"LastLibrary", &Settings::lastLibrary},
        // Field station
        {"Sensitivity1", &Settings::exposureSensitivity1, kReadWrite, true},
        {"Sensitivity2", &Settings::exposureSensitivity2, kReadWrite, true},
        {"AutoConnectMet", &Settings::autoConnectMet, kReadWrite, true},
        {"AutoStart", &Settings::autoStart, kReadWrite, true},
        {"AutoConnectMCA2", &Settings::autoConnectMca2, kReadWrite, true},
        {"LastMetStationPortNum", &Settings::lastMetStationPort, kReadWrite, true},
        {"PeakID1", &Settings::peakId1, kReadWrite, true},
        {"LibID1", &Settings::libId1, kReadWrite, true},
        {"SaveSpec1", &Settings::saveSpec1, kReadWrite, true},
        {"SaveAlways1", &Settings::saveAlways1, kReadWrite, true},
        {"PeakID2", &Settings::peakId2, kReadWrite, true},
        {"LibID2", &Settings::libId2, kReadWrite, true},
        {"SaveSpec2", &Settings::saveSpec2, kReadWrite, true},
        {"SaveAlways2", &Settings::saveAlways2, kReadWrite, true},
        {"PeakDBFname1", &Settings::peakDbfName1, kReadWrite, true},
        {"LibDBFname1", &Settings::libDbfName1, kReadWrite, true},
        {"AlarmsDBFname1", &Settings::alarmsDbfName1, kReadWrite, true},
        {"PeakDBFname2", &Settings::peakDbfName2, kReadWrite, true},
        {"LibDBFname2", &Settings::libDbfName2, kReadWrite, true},
        {"AlarmsDBFname2", &Settings::alarmsDbfName2, kReadWrite, true},
        {"MetDBFname", &Settings::metDbfName, kReadWrite, true},
        {"AcqTime", &Settings::acqTime, kReadWrite, true},
        {"ExpRateTime", &Settings::expRateTime, kReadWrite, true},
        {"AlmChkTime", &Settings::almChkTime, kReadWrite, true},
        {"MetLogTime", &Settings::metLogTime, kReadWrite, true},
    };
    return rows;
}

// Every key handled in this file lives in the Values section.
constexpr std::string_view kV = kValuesSection;
// One key per RefreshChoice in the enum's order, so index i stands for
// static_cast<RefreshChoice>(i).
constexpr std::array<std::string_view, 5> kRefreshKeys{"50to100MHz", "100to250MHz", "250to400MHz", "400to600MHz",
                                                       "600MHzandUp"};
// Applying a stored EffMult to its spin field fails outside this range.
constexpr int kEffMultMin = 1;
constexpr int kEffMultMax = 10000;

// Reads through a 64-bit value so a stored number beyond the target range can be detected.
// Anything outside lo..hi keeps current rather than being clamped, e.g. HVUnit=0 with lo 1 leaves
// hvFullScale as it was.
int readIntInRange(const IniFile& ini, std::string_view key, int current, long long lo, long long hi) {
    const long long v = ini.readInteger(kV, key, current);
    return v < lo || v > hi ? current : static_cast<int>(v);
}

// Reads one row with the field's current value as the default. Ints go through readIntInRange with
// the 32-bit range, so a stored 5000000000 leaves the field unchanged.
void readRow(const IniFile& ini, const KeyRow& row, Settings& s) {
    std::visit(
        [&](auto member) {
            auto& field = s.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) field = readIntInRange(ini, row.key, field, INT32_MIN, INT32_MAX);
            else if constexpr (std::is_same_v<T, bool>) field = ini.readBool(kV, row.key, field);
            else if constexpr (std::is_same_v<T, double>) field = ini.readFloat(kV, row.key, field);
            else if constexpr (std::is_same_v<T, ColourRef>) field = ini.readColour(kV, row.key, field);
            else field = ini.readString(kV, row.key, field);
        },
        row.member);
}

// Mirror of readRow: the same variant alternative picks the matching IniFile writer, writing the
// field as it stands.
void writeRow(IniFile& ini, const KeyRow& row, const Settings& s) {
    std::visit(
        [&](auto member) {
            const auto& field = s.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) ini.writeInteger(kV, row.key, field);
            else if constexpr (std::is_same_v<T, bool>) ini.writeBool(kV, row.key, field);
            else if constexpr (std::is_same_v<T, double>) ini.writeFloat(kV, row.key, field);
            else if constexpr (std::is_same_v<T, ColourRef>) ini.writeColour(kV, row.key, field);
            else ini.writeString(kV, row.key, field);
        },
        row.member);
}

// Line is tested first with default true, so Line wins when its key is true or absent. Bars is
// taken only when Line is false and Bars is true. Every other case gives Pixels, whose own key is
// never read; e.g. Line=0, Bars=0 reads as Pixels.
TraceStyle readTraceStyle(const IniFile& ini, std::string_view which) {
    const std::string base = "Show" + std::string(which) + "SpectrumAs";
    if (ini.readBool(kV, base + "Line", true)) return TraceStyle::Line;
    if (ini.readBool(kV, base + "Bars", false)) return TraceStyle::Bars;
    return TraceStyle::Pixels;
}

// Writes all three keys so exactly one is true, which readTraceStyle's order reads back as the
// same style.
void writeTraceStyle(IniFile& ini, std::string_view which, TraceStyle style) {
    const std::string base = "Show" + std::string(which) + "SpectrumAs";
    ini.writeBool(kV, base + "Line", style == TraceStyle::Line);
    ini.writeBool(kV, base + "Bars", style == TraceStyle::Bars);
    ini.writeBool(kV, base + "Pixels", style == TraceStyle::Pixels);
}

// The first of the first four keys that reads true decides. Absent keys fall back to the defaults,
// which make OneSecond the result for an empty file. The fifth key is never read: QuarterSecond
// comes only when the four before it are all false.
RefreshChoice readRefresh(const IniFile& ini) {
    const std::array<bool, 5> defaults{false, false, true, false, false};
    for (std::size_t i = 0; i + 1 < kRefreshKeys.size(); ++i) {
        if (ini.readBool(kV, kRefreshKeys[i], defaults[i])) return static_cast<RefreshChoice>(i);
    }
    return RefreshChoice::QuarterSecond;
}

// Runs after the table rows, so smoothFactor already holds the stored value here; anything not in
// kSmoothFactors, such as 10, becomes 1.
void readSpecialDisplayKeys(const IniFile& ini, Workstation& w) {
    Settings& s = w.settings;
    if (std::find(kSmoothFactors.begin(), kSmoothFactors.end(), s.smoothFactor) == kSmoothFactors.end()) {
        s.smoothFactor = 1;
    }
    s.refresh = readRefresh(ini);
    s.mainTraceStyle = readTraceStyle(ini, "Main");
    s.staticTraceStyle = readTraceStyle(ini, "Static");
    const bool lin = ini.readBool(kV, "LinYAxis", true);
    const bool log = ini.readBool(kV, "LogYAxis", false);
    // Logarithmic only for LinYAxis false with LogYAxis true; both true or both false read as
    // Linear.
    s.yAxis = (!lin && log) ? YAxisScale::Logarithmic : YAxisScale::Linear;

    // EffMult is write-only in the table and is read here instead. An out-of-range value such as 0
    // or 20000 shows an error and keeps the current value.
    const long long effMult = ini.readInteger(kV, "EffMult", s.effMult);
    if (effMult < kEffMultMin || effMult > kEffMultMax) {
        w.op().message("The error is in setting the value of SpinEdit1!", {}, MessageKind::Error);
    } else {
        s.effMult = static_cast<int>(effMult);
    }
}

// Reads the values kept in AppState and the instrument sessions rather than in Settings; each
// keeps its current value when the stored one is out of range.
void readStateKeys(const IniFile& ini, Workstation& w) {
    AppState& st = w.state;
    const long long cap = ini.readInteger(kV, "DTCounterMax", st.deadTimeCreditMax);
    // A cap below one would credit nothing and leave every spectrum empty.
    if (cap < 1 || cap > INT32_MAX) w.op().message("Exception at location A", {}, MessageKind::Error);
    else st.deadTimeCreditMax = static_cast<int>(cap);
    // Stored inverted; passing the negated current value as the default keeps the current flag
    // when the key is absent.
    st.deadTimeCorrection = !ini.readBool(kV, "DisableDeadTimeCorrections", !st.deadTimeCorrection);
    // Called only after both the cap and the correction flag have been read.
    st.updateEventCreditCap();

    // Only sessions 1 and 2 have stored HV full-scale values; zero or negative values keep the
    // current ones.
    w.session(1).hvFullScale = readIntInRange(ini, "HVUnit", w.session(1).hvFullScale, 1, INT32_MAX);
    w.session(2).hvFullScale = readIntInRange(ini, "HVUnit2", w.session(2).hvFullScale, 1, INT32_MAX);

    st.presetRealTime = readIntInRange(ini, "PreSetRealTime", st.presetRealTime, 1, INT32_MAX);
    // A field station forces the real-time preset on, and the short-circuit leaves the stored flag
    // unread there.
    st.presetRealTimeOn = st.fieldStation || ini.readBool(kV, "PreSetRealTimeChecked", st.presetRealTimeOn);
    st.presetCounts = readIntInRange(ini, "PreSetCounts", st.presetCounts, 1, INT32_MAX);
    st.presetCountsOn = ini.readBool(kV, "PreSetCountsChecked", st.presetCountsOn);
    // Applied after the file values so the command line's seconds override the stored preset;
    // networkSeconds itself is not range-checked here.
    if (w.commandLine.networkAcquisition != NetworkAcquisition::None) {
        st.presetRealTime = w.commandLine.networkSeconds;
        st.presetRealTimeOn = true;
    }
}

// Writes the current state, so a preset forced by field station or network mode is stored as well;
// DTCounterMax is read but never written.
void writeStateKeys(IniFile& ini, const Workstation& w) {
    const AppState& st = w.state;
    ini.writeInteger(kV, "PreSetRealTime", st.presetRealTime);
    ini.writeBool(kV, "PreSetRealTimeChecked", st.presetRealTimeOn);
    ini.writeInteger(kV, "PreSetCounts", st.presetCounts);
    ini.writeBool(kV, "PreSetCountsChecked", st.presetCountsOn);
    ini.writeBool(kV, "DisableDeadTimeCorrections", !st.deadTimeCorrection);
    ini.writeInteger(kV, "HVUnit", w.session(1).hvFullScale);
    ini.writeInteger(kV, "HVUnit2", w.session(2).hvFullScale);
}

// Writes all five refresh keys with exactly one true, including the fifth, which readRefresh
// derives rather than reads.
void writeSpecialDisplayKeys(IniFile& ini, const Settings& s) {
    for (std::size_t i = 0; i < kRefreshKeys.size(); ++i) {
        ini.writeBool(kV, kRefreshKeys[i], static_cast<std::size_t>(s.refresh) == i);
    }
    writeTraceStyle(ini, "Main", s.mainTraceStyle);
    writeTraceStyle(ini, "Static", s.staticTraceStyle);
    ini.writeBool(kV, "LinYAxis", s.yAxis == YAxisScale::Linear);
    ini.writeBool(kV, "LogYAxis", s.yAxis == YAxisScale::Logarithmic);
}

// Returns an empty IniFile after the error message, so loadSettings needs no error path of its
// own.
IniFile loadForReading(Workstation& w) {
    try {
        return IniFile::load(w.folders.settingsFile);
    } catch (const FileError&) {
        // An unreadable file fails the first keys read; every key then takes its default.
        w.op().message("Exception at location aA", {}, MessageKind::Error);
        return IniFile{};
    }
}

}  // namespace

// Keeps only the file name of a path whose second character is ':'. "C:\Data\set.roi" gives
// "set.roi", and "C:set.roi" gives "set.roi". Any other text, including an empty or one-character
// string, is returned unchanged.
std::string cutStoredPath(const std::string& value) {
    if (value.size() < 2 || value[1] != ':') return value;
    const std::size_t slash = value.find_last_of('\\');
    return slash == std::string::npos ? value.substr(2) : value.substr(slash + 1);
}

// Expects w.state.fieldStation and the edition to be set before the call. The edition's default
// library is filled in first so it serves as the read default. It is filled in again after
// cutStoredPath in case the stored value was empty or cut to nothing, as "C:\" is. The special
// keys run last because they check smoothFactor as read by the table.
void loadSettings(Workstation& w) {
    const IniFile ini = loadForReading(w);
    const bool fieldStation = w.state.fieldStation;
    if (w.settings.lastLibrary.empty()) w.settings.lastLibrary = std::string(w.state.edition.defaultLibrary);
    for (const KeyRow& row : keyTable()) {
        if ((row.moments & kRead) && (!row.fieldStationOnly || fieldStation)) readRow(ini, row, w.settings);
    }
    w.settings.lastRoiSet = cutStoredPath(w.settings.lastRoiSet);
    w.settings.lastLibrary = cutStoredPath(w.settings.lastLibrary);
    if (w.settings.lastLibrary.empty()) w.settings.lastLibrary = std::string(w.state.edition.defaultLibrary);
    readStateKeys(ini, w);
    readSpecialDisplayKeys(ini, w);
}

// Starts from the existing file's contents rather than an empty IniFile, so keys outside the
// table, such as DTCounterMax, are part of what is saved. Unlike loadSettings, a load failure here
// is not caught and reaches the caller.
void saveSettings(Workstation& w) {
    IniFile ini = IniFile::load(w.folders.settingsFile);
    const bool fieldStation = w.state.fieldStation;
    for (const KeyRow& row : keyTable()) {
        if ((row.moments & kWrite) && (!row.fieldStationOnly || fieldStation)) writeRow(ini, row, w.settings);
    }
    writeStateKeys(ini, w);
    writeSpecialDisplayKeys(ini, w.settings);
    ini.save(w.folders.settingsFile);
}

// Each call is a full load, change and save of the file for a single key.
void writeSetting(const Workstation& w, std::string_view key, std::string_view value) {
    IniFile ini = IniFile::load(w.folders.settingsFile);
    ini.writeString(kV, key, value);
    ini.save(w.folders.settingsFile);
}

// Reads the file afresh on every call, so it sees what writeSetting stored but not unsaved changes
// held in Settings.
std::string readSetting(const Workstation& w, std::string_view key, std::string_view defaultValue) {
    return IniFile::load(w.folders.settingsFile).readString(kV, key, defaultValue);
}

}  // namespace mca

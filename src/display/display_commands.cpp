// The display commands and the rules they keep.
#include "display/display_commands.h"

#include "core/settings_store.h"
#include "core/workstation.h"
#include "display/chart_axes.h"
#include "display/display_offset.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mca {

namespace {

// The argument as one of `choices`; throws CommandArgumentError naming them.
template <typename T, std::size_t N>
T choiceArgument(const CommandArgs& args, const std::pair<const char*, T> (&choices)[N]) {
    // Compares the first argument exactly, case included, with each name in order, collecting the
    // names as it goes. On no match, or with no arguments, the message lists them all, e.g. "The
    // command needs one of: line, bars, pixels."
    std::string names;
    for (const auto& [name, value] : choices) {
        if (!args.empty() && args[0] == name) return value;
        names += names.empty() ? name : std::string(", ") + name;
    }
    throw CommandArgumentError("The command needs one of: " + names + ".");
}

TraceStyle traceStyle(const CommandArgs& args) {
    const std::pair<const char*, TraceStyle> choices[] = {
        {"line", TraceStyle::Line}, {"bars", TraceStyle::Bars}, {"pixels", TraceStyle::Pixels}};
    return choiceArgument(args, choices);
}

void setXAxis(Workstation& w, const EnergyCalibration& cal, XAxisMode mode) {
    // An energy mode without an available energy calibration leaves both the screen and the
    // settings untouched.
    if (mode != XAxisMode::Channels && !energyAxisAvailable(cal)) return;
    w.screen.xAxisInEnergy = mode != XAxisMode::Channels;
    w.settings.xAxisAsEnergy = w.screen.xAxisInEnergy;
    // The unit flags change only for energy modes, so choosing channels keeps the last keV/MeV
    // choice for the next switch to energy.
    if (mode != XAxisMode::Channels) {
        w.settings.useKeV = mode == XAxisMode::KeV;
        w.settings.xAxisAsEnergyMeV = mode == XAxisMode::MeV;
    }
}

// The colour settings by the names the colour commands take.
using ColourField = ColourRef Settings::*;
// One table serves both ChooseColour, to parse its argument, and ResetColours, to know which
// fields to reset.
const std::pair<const char*, ColourField> kColours[] = {
    {"main", &Settings::mainSpectrumColor},    {"static", &Settings::secondarySpectrumColor},
    {"background", &Settings::backgroundColor}, {"roi", &Settings::roiColor},
    {"selectedRoi", &Settings::selectedRoiColor}, {"foundPeaks", &Settings::foundPeaksColor},
    {"isotopeLines", &Settings::isotopeLinesColor}, {"grid", &Settings::gridColor},
    {"labels", &Settings::chartLabelColor},
};

void registerColourCommands(Commands& commands, Workstation& w) {
    Settings& s = w.settings;
    commands.addWithArgs("ChooseColour", [&w, &s](const CommandArgs& a) {
        const ColourField field = choiceArgument(a, kColours);
        // The current colour is handed to the picker; an empty result (cancel) leaves the setting
        // as it was.
        if (const auto chosen = w.op().chooseColour(s.*field)) s.*field = *chosen;
    });
    commands.add("ResetColours", [&s] {
        // A default-constructed Settings supplies the defaults; only the fields in kColours are
        // copied from it.
        const Settings defaults;
        for (const auto& [name, field] : kColours) s.*field = defaults.*field;
    });
}

}  // namespace

void restoreXAxisMode(Workstation& w, const EnergyCalibration& cal) {
    if (!cal.linearValid) return;
    XAxisMode mode = XAxisMode::Channels;
    // Every key read here defaults to "1", so a settings file without these keys restores the keV
    // axis.
    if (readSetting(w, "XAxisAsEnergy", "1") != "0") {
        // MeV needs UsekeV to be "0" and XAxisAsEnergyMeV not "0". Example: UsekeV = 0 with
        // XAxisAsEnergyMeV absent gives MeV, while both set to 0 gives keV.
        const bool meV = readSetting(w, "UsekeV", "1") == "0" && readSetting(w, "XAxisAsEnergyMeV", "1") != "0";
        mode = meV ? XAxisMode::MeV : XAxisMode::KeV;
    }
    setXAxis(w, cal, mode);
}

void registerDisplayCommands(Commands& commands, Workstation& w, const EnergyCalibration& cal) {
    Settings& s = w.settings;
    commands.addWithArgs("XAxis", [&w, &cal](const CommandArgs& a) {
        const std::pair<const char*, XAxisMode> modes[] = {
            {"channels", XAxisMode::Channels}, {"keV", XAxisMode::KeV}, {"MeV", XAxisMode::MeV}};
        setXAxis(w, cal, choiceArgument(a, modes));
    });
    commands.addWithArgs("YAxis", [&s](const CommandArgs& a) {
        const std::pair<const char*, YAxisScale> scales[] = {{"linear", YAxisScale::Linear},
                                                             {"log", YAxisScale::Logarithmic}};
        s.yAxis = choiceArgument(a, scales);
    });
    commands.addWithArgs("Smoothing", [&s](const CommandArgs& a) {
        const int factor = integerArgument(a, 0, 1, kSmoothFactors.back());
        const bool offered = std::find(kSmoothFactors.begin(), kSmoothFactors.end(), factor) != kSmoothFactors.end();
        // A factor within range but not in kSmoothFactors, e.g. 10, is stored as 1, which means
        // unsmoothed.
        s.smoothFactor = offered ? factor : 1;
    });
    commands.addWithArgs("Axes", [&s](const CommandArgs& a) { s.displayChecked = onOffArgument(a); });
    commands.addWithArgs("Grid", [&s](const CommandArgs& a) {
        const std::pair<const char*, bool> kinds[] = {{"grid", true}, {"labels", false}};
        // Grid and axis labels exclude each other: "grid" turns labels off and "labels" turns the
        // grid off.
        s.showGridChecked = choiceArgument(a, kinds);
        s.showAxisLabels = !s.showGridChecked;
    });
    commands.addWithArgs("QuickGrow", [&s](const CommandArgs& a) { s.quickGrow = onOffArgument(a); });
    commands.addWithArgs("ShowRois", [&s](const CommandArgs& a) { s.showRois = onOffArgument(a); });
    commands.addWithArgs("Persist", [&s](const CommandArgs& a) { s.persist = onOffArgument(a); });
    commands.addWithArgs("MainTraceStyle", [&s](const CommandArgs& a) { s.mainTraceStyle = traceStyle(a); });
    commands.addWithArgs("StaticTraceStyle", [&s](const CommandArgs& a) { s.staticTraceStyle = traceStyle(a); });
    commands.addWithArgs("DisplayOffset", [&w](const CommandArgs& a) {
        // The wide integer range only bounds parsing; clampDisplayOffset then holds the value to
        // the offset's own range.
        w.screen.displayOffsetChannels = clampDisplayOffset(integerArgument(a, 0, -1000000, 1000000));
    });
    registerColourCommands(commands, w);
}

}  // namespace mca

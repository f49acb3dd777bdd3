// mca-analyze resolution: load the spectrum offline and run MeasureResolution at the channel.
#include "resolution_command.h"

#include "command_failure.h"
#include "json_writer.h"
#include "offline_application.h"

#include "core/number_text.h"
#include "shape/resolution_measurement.h"
#include "shape/resolution_session.h"

#include <iostream>
#include <optional>

namespace mca::analyze {

namespace {

struct ResolutionOptions {
    std::string spectrum;
    std::optional<int> channel;
    bool json = false;
};

// Every problem raises BadInput rather than returning. A --channel with no value after it gets the
// same message as one out of range.
ResolutionOptions parseOptions(const std::vector<std::string>& args) {
    ResolutionOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--channel") {
            const auto c = i + 1 < args.size() ? parseInteger(args[++i]) : std::nullopt;
            if (!c || *c < 0 || *c > kResolutionChannels - 1) throw BadInput("--channel needs a channel from 0 to 4095");
            o.channel = static_cast<int>(*c);
        } else {
            takeFileArgument(o.spectrum, a, "spectrum");
        }
    }
    if (o.spectrum.empty()) throw BadInput("no spectrum file given");
    if (!o.channel) throw BadInput("no channel given (--channel C)");
    return o;
}

// resolution_percent scales the stored fraction by 100; for example, 0.075 becomes 7.5.
void writeJson(const ResolutionState& s) {
    JsonWriter j;
    j.beginObject();
    const std::pair<const char*, double> numbers[] = {
        {"centroid_channel", s.centroid},        {"energy_keV", s.centroidKeV},  {"left", s.regionLeft},
        {"right", s.regionRight},                {"half_left", s.halfLeft},      {"half_right", s.halfRight},
        {"fwhm_keV", s.fwhmKeV},                 {"resolution_percent", 100 * s.resolution},
        {"sqrt_to_fwhm", s.sqrtToFwhm},          {"gross", s.gross},             {"net", s.netSum},
        {"background", s.background}};
    for (const auto& [name, value] : numbers) {
        j.key(name);
        j.number(value);
    }
    j.endObject();
    std::cout << j.text() << "\n";
}

// Counts are rounded half to even, so 2.5 prints as 2 and 3.5 as 4.
void writeText(const ResolutionState& s) {
    std::cout << s.centroidLabel << "\n"
              << s.resolutionLabel << "\n"
              << "Region = channels " << s.regionLeft << " to " << s.regionRight << "\n"
              << "NaI, CsI etc.:  FWHM = sqrt(keV) x " << formatGeneral(s.sqrtToFwhm, 6) << "\n"
              << "Peak Width = FWHM x " << formatGeneral(s.fwhmToPeak, 6) << "\n"
              << "Gross = " << roundHalfEven(s.gross) << " counts\n"
              << "Net = " << roundHalfEven(s.netSum) << " counts\n"
              << "Bkgd = " << roundHalfEven(s.background) << " counts\n";
}

int run(const std::vector<std::string>& args) {
    const ResolutionOptions o = parseOptions(args);
    OfflineApplication offline;
    if (!offline.load(o.spectrum)) {
        // The load's own reason, the last thing told, is preferred; "cannot be read" is used only
        // when nothing was told.
        throw BadInput(aboutFile(o.spectrum, offline.told().empty() ? "cannot be read" : offline.told().back()));
    }
    Application& app = offline.app();
    const EnergyCalibration& calibration = app.energyCalibration();
    // Either a valid linear or a valid quadratic calibration is enough to go on.
    if (!calibration.linearValid && !calibration.quadraticValid) throw BadInput(kResolutionNeedsEnergyCal);
    const Workstation& w = app.workstation();
    ResolutionInput in;
    // The span views the workstation's counts without copying them, so it is valid only while
    // offline lives.
    in.counts = std::span<const double>(w.session(1).spectrum.counts);
    in.channelCount = w.state.channelCount;
    in.calibration = calibration;
    // The range check in parseOptions uses the fixed channel limit; this one uses the loaded
    // spectrum. For example, channel 2000 on a 1024-channel spectrum is refused here.
    if (*o.channel >= in.channelCount) {
        throw BadInput("channel " + std::to_string(*o.channel) + " is beyond the spectrum's " +
                       std::to_string(in.channelCount) + " channels");
    }
    ResolutionState state;   // the detector defaults: m = 1, w = 3.5
    MeasureResolution(state, in, *o.channel);
    o.json ? writeJson(state) : writeText(state);
    return 0;
}

}  // namespace

int resolutionCommand(const std::vector<std::string>& args) {
    // Any BadInput thrown while parsing or running goes through reportingBadInput under the
    // command's name.
    return reportingBadInput("resolution", [&args] { return run(args); });
}

}  // namespace mca::analyze

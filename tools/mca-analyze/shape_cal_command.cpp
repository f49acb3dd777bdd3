// mca-analyze shape-cal: load the spectrum offline, search its peaks, capture one per source line
// into the shape calibration window's slots, enter the sources and run "Shape Cal".
#include "shape_cal_command.h"

#include "analysis_library.h"
#include "calibration_sources.h"
#include "command_failure.h"
#include "offline_application.h"

#include "core/number_text.h"
#include "shape/shape_file.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace mca::analyze {

namespace {

// A source line takes a found peak whose centroid lies within this many FWHM of its energy.
constexpr double kCaptureReachFwhm = 3.0;

struct ShapeCalOptions {
    std::string spectrum;
    std::optional<std::filesystem::path> sources;
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> library;
    ShapeWidthModel widths = ShapeWidthModel::Channel;
};

ShapeCalOptions parseOptions(const std::vector<std::string>& args) {
    ShapeCalOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valueFollows = i + 1 < args.size() && !args[i + 1].starts_with("--");
        if (a == "--sources" || a == "--out" || a == "--library" || a == "--widths") {
            if (!valueFollows) throw BadInput(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--sources") o.sources = value;
            if (a == "--out") o.out = value;
            if (a == "--library") o.library = value;
            if (a == "--widths") {
                if (value != "channel" && value != "energy") throw BadInput("--widths is channel or energy");
                o.widths = value == "energy" ? ShapeWidthModel::Energy : ShapeWidthModel::Channel;
            }
        } else {
            takeFileArgument(o.spectrum, a, "spectrum");
        }
    }
    if (o.spectrum.empty()) throw BadInput("no spectrum file given");
    if (!o.sources) throw BadInput("no sources given (--sources SOURCES.csv)");
    if (!o.out) throw BadInput("no table file given (--out FILE.ush)");
    return o;
}

// What the operator was told since `before`, or `fallback`.
std::string toldSince(const OfflineApplication& offline, std::size_t before, const std::string& fallback) {
    return offline.told().size() > before ? offline.told().back() : fallback;
}

// The FWHM of a found peak in keV: its FWHM field is a percentage of the centroid channel.
double fwhmKeV(const FoundPeak& p, const EnergyCalibration& calibration) {
    const double c = centroidOf(p);
    const double half = p.fwhm * c / 100.0 / 2.0;
    return ChannelToKeV(calibration, c + half) - ChannelToKeV(calibration, c - half);
}

// The found peak nearest the source's energy, within 3 FWHM of it.
std::optional<std::size_t> peakFor(const CalibrationSource& s, const FoundPeakList& peaks,
                                   const EnergyCalibration& calibration) {
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const double distance = std::abs(peaks[i].centroidKeV.value_or(0) - s.energyKeV);
        if (distance > kCaptureReachFwhm * fwhmKeV(peaks[i], calibration)) continue;
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// One calibration pass over the current found peaks: the window opened on an empty table, one
// slot per source line with a peak, "Shape Cal" into `out`. Returns the lines skipped.
std::vector<std::string> calibrate(OfflineApplication& offline, const std::vector<CalibrationSource>& sources,
                                   const std::filesystem::path& out) {
    Application& app = offline.app();
    ShapeSession& shape = app.shape();
    const std::size_t before = offline.told().size();
    if (!shape.open()) throw BadInput(toldSince(offline, before, "the shape calibration window cannot open"));
    shape.clearAll(true);
    shape.setUnits(sources.front().units);
    std::vector<std::string> skipped;
    int slot = 0;
    for (const CalibrationSource& s : sources) {
        const auto peak = peakFor(s, app.peaks().analysis().peaks, app.energyCalibration());
        if (!peak) {
            skipped.push_back(s.nuclide + " " + formatGeneral(s.energyKeV, 6) + " keV: no peak found within " +
                              formatGeneral(kCaptureReachFwhm, 2) + " FWHM; skipped");
            continue;
        }
        shape.selectSlot(++slot);
        shape.captureFoundPeak(*peak);
        shape.setNuclide(slot, s.nuclide);
        shape.setLine(slot, s.lineText);
        shape.setCertifiedActivity(slot, s.activity);
        shape.setDecayCorrection(slot, false);
    }
    if (slot == 0) throw BadInput("no source line has a peak in the spectrum");
    const std::size_t beforeCal = offline.told().size();
    if (!shape.shapeCal(out) || offline.told().size() > beforeCal) {
        throw BadInput(toldSince(offline, beforeCal, "the calibration could not be made"));
    }
    return skipped;
}

bool findPeaks(OfflineApplication& offline) {
    const std::size_t before = offline.told().size();
    if (!offline.app().peaks().findPeaks()) throw BadInput(toldSince(offline, before, "the peak search cannot run"));
    return true;
}

int run(const std::vector<std::string>& args) {
    const ShapeCalOptions o = parseOptions(args);
    OfflineApplication offline;
    Application& app = offline.app();
    if (!offline.load(o.spectrum)) throw BadInput(aboutFile(o.spectrum, toldSince(offline, 0, "cannot be read")));
    if (!loadAnalysisLibrary(app.library(), app.workstation(), o.library)) {
        throw BadInput(toldSince(offline, 0, "the library cannot be read"));
    }
    const std::vector<CalibrationSource> sources = readCalibrationSources(*o.sources, app.library());
    for (const CalibrationSource& s : sources) {
        if (std::abs(s.yieldPercent - s.libraryYieldPercent) > 0.01 * s.libraryYieldPercent) {
            std::cerr << "mca-analyze shape-cal: " << s.nuclide << " " << formatGeneral(s.energyKeV, 6) << " keV: yield "
                      << formatGeneral(s.yieldPercent, 6) << "% given, the library's " << s.lineText << " is used\n";
        }
    }
    app.shape().setWidthModel(o.widths, false);
    findPeaks(offline);
    std::vector<std::string> skipped = calibrate(offline, sources, *o.out);
    // The efficiencies come from net rates measured with the widths of the search; measured again
    // with the calibration's own widths, they agree with every later analysis that uses it.
    if (app.shape().valid()) {
        findPeaks(offline);
        skipped = calibrate(offline, sources, *o.out);
    }
    for (const std::string& line : skipped) std::cerr << "mca-analyze shape-cal: " << line << "\n";
    if (!app.shape().valid()) {
        std::cerr << "mca-analyze shape-cal: the calibration is not valid (at least two peaks at different channels "
                     "are needed); "
                  << o.out->string() << " holds what was captured\n";
        return 1;
    }
    return 0;
}

}  // namespace

int shapeCalCommand(const std::vector<std::string>& args) {
    return reportingBadInput("shape-cal", [&args] { return run(args); });
}

}  // namespace mca::analyze

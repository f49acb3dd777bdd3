// mca-analyze roi-cal: load the spectrum, the ROI set and optionally a background and a shape
// calibration into the offline application, enter the sources on the efficiency table as the
// panel does, run the calibration in a scratch CalFiles folder and copy what it wrote next to
// --out.
#include "roi_cal_command.h"

#include "command_failure.h"
#include "offline_application.h"
#include "roi_cal_sources.h"

#include "analysis/activity_units.h"
#include "core/atomic_file.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_efficiency_session.h"
#include "roi/roi_session.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace mca::analyze {

namespace {

struct RoiCalOptions {
    std::string spectrum;
    std::optional<std::filesystem::path> roiSet;
    std::optional<std::filesystem::path> sources;
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> background;
    std::optional<std::filesystem::path> shape;
};

std::optional<std::filesystem::path>* pathOption(RoiCalOptions& o, const std::string& flag) {
    if (flag == "--roi") return &o.roiSet;
    if (flag == "--sources") return &o.sources;
    if (flag == "--out") return &o.out;
    if (flag == "--background") return &o.background;
    if (flag == "--shape") return &o.shape;
    return nullptr;
}

RoiCalOptions parseOptions(const std::vector<std::string>& args) {
    RoiCalOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto* path = pathOption(o, a)) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                throw BadInput(a + " needs a file");
            }
            *path = args[++i];
        } else {
            takeFileArgument(o.spectrum, a, "spectrum");
        }
    }
    if (o.spectrum.empty()) throw BadInput("no spectrum file given");
    if (!o.roiSet) throw BadInput("no ROI set given (--roi SET.roi)");
    if (!o.sources) throw BadInput("no sources given (--sources SOURCES.csv)");
    if (!o.out) throw BadInput("no efficiency file given (--out FILE.EfR)");
    return o;
}

// The calibration's CalFiles folder for this run, removed with whatever is left in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mca-roi-cal-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw BadInput("cannot make a scratch folder in " + pattern);
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool loadSpectrum(OfflineApplication& offline, const std::filesystem::path& file) {
    if (!offline.load(file)) return false;
    if (!offline.app().rois().calibrated()) throw BadInput(kRoiLoadNeedsCalibration);
    return true;
}

// Every source names an ROI in use; its edits are taken as the panel's with Allow Edit on. The
// set's units go first: an activity is entered in them.
bool enterSources(RoiEfficiencySession& efficiency, const RoiSession& rois, const std::vector<RoiCalSource>& sources) {
    efficiency.setAllowEdit(true);
    for (const RoiCalSource& s : sources) {
        if (!rois.set().slot(s.roi).inUse()) throw BadInput("ROI " + std::to_string(s.roi) + " is not in the set");
        if (const std::optional<int> index = activityUnitIndex(s.units)) efficiency.chooseUnits(*index);
    }
    for (const RoiCalSource& s : sources) {
        efficiency.selectNuclide(s.roi, s.nuclide);
        efficiency.selectLine(s.roi, s.lineText);
        if (s.unknown) efficiency.assignUnknown(s.roi, true);
        else if (!s.activity.empty()) efficiency.enterActivity(s.roi, s.activity);
    }
    return true;
}

// One result file into place; a failure leaves any earlier file there whole.
void copyResult(const std::filesystem::path& from, const std::filesystem::path& to) {
    writeFileAtomically(to, readFileBytes(from));
}

// The .EfR to --out, its report beside it and the archive copy under its own name.
void copyResults(Application& app, const std::filesystem::path& efr, const std::filesystem::path& out) {
    const std::filesystem::path archive = roiArchivePath(app.workstation().folders, app.rois().set().name, "");
    copyResult(efr, out);
    copyResult(roiEfficiencyReportPath(efr), roiEfficiencyReportPath(out));
    copyResult(archive, out.parent_path() / archive.filename());
}

int run(const std::vector<std::string>& args) {
    const RoiCalOptions o = parseOptions(args);
    const std::vector<RoiCalSource> sources = readRoiCalSources(*o.sources);
    const ScratchFolder scratch;
    OfflineApplication offline;
    Application& app = offline.app();
    AppFolders& folders = app.workstation().folders;
    folders.calFiles = scratch.path() / "CalFiles";
    folders.archive = folders.calFiles / "Archive";
    std::filesystem::create_directories(folders.archive);

    if (!offline.step(o.spectrum, [&] { return loadSpectrum(offline, o.spectrum); })) return kBadInputStatus;
    if (!offline.step(*o.roiSet, [&] {
            return app.commands().run("LoadRoiFile", {o.roiSet->string()}) == CommandOutcome::Done;
        })) {
        return kBadInputStatus;
    }
    if (o.background && !offline.step(*o.background, [&] { return offline.loadBackground(*o.background); })) {
        return kBadInputStatus;
    }
    if (o.shape && !offline.step(*o.shape, [&] { return app.shape().loadFile(*o.shape); })) return kBadInputStatus;
    RoiEfficiencySession& efficiency = app.roiEfficiency();
    if (!offline.step(*o.sources, [&] { return enterSources(efficiency, app.rois(), sources); })) return kBadInputStatus;
    if (!offline.step(*o.sources, [&] { return efficiency.calibrate() == RoiCalibrationOutcome::Calibrated; })) {
        return kBadInputStatus;
    }
    const bool copied = offline.step(*o.out, [&] {
        copyResults(app, *efficiency.filePath(), *o.out);
        return true;
    });
    return copied ? 0 : kBadInputStatus;
}

}  // namespace

int roiCalCommand(const std::vector<std::string>& args) {
    return reportingBadInput("roi-cal", [&args] { return run(args); });
}

}  // namespace mca::analyze

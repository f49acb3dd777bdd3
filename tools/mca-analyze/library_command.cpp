// mca-analyze library: load a spectrum, a library, a shape calibration and optionally a background
// into the offline application, run its library-based analysis for MCA 1 and print what it found.
#include "library_command.h"

#include "command_failure.h"
#include "json_writer.h"
#include "offline_application.h"

#include "analysis/library_analysis_session.h"
#include "core/errors.h"
#include "report/report_files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace mca::analyze {

namespace {


struct LibraryOptions {
    std::filesystem::path spectrum;
    std::filesystem::path library;
    std::filesystem::path shape;
    std::optional<std::filesystem::path> background;
    bool unattended = false;
    bool full = false;
    bool json = false;
};

// Returns where a path-taking flag stores its file, or null for any other flag. --library and
// --shape go to the caller's optionals so that a missing one can be detected, and --background
// goes straight into the options.
std::optional<std::filesystem::path>* pathOption(LibraryOptions& o, const std::string& flag,
                                                 std::optional<std::filesystem::path>& library,
                                                 std::optional<std::filesystem::path>& shape) {
    if (flag == "--library") return &library;
    if (flag == "--shape") return &shape;
    if (flag == "--background") return &o.background;
    return nullptr;
}

// Returns the field that a flag taking no value turns on, or null.
bool* switchOption(LibraryOptions& o, const std::string& flag) {
    if (flag == "--unattended") return &o.unattended;
    if (flag == "--full") return &o.full;
    if (flag == "--json") return &o.json;
    return nullptr;
}

// Throws BadInput naming the first argument at fault.
LibraryOptions parseOptions(const std::vector<std::string>& args) {
    LibraryOptions o;
    std::optional<std::filesystem::path> library;
    std::optional<std::filesystem::path> shape;
    std::string spectrum;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The next argument is taken as a value unless it is absent, empty or starts with "--", so
        // a single dash such as "-x" still counts as a value.
        const bool valueFollows = i + 1 < args.size() && !args[i + 1].empty() && !args[i + 1].starts_with("--");
        if (auto* path = pathOption(o, a, library, shape)) {
            if (!valueFollows) throw BadInput(a + " needs a file");
            *path = args[++i];
        } else if (bool* on = switchOption(o, a)) {
            *on = true;
        } else {
            // Anything else is the spectrum, and takeFileArgument refuses an unknown option or a
            // second file.
            takeFileArgument(spectrum, a, "spectrum");
        }
    }
    // Missing arguments are told in this order: spectrum, then library, then shape.
    if (spectrum.empty()) throw BadInput("no spectrum file given");
    o.spectrum = spectrum;
    if (!library) throw BadInput("no library given (--library LIB)");
    if (!shape) throw BadInput("no shape calibration given (--shape FILE.ush)");
    o.library = *library;
    o.shape = *shape;
    return o;
}

// The shape calibration in force, whose widths and efficiencies the analysis reads.
bool loadShape(Application& app, const std::filesystem::path& file) { return app.shape().loadFile(file); }

// Writes one nuclide as an object of name, found, activity_dpm (null when there is none),
// primary_rate and primary_corr.
void writeJsonNuclide(JsonWriter& j, const NuclideResult& n) {
    j.beginObject();
    j.key("name");
    j.string(n.name);
    j.key("found");
    j.boolean(n.found);
    j.key("activity_dpm");
    n.activityDpm ? j.number(*n.activityDpm) : j.null();
    // The primary line's net rate whether or not it was found; null without a primary line.
    j.key("primary_rate");
    const auto primary = std::find_if(n.lines.begin(), n.lines.end(), [](const LineResult& r) { return r.line.primary; });
    // The rate is null both when no line is primary and when the primary line was not measured.
    primary != n.lines.end() && primary->measured ? j.number(primary->netCpm) : j.null();
    j.key("primary_corr");
    j.number(n.primaryCorrelation);
    j.endObject();
}

// Prints {"nuclides": [...], "report": [...]} on one line, and in unattended runs the report array
// is left empty.
void writeJson(const LibraryAnalysisSession& analysis, bool unattended) {
    JsonWriter j;
    j.beginObject();
    j.key("nuclides");
    j.beginArray();
    for (const NuclideResult& n : analysis.result()->nuclides) writeJsonNuclide(j, n);
    j.endArray();
    j.key("report");
    j.beginArray();
    if (!unattended) {
        for (const ReportParagraph& p : analysis.report()->paragraphs()) j.string(p.text);
    }
    j.endArray();
    j.endObject();
    std::cout << j.text() << "\n";
}

// A refusal in JSON is printed as {"refused": message}.
void writeRefusal(const std::string& message) {
    JsonWriter j;
    j.beginObject();
    j.key("refused");
    j.string(message);
    j.endObject();
    std::cout << j.text() << "\n";
}

// Unattended runs print only each finding's name and primary net rate, separated by a tab, and
// other runs print the whole text report.
void writeText(const LibraryAnalysisSession& analysis, bool unattended) {
    if (!unattended) {
        std::cout << textReportBytes(analysis.report()->paragraphs());
        return;
    }
    for (const LibraryFinding& f : analysis.findings()) std::cout << f.name << "\t" << f.primaryNetCpm << "\n";
}

// Runs the analysis on what is loaded and prints it.
int analyse(LibraryAnalysisSession& analysis, const LibraryOptions& o) {
    // The settings are copied, changed and set back so that only fullReport differs, and this
    // happens before the refusal is asked for and before the run.
    LibraryAnalysisSettings settings = analysis.settings();
    settings.fullReport = o.full;
    analysis.setSettings(settings);
    // A refusal in text goes to standard error as one line naming the spectrum, with status 2. In
    // JSON it is printed on standard output and counts as done, with status 0.
    if (const std::optional<std::string> why = analysis.refusal()) {
        if (!o.json) {
            std::cerr << aboutFile(o.spectrum.string(), *why) << "\n";
            return kBadInputStatus;
        }
        writeRefusal(*why);
        return 0;
    }
    // Only one of the two runs is made, and its return value is discarded because the report and
    // the findings are read from the session afterwards.
    o.unattended ? static_cast<void>(analysis.analyseUnattended()) : static_cast<void>(analysis.analyse());
    o.json ? writeJson(analysis, o.unattended) : writeText(analysis, o.unattended);
    return 0;
}

}  // namespace

int libraryCommand(const std::vector<std::string>& args) {
    return reportingBadInput("library", [&args] {
        const LibraryOptions o = parseOptions(args);
        OfflineApplication offline;
        Application& app = offline.app();
        // Files load in a fixed order: spectrum, library, the optional background, then shape. The
        // first step that fails ends the command with status 2, and the later files are not read.
        if (!offline.step(o.spectrum, [&] { return offline.load(o.spectrum); })) return kBadInputStatus;
        if (!offline.step(o.library, [&] { return app.librarySession().loadAtStart(app.workstation(), o.library); })) {
            return kBadInputStatus;
        }
        // Without --background this step is skipped.
        if (o.background && !offline.step(*o.background, [&] { return offline.loadBackground(*o.background); })) {
            return kBadInputStatus;
        }
        if (!offline.step(o.shape, [&] { return loadShape(app, o.shape); })) return kBadInputStatus;
        return analyse(app.libraryAnalysis(), o);
    });
}

}  // namespace mca::analyze

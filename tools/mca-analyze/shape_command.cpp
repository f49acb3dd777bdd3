// mca-analyze shape: read a .ush, apply it and print its models.
#include "shape_command.h"

#include "command_failure.h"
#include "json_writer.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "shape/shape_equations.h"
#include "shape/shape_file.h"

#include <iostream>
#include <optional>

namespace mca::analyze {

namespace {

// `file` is the .ush to read. `channels` holds the --at values in the order given, and across
// repeated --at flags.
struct ShapeOptions {
    std::string file;
    std::vector<double> channels;
    bool json = false;
};

// --at takes every following argument up to the next one that starts with "--". A single-dash
// value such as "-5" is parsed as a channel. Any other argument goes to takeFileArgument as the
// table file.
ShapeOptions parseOptions(const std::vector<std::string>& args) {
    ShapeOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--at") {
            // One or more channels follow.
            bool any = false;
            while (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                const auto c = parseFloat(args[++i]);
                // Stops at the first value that is not a number; the later ones are never looked
                // at.
                if (!c) throw BadInput("--at needs channels, not '" + args[i] + "'");
                o.channels.push_back(*c);
                any = true;
            }
            if (!any) throw BadInput("--at needs a channel");
        } else {
            takeFileArgument(o.file, a, "table");
        }
    }
    if (o.file.empty()) throw BadInput("no shape calibration file given");
    return o;
}

// Turns both the file's read errors and its format errors into BadInput, so reportingBadInput
// prints them. ApplyShapeCalibration then runs on the loaded table before `valid` and `models` are
// read.
ShapeCalibration load(const std::string& file) {
    ShapeCalibration cal;
    try {
        cal.table = loadShapeCalibrationFile(file);
    } catch (const FileError& e) {
        throw BadInput(e.what());
    } catch (const ShapeFileError& e) {
        throw BadInput(e.what());
    }
    ApplyShapeCalibration(cal);
    return cal;
}

// Prints {"valid": bool, "equations": {...}, "at": [...]}. The five equation keys come in a fixed
// order. Each --at channel gets one object with channel, fwhm, sigma and efficiency. Without --at,
// "at" is an empty array.
void writeJson(const ShapeCalibration& cal, const ShapeOptions& o) {
    JsonWriter j;
    j.beginObject();
    j.key("valid");
    j.boolean(cal.valid);
    j.key("equations");
    j.beginObject();
    const std::pair<const char*, std::string> equations[] = {
        {"fwhm_linear", linearFwhmEquation(cal.models)},
        {"fwhm_quadratic", quadraticFwhmEquation(cal.models)},
        {"fwhm_by_energy", energyFwhmEquation(cal.models)},
        {"efficiency_quadratic", quadraticEfficiencyEquation(cal.models)},
        {"efficiency_power_law", powerLawEfficiencyEquation(cal.models)}};
    // fwhm_by_energy is written here even when its text is empty, while writeText leaves that line
    // out.
    for (const auto& [name, text] : equations) {
        j.key(name);
        j.string(text);
    }
    j.endObject();
    j.key("at");
    j.beginArray();
    for (double x : o.channels) {
        j.beginObject();
        const std::pair<const char*, double> numbers[] = {{"channel", x},
                                                          {"fwhm", FwhmAtChannel(cal, x)},
                                                          {"sigma", SigmaAtChannel(cal, x)},
                                                          {"efficiency", EfficiencyAtChannel(cal, x)}};
        for (const auto& [name, value] : numbers) {
            j.key(name);
            j.number(value);
        }
        j.endObject();
    }
    j.endArray();
    j.endObject();
    std::cout << j.text() << "\n";
}

// Channel values and the three results are printed to six significant digits, one line per --at
// channel, after the equations.
void writeText(const ShapeCalibration& cal, const ShapeOptions& o) {
    std::cout << (cal.valid ? "The shape calibration is valid.\n" : "The shape calibration is not valid.\n")
              << "FWHM (channels), linear model:       " << linearFwhmEquation(cal.models) << "\n"
              << "FWHM (channels), quadratic model:    " << quadraticFwhmEquation(cal.models) << "\n";
    const std::string byEnergy = energyFwhmEquation(cal.models);
    // The keV equation is printed only when energyFwhmEquation gives text.
    if (!byEnergy.empty()) std::cout << "FWHM (keV), fitted against energy:   " << byEnergy << "\n";
    std::cout << "Efficiency, quadratic model:         " << quadraticEfficiencyEquation(cal.models) << "\n"
              << "Efficiency, power law:               " << powerLawEfficiencyEquation(cal.models) << "\n";
    for (double x : o.channels) {
        std::cout << "Channel " << formatGeneral(x, 6) << ": FWHM = " << formatGeneral(FwhmAtChannel(cal, x), 6)
                  << " channels, sigma = " << formatGeneral(SigmaAtChannel(cal, x), 6)
                  << " channels, efficiency = " << formatGeneral(EfficiencyAtChannel(cal, x), 6) << "\n";
    }
}

}  // namespace

// Always returns 0 once output is written. Errors from parsing or loading are thrown as BadInput
// and handled by reportingBadInput. The output is JSON with --json and text otherwise.
int shapeCommand(const std::vector<std::string>& args) {
    return reportingBadInput("shape", [&args] {
        const ShapeOptions o = parseOptions(args);
        const ShapeCalibration cal = load(o.file);
        o.json ? writeJson(cal, o) : writeText(cal, o);
        return 0;
    });
}

}  // namespace mca::analyze

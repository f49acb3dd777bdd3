// The resolution and shape calibration commands, each a thin call into its session.
#include "app/shape_commands.h"

#include "app/application.h"
#include "app/front_end.h"
#include "core/commands.h"
#include "core/number_text.h"

#include <string>

namespace mca {

namespace {

// Registers the resolution, advanced shape window and shape source commands in that order, parsing
// each command's words before calling the resolution or shape session. Numbers, width steps,
// report options, slots, dates and units are checked here and throw CommandArgumentError when they
// do not parse. Names, lines and comments are rejoined from the remaining words. Many commands are
// gated on a session predicate: the resolution edits on controlsEnabled, the picture copies on
// canCopyPicture, the shape edits on shown. The two calibrate commands ask for a window only when
// the session's open returns true.
constexpr int kLastChannel = 4095;

double numberArgument(const CommandArgs& a, std::size_t index) {
    // A missing word, or one that parseFloat rejects, gives nullopt and throws.
    const auto v = index < a.size() ? parseFloat(a[index]) : std::nullopt;
    if (!v) throw CommandArgumentError("The command needs a number.");
    return *v;
}

// The words from `from` on, joined by single spaces (names, lines, dates and comments are text).
std::string textFrom(const CommandArgs& a, std::size_t from) {
    std::string text;
    // The separator depends on the index, so with from 1 the words {"2", "Cs-137", "source"} give
    // "Cs-137 source".
    for (std::size_t i = from; i < a.size(); ++i) text += (i > from ? " " : "") + a[i];
    return text;
}

WidthStep widthStepArgument(const CommandArgs& a) {
    const std::string word = a.empty() ? std::string() : a[0];
    // Matching is on exact text, so "+0.1" and "0.1" are accepted but "0.10" is not.
    if (word == "-0.1") return WidthStep::NarrowerLarge;
    if (word == "-0.01") return WidthStep::NarrowerSmall;
    if (word == "0.01" || word == "+0.01") return WidthStep::WiderSmall;
    if (word == "0.1" || word == "+0.1") return WidthStep::WiderLarge;
    throw CommandArgumentError("The peak width steps by -0.1, -0.01, 0.01 or 0.1.");
}

// The returned pointer aims into `o`, so it is used only while that copy lives.
bool* optionOf(ResolutionReportOptions& o, const std::string& name) {
    if (name == "net") return &o.showNet;
    if (name == "serial") return &o.serial;
    if (name == "hardware") return &o.hardware;
    if (name == "sums") return &o.sums;
    if (name == "detector") return &o.detector;
    if (name == "comment") return &o.comment;
    throw CommandArgumentError("Expected net, serial, hardware, sums, detector or comment.");
}

void registerResolutionCommands(Commands& commands, ResolutionSession& resolution, FrontEnd& frontEnd) {
    const auto measured = [&resolution] { return resolution.controlsEnabled(); };
    commands.add("ShapeCalibrate", [&resolution, &frontEnd] {
        // The window is asked for only when resolution.open() returns true.
        if (resolution.open()) frontEnd.showWindow("ShapeCalibrate");
    });
    commands.add("HideResolution", [&resolution] { resolution.hide(); });
    commands.addWithArgs("MeasureResolution", [&resolution](const CommandArgs& a) {
        // The channel must lie in 0 to 4095.
        resolution.measure(integerArgument(a, 0, 0, kLastChannel));
    });
    commands.addWithArgs("ResolutionDoubleClick", [&resolution](const CommandArgs& a) {
        // Only the exact word kev marks an energy; anything else leaves the number as a channel.
        resolution.doubleClicked(numberArgument(a, 0), a.size() > 1 && a[1] == "kev");
    });
    commands.addWithArgs(
        "ResolutionWidth", [&resolution](const CommandArgs& a) { resolution.stepWidth(widthStepArgument(a)); }, measured);
    commands.addWithArgs(
        "SetPeakWidthMultiplier", [&resolution](const CommandArgs& a) { resolution.setFwhmToPeak(numberArgument(a, 0)); },
        measured);
    commands.addWithArgs(
        "SetSqrtMultiplier",
        [&resolution](const CommandArgs& a) {
            // setSqrtToFwhmText gets the first word as text, and a false return becomes the same
            // error as a missing word.
            if (a.empty() || !resolution.setSqrtToFwhmText(a[0])) throw CommandArgumentError("The command needs a number.");
        },
        measured);
    commands.addWithArgs(
        "ResolutionOption",
        [&resolution](const CommandArgs& a) {
            // The current options are copied and written back whole, so one flag changes and the
            // others stay.
            ResolutionReportOptions o = resolution.options();
            // optionOf runs first, so an empty argument list throws before a.begin() + 1 is
            // formed.
            bool* option = optionOf(o, a.empty() ? std::string() : a[0]);
            *option = onOffArgument(CommandArgs(a.begin() + 1, a.end()));
            resolution.setOptions(o);
        },
        measured);
    commands.addWithArgs(
        "ResolutionComment",
        [&resolution](const CommandArgs& a) {
            ResolutionReportOptions o = resolution.options();
            // All words, from index 0, become the comment text; no words clear it.
            o.commentText = textFrom(a, 0);
            resolution.setOptions(o);
        },
        measured);
    commands.add("ResolutionShapeCal", [&resolution] { resolution.shapeCal(); }, measured);
    commands.add("CopyResolutionText", [&resolution] { resolution.copyText(); }, measured);
    const auto pictures = [&resolution] { return resolution.canCopyPicture(); };
    commands.add("CopyResolutionReport", [&resolution] { resolution.copyPicture(false); }, pictures);
    commands.add("CopyResolutionSpectrum", [&resolution] { resolution.copyPicture(true); }, pictures);
}

int slotArgument(const CommandArgs& a) { return integerArgument(a, 0, 1, kShapeSlotCount); }

void registerSourceCommands(Commands& commands, ShapeSession& shape) {
    const auto shown = [&shape] { return shape.shown(); };
    commands.addWithArgs(
        "ShapeNuclide", [&shape](const CommandArgs& a) { shape.setNuclide(slotArgument(a), textFrom(a, 1)); }, shown);
    commands.addWithArgs(
        "ShapeLine", [&shape](const CommandArgs& a) { shape.setLine(slotArgument(a), textFrom(a, 1)); }, shown);
    commands.addWithArgs(
        "ShapeActivity", [&shape](const CommandArgs& a) { shape.setCertifiedActivity(slotArgument(a), textFrom(a, 1)); },
        shown);
    commands.addWithArgs(
        "ShapeDecay",
        [&shape](const CommandArgs& a) {
            const int slot = slotArgument(a);
            // The slot is the first word and on or off the second.
            shape.setDecayCorrection(slot, onOffArgument(CommandArgs(a.begin() + 1, a.end())));
        },
        shown);
    commands.addWithArgs(
        "ShapeCertificateDate",
        [&shape](const CommandArgs& a) {
            const int slot = slotArgument(a);
            const std::string text = textFrom(a, 1);
            // The text is parsed and then reformatted by formatDateTimeText before it reaches the
            // session; text that does not parse throws.
            const auto date = parseDateTimeText(text);
            if (!date) throw CommandArgumentError("The command needs a date and time (yyyy-mm-dd hh:nn:ss).");
            shape.setCertificateDate(slot, formatDateTimeText(*date));
        },
        shown);
    commands.addWithArgs(
        "ShapeAppliedActivity",
        [&shape](const CommandArgs& a) { shape.setAppliedActivity(slotArgument(a), textFrom(a, 1)); }, shown);
    commands.addWithArgs(
        "ShapeUnits",
        [&shape](const CommandArgs& a) {
            // A false return from setUnits becomes the unit list error.
            if (!shape.setUnits(textFrom(a, 0))) throw CommandArgumentError("Expected dpm, pCi, µCi, mCi, Bq, kBq, MBq or GBq.");
        },
        shown);
}

void registerShapeWindowCommands(Commands& commands, Application& app, FrontEnd& frontEnd) {
    ShapeSession& shape = app.shape();
    const auto shown = [&shape] { return shape.shown(); };
    commands.add("AdvancedShapeCalibrate", [&shape, &frontEnd] {
        if (shape.open()) frontEnd.showWindow("AdvancedShapeCalibrate");
    });
    commands.addWithArgs("ShapeSlot", [&shape](const CommandArgs& a) { shape.selectSlot(slotArgument(a)); }, shown);
    // The double-clicked position, a channel or (with "kev") an energy, as the channel under it.
    commands.addWithArgs(
        "ShapeCapture",
        [&shape, &app](const CommandArgs& a) {
            double channel = numberArgument(a, 0);
            if (a.size() > 1 && a[1] == "kev") {
                // An energy is turned into a channel through the application's energy calibration
                // and channel count before rounding.
                channel = KeVToChannel(app.energyCalibration(), channel, app.workstation().state.channelCount);
            }
            shape.capture(static_cast<double>(roundHalfEven(channel)));
        },
        shown);
    commands.add("ShapeCal", [&shape] { shape.shapeCal(); }, shown);
    commands.add("ShapeClearAll", [&shape] { shape.clearAll(); }, shown);
    commands.add("ShapeClearSelected", [&shape] { shape.clearSelected(); }, shown);
    commands.add("ShapeCancel", [&shape] { shape.cancel(); }, shown);
    commands.add("ShapeClose", [&shape] { shape.close(); }, shown);
    commands.add("ShapeReport", [&shape, &frontEnd] {
        if (shape.storedReport()) frontEnd.showWindow("ShapeReport");
    });
    commands.addWithArgs("ShapeWidthModel", [&shape](const CommandArgs& a) {
        const std::string word = a.empty() ? std::string() : a[0];
        // Any word but channel or energy, including none, throws before the model changes.
        if (word != "channel" && word != "energy") throw CommandArgumentError("Expected channel or energy.");
        shape.setWidthModel(word == "energy" ? ShapeWidthModel::Energy : ShapeWidthModel::Channel);
    });
}

}  // namespace

// All three groups register into app.commands(), receiving the resolution session, the whole
// application or the shape session as each needs.
void registerShapeCommands(Application& app, FrontEnd& frontEnd) {
    registerResolutionCommands(app.commands(), app.resolution(), frontEnd);
    registerShapeWindowCommands(app.commands(), app, frontEnd);
    registerSourceCommands(app.commands(), app.shape());
}

}  // namespace mca

// mca-console: the workstation at a terminal. It runs the real start and close sequences, the
// acquisition engine and the serial ports over the headless core, shows what the main window
// would show, and takes commands. It is how the workstation runs before (and beside) the window
// program.
#include "console_front_end.h"
#include "console_loop.h"
#include "console_operator.h"
#include "console_view.h"
#include "line_input.h"
#include "posix_desktop.h"

#include "app/application.h"
#include "core/help_commands.h"
#include "core/number_text.h"
#include "core/system_clock.h"
#include "device/link/termios_port_provider.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

using namespace mca;

constexpr int kPromptSliceMs = 50;

void printHelp(std::ostream& out) {
    out << "Commands: hv <volts>, start, stop, clear, restart, status, spectrum [n], save, load [n], detector,\n"
           "          preset <seconds>|off, counts <n>|off, version, about, manual, close (or quit), help\n";
}

// The terminal's words for the application's commands.
struct ConsoleCommand {
    const char* word;
    const char* command;
};
constexpr ConsoleCommand kCommands[] = {
    {"hv", "SetHighVoltage"},    {"start", "Start"},         {"stop", "Stop"},
    {"clear", "Clear"},          {"restart", "ClearAndRestart"}, {"save", "SaveSpectrumAs"},
    {"detector", "SelectDetector"}, {"version", "VersionInformation"}, {"about", "About"},
    {"manual", "Help"},          {"load", "LoadSpectrum"},
};

CommandArgs restOf(std::istringstream& args) {
    CommandArgs rest;
    for (std::string word; args >> word;) rest.push_back(word);
    return rest;
}

// "preset 30" sets and arms the preset, "preset off" disarms it.
void setPreset(Commands& commands, const char* command, CommandArgs args) {
    if (commands.run(command, args) == CommandOutcome::Done && !args.empty() && args[0] != "off") {
        commands.run(command, {"on"});
    }
}

// Runs one command; false when the workstation has closed.
bool runCommand(const std::string& line, Application& app) {
    Workstation& w = app.workstation();
    std::istringstream args(line);
    std::string word;
    args >> word;
    for (const ConsoleCommand& c : kCommands) {
        if (word != c.word) continue;
        Commands& commands = app.commands();
        const CommandOutcome outcome = commands.run(c.command, restOf(args));
        // A refusal the window shows by greying the item out needs words at a terminal.
        if (outcome == CommandOutcome::Refused && !commands.explainsRefusal(c.command)) {
            std::cout << "'" << word << "' is not available now.\n";
        }
        if (word == "manual") std::cout << "Opening " << helpFile(w).string() << "\n";
        return true;
    }
    if (word == "status") console::printStatus(w, std::cout);
    else if (word == "spectrum") {
        int n = 1;
        args >> n;
        console::printSpectrum(w, std::clamp(n, 1, kInstrumentCount), std::cout);
    } else if (word == "preset") setPreset(app.commands(), "PresetRealTime", restOf(args));
    else if (word == "counts") setPreset(app.commands(), "PresetCounts", restOf(args));
    else if (word == "close" || word == "quit") return !app.close();
    else if (!word.empty()) printHelp(std::cout);
    return true;
}

// Reads commands while the timers run; returns when the workstation has closed.
void commandLoop(Application& app, console::LineInput& input, console::ConsoleLoop& loop) {
    printHelp(std::cout);
    std::cout << "mca> " << std::flush;
    for (;;) {
        loop.runDueTimers();
        const auto line = input.readLine(kPromptSliceMs);
        if (line) {
            if (!runCommand(*line, app)) return;
            std::cout << "mca> " << std::flush;
        } else if (input.atEnd()) {
            std::cout << "\n";
            if (app.close()) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SystemClock clock;
    console::ConsoleLoop loop(clock);
    console::LineInput input;
    console::ConsoleOperator op(input, std::cout);
    console::PosixDesktop desktop(std::cout);
    TermiosPortProvider ports{PortTable{}};
    console::ConsoleFrontEnd frontEnd(op, std::cout);
    Application app(Platform{clock, loop, loop, op, desktop, ports}, std::string(builtApplicationTitle()),
                    applicationFolder(), frontEnd);
    Workstation& w = app.workstation();
    frontEnd.setWorkstation(&w);
    ports.setTable(PortTable::fromSettingsFile(w.folders.settingsFile));

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool running = app.start(arguments);
    for (const std::string& text : w.screen.splashHistory) std::cout << "  " << text << "\n";
    if (!running) return 1;
    console::printStatus(w, std::cout);
    commandLoop(app, input, loop);
    std::cout << "Settings written to " << w.folders.settingsFile.string() << "\n";
    return 0;
}

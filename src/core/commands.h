// The command layer: everything the operator can trigger is a command with a stable name, an
// enabled state, the message that refuses it, and its action. Menus, the tool bar, the terminal
// front, scripts and external commands all run commands by name through here, so a refusal or an
// error reads the same whichever way the command came.
#pragma once

#include "core/moment.h"

#include <functional>
#include <stdexcept>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

class Operator;

using CommandArgs = std::vector<std::string>;

struct Command {
    std::string name;                           // stable: "Start", "LoadSpectrum", "Smoothing"
    std::function<bool()> enabled;              // empty: always enabled
    std::function<std::string()> refusal;       // shown when run while disabled; empty: refused quietly
    std::function<void(const CommandArgs&)> action;
};

enum class CommandOutcome { Done, Refused, Failed, Unknown };

class Commands {
public:
    explicit Commands(Operator& op) : m_op(op) {}
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // Adds a command; a second command of the same name is a wiring fault (WiringError).
    void add(Command command);
    // A command without arguments.
    void add(std::string name, std::function<void()> action, std::function<bool()> enabled = {},
             std::function<std::string()> refusal = {});
    // A command that takes arguments.
    void addWithArgs(std::string name, std::function<void(const CommandArgs&)> action,
                     std::function<bool()> enabled = {});

    bool contains(std::string_view name) const;
    // False for an unknown name.
    bool enabled(std::string_view name) const;
    // True when the command, refused now, would tell the operator why (so a menu keeps offering
    // it); a refusal that has no words in the present state greys the item out.
    bool explainsRefusal(std::string_view name) const;
    std::vector<std::string> names() const;

    // Runs the command: refused (with its message) while disabled; an exception it throws is shown
    // to the operator as an error and reported as Failed. Unknown names are a caller's fault and
    // are shown too.
    CommandOutcome run(std::string_view name, const CommandArgs& args = {});

private:
    Operator& m_op;
    std::map<std::string, Command, std::less<>> m_commands;
};

// The argument at `index` as a whole number within [low, high]; throws CommandArgumentError.
int integerArgument(const CommandArgs& args, std::size_t index, int low, int high);
// The first argument as "on" (true) or "off" (false); throws CommandArgumentError.
bool onOffArgument(const CommandArgs& args);

class CommandArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace mca

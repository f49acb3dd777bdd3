// The command layer's bookkeeping and the one place a command's refusal or failure is shown.
#include "core/commands.h"

#include "core/number_text.h"
#include "core/operator.h"

#include <exception>

namespace mca {

// The name is copied first because the command is moved into the map in the same statement, and
// the error message still needs it. On a duplicate name, emplace keeps the first command and this
// throws WiringError.
void Commands::add(Command command) {
    const std::string name = command.name;
    if (!m_commands.emplace(name, std::move(command)).second) throw WiringError("command " + name + " added twice");
}

// Wraps the argument-less action so every stored command has the same action type; any arguments a
// caller passes are ignored.
void Commands::add(std::string name, std::function<void()> action, std::function<bool()> enabled,
                   std::function<std::string()> refusal) {
    Command c{std::move(name), std::move(enabled), std::move(refusal), {}};
    c.action = [action = std::move(action)](const CommandArgs&) { action(); };
    add(std::move(c));
}

// No refusal function is given, so a disabled command added here is refused without a message.
void Commands::addWithArgs(std::string name, std::function<void(const CommandArgs&)> action,
                           std::function<bool()> enabled) {
    add(Command{std::move(name), std::move(enabled), {}, std::move(action)});
}

bool Commands::contains(std::string_view name) const { return m_commands.find(name) != m_commands.end(); }

// A command with no enabled function counts as enabled.
bool Commands::enabled(std::string_view name) const {
    const auto it = m_commands.find(name);
    return it != m_commands.end() && (!it->second.enabled || it->second.enabled());
}

// The refusal function is called now, so the answer follows the present state: an empty text
// counts as no explanation.
bool Commands::explainsRefusal(std::string_view name) const {
    const auto it = m_commands.find(name);
    return it != m_commands.end() && it->second.refusal && !it->second.refusal().empty();
}

std::vector<std::string> Commands::names() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : m_commands) names.push_back(name);
    return names;
}

CommandOutcome Commands::run(std::string_view name, const CommandArgs& args) {
    const auto it = m_commands.find(name);
    if (it == m_commands.end()) {
        m_op.message("Unknown command: " + std::string(name), {}, MessageKind::Error);
        return CommandOutcome::Unknown;
    }
    const Command& command = it->second;
    // Refused commands never run their action; the operator sees a message only when the refusal
    // function gives non-empty text.
    if (command.enabled && !command.enabled()) {
        if (command.refusal) {
            const std::string text = command.refusal();
            if (!text.empty()) m_op.message(text);
        }
        return CommandOutcome::Refused;
    }
    try {
        command.action(args);
    } catch (const WiringError&) {
        throw;
    } catch (const std::exception& e) {
        m_op.message(e.what(), {}, MessageKind::Error);
        return CommandOutcome::Failed;
    }
    return CommandOutcome::Done;
}

bool onOffArgument(const CommandArgs& args) {
    // The match is exact: "On" or "ON" throws.
    if (args.empty() || (args[0] != "on" && args[0] != "off")) throw CommandArgumentError("The command needs on or off.");
    return args[0] == "on";
}

int integerArgument(const CommandArgs& args, std::size_t index, int low, int high) {
    // A missing argument and unparsable text both give nullopt and fail like an out-of-range
    // value. Since parseInteger also reads hex, "$10" counts as 16, so integerArgument({"$10"}, 0,
    // 1, 20) returns 16.
    const auto value = index < args.size() ? parseInteger(args[index]) : std::nullopt;
    if (!value || *value < low || *value > high) {
        throw CommandArgumentError("The command needs a whole number from " + std::to_string(low) + " to " +
                                   std::to_string(high) + ".");
    }
    return static_cast<int>(*value);
}

}  // namespace mca

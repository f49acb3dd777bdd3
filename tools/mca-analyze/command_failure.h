// What the subcommands that refuse bad input share: input they cannot use ends them with one line
// on standard error and exit status 2.
#pragma once

#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

namespace mca::analyze {

inline constexpr int kBadInputStatus = 2;

class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line told about a file: the text as it is when it names the file already.
inline std::string aboutFile(const std::string& file, const std::string& text) {
    return text.find(file) != std::string::npos ? text : file + ": " + text;
}

// An argument that is none of the command's options: its one file (a spectrum, a table). An
// unknown option or a second file is bad input.
inline void takeFileArgument(std::string& file, const std::string& argument, const char* kind) {
    if (argument.starts_with("-")) throw BadInput("unknown option '" + argument + "'");
    if (!file.empty()) throw BadInput(std::string("one ") + kind + " only: '" + file + "' and '" + argument + "'");
    file = argument;
}

// Runs a subcommand; BadInput it throws is told as "mca-analyze NAME: reason" with status 2.
inline int reportingBadInput(const char* name, const std::function<int()>& run) {
    try {
        return run();
    } catch (const BadInput& e) {
        std::cerr << "mca-analyze " << name << ": " << e.what() << "\n";
        return kBadInputStatus;
    }
}

}  // namespace mca::analyze

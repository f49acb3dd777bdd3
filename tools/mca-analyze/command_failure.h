// What the shape and resolution subcommands share: input they cannot use ends them with one line
// on standard error and exit status 2.
#pragma once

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

}  // namespace mca::analyze

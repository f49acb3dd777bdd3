// mca-analyze shape: what a shape calibration table holds: whether it is valid, its models'
// equations, and its width, sigma and efficiency at chosen channels.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `shape` with its arguments (everything after the word "shape"):
//   FILE.ush [--at CHANNEL ...] [--json]
// Returns the exit status: 0 done, 2 for a file or an argument it cannot use.
int shapeCommand(const std::vector<std::string>& args);

inline constexpr const char* kShapeUsage = "       mca-analyze shape FILE.ush [--at CHANNEL ...] [--json]\n";

}  // namespace mca::analyze

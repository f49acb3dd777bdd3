// The converter's command line and what each form does:
//   specport FILE            writes FILE.usf, converted from FILE (its format found by content)
//   specport --sum FILE      the same, summing the gamma spectra whose calibrations agree
//   specport --list FILE     prints what FILE holds, writes nothing
//   specport --to-n42 FILE.usf OUT.n42   writes our spectrum file as an N42-2011 document
// Exit status 0 on success; 1 when the file cannot be read or converted, or the result cannot be
// written; 2 for a command line we do not understand. A failure prints one line on stderr and
// writes no file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mca::specport {

inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mca::specport

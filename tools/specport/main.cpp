// specport: converts another program's spectrum file (N42 2006 or 2011, .spe, .chn, two-column
// CSV) into our spectrum file beside it, or one of our spectrum files into an N42-2011 document.
// The work is in specport_run.cpp; this is the process's door.
#include "specport_run.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return mca::specport::run(args, std::cout, std::cerr);
}

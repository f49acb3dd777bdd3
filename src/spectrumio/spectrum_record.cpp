// The questions every user of a spectrum record asks about its counts.
#include "spectrumio/spectrum_record.h"

namespace mca {

bool countsComplete(const SpectrumRecord& record, int channels) { return record.countsRead >= channels; }

std::string partialCountsMessage(const SpectrumRecord& record, int channels) {
    const CountsEnd& end = record.countsEnd;
    if (!end.endOfFile) {
        return "line " + std::to_string(end.line) + ": '" + end.text + "' is not a valid floating point value";
    }
    return "line " + std::to_string(end.line - 1) + ": the file ends before channel " +
           std::to_string(record.countsRead) + " of " + std::to_string(channels);
}

}  // namespace mca

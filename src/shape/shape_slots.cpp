// Slot compaction of the shape table.
#include "shape/shape_slots.h"

namespace mca {

void compactSlots(ShapeTable& table) {
    // Slot 0 is never read or moved; next is where the following captured slot lands, so captured
    // slots 2 and 5 end in 1 and 2.
    std::size_t next = 1;
    for (std::size_t s = 1; s < table.size(); ++s) {
        if (table[s][shape_field::kChannel].empty()) continue;
        if (s != next) table[next] = std::move(table[s]);
        ++next;
    }
    // Rows left behind by the moves are blanked here.
    for (; next < table.size(); ++next) table[next].fill(std::string());
}

int capturedSlotCount(const ShapeTable& table) {
    int n = 0;
    for (std::size_t s = 1; s < table.size(); ++s) n += table[s][shape_field::kChannel].empty() ? 0 : 1;
    return n;
}

}  // namespace mca

// The library session's switches and what they show.
#include "library/library_session.h"

#include "library/load_library.h"

#include <algorithm>

namespace mca {

// The default provider returns an empty optional, so efficiencyAvailable stays false until
// setEfficiencyProvider installs a real one.
LibrarySession::LibrarySession(NuclideLibrary& library)
    : m_library(library), m_efficiency([] { return std::optional<EfficiencyAt>(); }) {}

// Only a successful load fires changed; a failed or cancelled load passes false through without
// firing.
bool LibrarySession::loaded(bool ok) {
    if (ok) changed();
    return ok;
}

bool LibrarySession::load(Workstation& w, bool prompt) { return loaded(LoadLibrary(w, m_library, prompt)); }

bool LibrarySession::loadAtStart(Workstation& w, const std::filesystem::path& file) {
    return loaded(loadLibraryFile(w, m_library, file));
}

bool LibrarySession::selectNuclide(std::string_view name) {
    // A name the library rejects returns false before changed, so observers see nothing.
    if (!m_library.selectNuclide(name)) return false;
    changed();
    return true;
}

void LibrarySession::showLines(bool on) {
    m_linesShown = on;
    changed();
}

// The provider is called on each query, so its answer can change between calls.
bool LibrarySession::efficiencyAvailable() const { return m_efficiency().has_value(); }

IsotopeLineHeight LibrarySession::lineHeight() const {
    // The stored choice stays Efficiency; only the reported height falls back, so the earlier
    // choice returns once a provider offers a curve again.
    if (m_choice.height == IsotopeLineHeight::Efficiency && !efficiencyAvailable()) return IsotopeLineHeight::Yield;
    return m_choice.height;
}

bool LibrarySession::setLineHeight(IsotopeLineHeight height) {
    if (height == IsotopeLineHeight::Efficiency && !efficiencyAvailable()) return false;
    m_choice.height = height;
    changed();
    return true;
}

void LibrarySession::setMultiplier(int multiplier) {
    // Out-of-range values are clamped: for example, 0 becomes 1 and 20000 becomes 10000. changed
    // fires even when the value was already set.
    m_choice.multiplier = std::clamp(multiplier, kMinIsotopeLineMultiplier, kMaxIsotopeLineMultiplier);
    changed();
}

void LibrarySession::setLabels(bool on) {
    m_labels = on;
    changed();
}

// Installing a provider fires no changed.
void LibrarySession::setEfficiencyProvider(EfficiencyProvider provider) { m_efficiency = std::move(provider); }

NuclideDataView LibrarySession::nuclideData() const { return nuclideDataView(m_library, selectedNuclide()); }

std::vector<IsotopeLineMark> LibrarySession::overlayMarks() const {
    if (!m_linesShown) return {};
    // The provider is asked once, and the local optional keeps the curve alive while
    // isotopeLineMarks holds a pointer to it.
    const std::optional<EfficiencyAt> efficiency = m_efficiency();
    // lineHeight rather than the stored choice, so a stale Efficiency choice draws yields.
    const IsotopeLineChoice choice{lineHeight(), m_choice.multiplier};
    return isotopeLineMarks(m_library, selectedNuclide(), choice, m_labels, efficiency ? &*efficiency : nullptr);
}

}  // namespace mca

// The library as mca's operator works with it: the current library, the selected nuclide, the
// nuclide-line overlay's switches (shown, bar height, multiplier, labels) and the texts of the
// "Nuclide Data" window. The nuclide panel, the data window and the charts read it; the library
// commands change it. Every change fires `changed`.
#pragma once

#include "core/moment.h"
#include "library/isotope_lines.h"
#include "library/nuclide_data.h"
#include "library/nuclide_library.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

class Workstation;

// The caption of the panel's overlay button: "Hide" while the lines are shown.
inline constexpr std::string_view kShowLinesCaption = "Show";
inline constexpr std::string_view kHideLinesCaption = "Hide";

// The efficiency calibration of the selected detector, when one exists.
using EfficiencyProvider = std::function<std::optional<EfficiencyAt>()>;

class LibrarySession {
public:
    // `library` is the application's current library and must outlive the session.
    explicit LibrarySession(NuclideLibrary& library);

    const NuclideLibrary& library() const { return m_library; }
    // The current library's file name without its folder; empty before the first load.
    const std::string& libraryName() const { return m_library.fileName(); }
    const std::vector<std::string>& nuclides() const { return m_library.nuclideList(); }

    // "&Load Library..." (with `prompt`) and "Refresh Library"; the start step's load. A failed or
    // cancelled load leaves the current library, and everything shown of it, as it was. After a
    // load the first nuclide of the list is selected.
    bool load(Workstation& w, bool prompt);
    bool loadAtStart(Workstation& w, const std::filesystem::path& file);

    const std::string& selectedNuclide() const { return m_library.selectedNuclide(); }
    // False, changing nothing, for a name not in the list.
    bool selectNuclide(std::string_view name);

    // "Show Isotope &Lines".
    bool linesShown() const { return m_linesShown; }
    void showLines(bool on);
    std::string_view linesButtonCaption() const { return m_linesShown ? kHideLinesCaption : kShowLinesCaption; }

    // The bar-height choice. "Eff x" is offered only with an efficiency calibration; while there
    // is none the yield is used whatever was chosen before.
    bool efficiencyAvailable() const;
    IsotopeLineHeight lineHeight() const;
    // False, changing nothing, for "Eff x" without an efficiency calibration.
    bool setLineHeight(IsotopeLineHeight height);
    int multiplier() const { return m_choice.multiplier; }
    // Kept within kMinIsotopeLineMultiplier .. kMaxIsotopeLineMultiplier.
    void setMultiplier(int multiplier);
    bool labels() const { return m_labels; }
    void setLabels(bool on);

    // Until the workstation has efficiency calibrations, nothing provides one.
    void setEfficiencyProvider(EfficiencyProvider provider);

    // The "Nuclide Data" window's texts for the selected nuclide.
    NuclideDataView nuclideData() const;
    // The selected nuclide's bars; none while the overlay is off.
    std::vector<IsotopeLineMark> overlayMarks() const;

    Moment<> changed{"library session changed"};

private:
    bool loaded(bool ok);

    NuclideLibrary& m_library;
    EfficiencyProvider m_efficiency;
    IsotopeLineChoice m_choice;
    bool m_linesShown = false;
    bool m_labels = false;
};

}  // namespace mca

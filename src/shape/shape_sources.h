// The calibration sources of the shape slots: which nuclide and gamma line each captured peak
// belongs to, its certified activity and the decay since the certificate, the activity units,
// and the peak efficiencies that follow from them.
#pragma once

#include "core/date_time.h"
#include "library/nuclide_library.h"
#include "shape/shape_calibration.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

// The units list of the window, one choice for all slots.
inline constexpr std::array<std::string_view, 8> kShapeActivityUnits{"dpm", "pCi", "µCi", "mCi",
                                                                     "Bq",  "kBq", "MBq", "GBq"};
inline constexpr const char* kShapeUnitsHint =
    "Select activity units for entered activity.  Applies to ALL activities entered in the ROI set.";

// dpm per unit for a name of kShapeActivityUnits; nullopt for any other text.
std::optional<double> dpmPerShapeUnit(std::string_view unit);

// A half-life in days: "seconds" / 86400, "minutes" / 1440, "hours" / 24, "days", "years" x 365.25;
// nullopt for another unit.
std::optional<double> halfLifeInDays(double value, std::string_view unit);

// One slot's source entries as the window holds them until "Shape Cal" stores them.
struct SourceEntry {
    std::string nuclide;              // empty: the slot has no source
    std::string line;                 // "661.7 keV @ 85.1%"
    std::string certifiedActivity;    // as typed, in the chosen units
    bool decayCorrection = false;     // "Decay from Cert Date"
    std::string certificateDate;      // the fixed date-time text
    std::string appliedActivity;      // "Applied Act.", in the chosen units
    std::string halfLifeDays;         // T as shown; empty before a decay correction looked it up

    bool operator==(const SourceEntry&) const = default;
};
using SourceEntries = std::array<SourceEntry, kShapeSlotCount>;

// A gamma line as the line list shows it: energy " keV @ " yield "%", both general-4.
std::string gammaLineText(const GammaLine& line);
// The lines of a nuclide in the library, in file order.
std::vector<std::string> gammaLineTexts(const NuclideLibrary& library, std::string_view nuclide);
// The line text up to (not including) "keV"; the whole text when it holds none.
std::string lineEnergyText(const std::string& line);
// The yield as a fraction: the text after "@ " without its last character, / 100; 0 when there is
// none or it is not a number.
double lineYieldFraction(const std::string& line);

// The decay correction of one slot, run whenever its nuclide, activity, tick box or date changes:
// without the tick box the applied activity is the certified one as entered; with it, T is looked
// up in the library (shown), and a certified activity above 0 decays over the whole days between
// the certificate date and `acquisitionStart` (both rounded to the day, halves to even):
// applied = certified x 2^(-days / T). Does nothing for a slot without a nuclide; an unknown
// nuclide or an unreadable date or half-life leaves the applied activity as it was.
void correctForDecay(SourceEntry& entry, const NuclideLibrary& library, const DateTime& acquisitionStart);

// The entries of each slot read back from the table (when the window is shown).
SourceEntries sourceEntriesFrom(const ShapeTable& table);
// The units of the table (field 23 of the first slot that has one); "dpm" when none has.
std::string shapeUnitsFrom(const ShapeTable& table);

// "Shape Cal" cannot compute an efficiency: a slot's applied activity or yield is 0.
class EfficiencyDivisionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The counting times a calibration records with its sources.
struct CountingTimes {
    std::string spectrumSeconds;      // as the elapsed-time display shows it
    std::string backgroundSeconds;    // the background's counting time; empty without one
};

// Stores the entries into fields 18-26 and 47-50 of every captured slot, then computes field 35
// (net rate / applied dpm) and field 36 (field 35 / yield) for every captured slot with a source.
// A captured slot without a nuclide keeps no efficiency. Throws EfficiencyDivisionError naming the
// slot when its applied activity or yield is 0; the table is then left as it was.
void storeSourcesAndEfficiencies(ShapeTable& table, const SourceEntries& entries, const std::string& units,
                                 const CountingTimes& times);

}  // namespace mca

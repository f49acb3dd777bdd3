// The display commands: the chart settings the Display menu and the service panel change, as
// named commands of the command layer. Each changes the settings (or the screen state) by the
// display's rules; the view redraws from them afterwards.
//
//   XAxis channels|keV|MeV     (energy only with an energy calibration; otherwise nothing changes)
//   YAxis linear|log           Smoothing 1|8|16|24|36|48 (any other factor shows unsmoothed)
//   Axes on|off                Grid grid|labels
//   QuickGrow on|off           ShowRois on|off            Persist on|off
//   MainTraceStyle line|bars|pixels                       StaticTraceStyle line|bars|pixels
//   DisplayOffset <channels>   (held to the offset's range)
//   ChooseColour main|static|background|roi|selectedRoi|foundPeaks|isotopeLines|grid|labels
//                              (the operator picks the colour; cancelling changes nothing)
//   ResetColours               every chart colour back to its default
#pragma once

#include "core/commands.h"

namespace mca {

class Workstation;
struct EnergyCalibration;

// `w` and `calibration` must outlive the commands.
void registerDisplayCommands(Commands& commands, Workstation& w, const EnergyCalibration& calibration);

// After a spectrum is loaded: with a linear energy calibration, the X-axis mode the settings file
// holds ("XAxisAsEnergy", then "UsekeV" or "XAxisAsEnergyMeV"); without one nothing changes.
void restoreXAxisMode(Workstation& w, const EnergyCalibration& calibration);

}  // namespace mca

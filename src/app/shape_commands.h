// The commands of the resolution window and of the shape and efficiency calibration window.
//   Resolution ("FWHM and Shape Calibration"):
//     ShapeCalibrate, HideResolution, MeasureResolution channel, ResolutionDoubleClick x [kev],
//     ResolutionWidth -0.1|-0.01|0.01|0.1, SetPeakWidthMultiplier w, SetSqrtMultiplier m,
//     ResolutionOption net|serial|hardware|sums|detector|comment on|off, ResolutionComment text,
//     ResolutionShapeCal, CopyResolutionText, CopyResolutionReport, CopyResolutionSpectrum
//   Shape and efficiency ("Shape and Efficiency Calibration"):
//     AdvancedShapeCalibrate, ShapeSlot n, ShapeCapture channel, ShapeNuclide slot name,
//     ShapeLine slot text, ShapeActivity slot value, ShapeDecay slot on|off,
//     ShapeCertificateDate slot date-time, ShapeAppliedActivity slot value, ShapeUnits unit,
//     ShapeCal, ShapeClearAll, ShapeClearSelected, ShapeCancel, ShapeClose, ShapeReport,
//     ShapeWidthModel channel|energy
#pragma once

namespace mca {

class Application;
class FrontEnd;

void registerShapeCommands(Application& app, FrontEnd& frontEnd);

}  // namespace mca

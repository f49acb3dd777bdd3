// The headless front end: every dialog takes its preselected answer.
#include "app/front_end.h"

#include "calibration/detector_add_dialog.h"

namespace mca {

SelectDialogEnd HeadlessFrontEnd::runDetectorSelect(DetectorSelectDialog& dialog) {
    if (dialog.useEnabled()) dialog.useThisDetector();
    return dialog.close();
}

void HeadlessFrontEnd::runDetectorAdd(DetectorAddDialog& dialog) { dialog.add(); }

}  // namespace mca

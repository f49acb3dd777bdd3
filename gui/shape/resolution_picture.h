// The Resolution Report picture: the header lines, the spectrum around the measured peak with its
// region trace and its three bars, and the footer lines, at the height the core gives. The window
// shows one; the clipboard copies are drawn by a second one offscreen.
#pragma once

#include "shape/resolution_session.h"

#include <QWidget>

#include <span>
#include <string>

class QCustomPlot;
class QLabel;

namespace mca {

struct EnergyCalibration;

namespace gui {

// What the picture draws besides the core's picture: the main trace, the axis and its range.
struct PictureTrace {
    std::span<const double> counts;   // MCA 1, points 0 .. channelCount - 2 are drawn
    int channelCount = 4096;
    const EnergyCalibration* energy = nullptr;   // x as energies when set, else channels
    double xFrom = 0;                  // the spectrum view's current range
    double xTo = 4096;
};

class ResolutionPictureWidget : public QWidget {
public:
    explicit ResolutionPictureWidget(QWidget* parent = nullptr);
    void draw(const ResolutionPicture& picture, const PictureTrace& trace);
    // The picture as PNG bytes.
    std::string png();

private:
    QLabel* m_header;
    QCustomPlot* m_plot;
    QLabel* m_footer;
};

}  // namespace gui
}  // namespace mca

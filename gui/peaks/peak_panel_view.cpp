// What the peak panel draws into chart 1 (fit curves, derivative, weighted spectrum, labels) and
// the keys of its fields (peak number and the edge fields step and move).
#include "peak_panel.h"

#include "peak_chart_overlay.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "display/peak_layer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace mca::gui {

void PeakPanel::refreshOverlay() {
    m_overlay->show(peakOverlayContent(m_session, m_app.workstation().session(1).spectrum.counts, m_charts.xAxisMode(),
                                       m_app.energyCalibration(), m_overlayHidden));
}

// Keys of the edit fields: Up or Right +1, Down or Left -1, Page Up +10, Page Down -10.
std::optional<PeakMove> PeakPanel::keyMove(QObject* field, int key) const {
    struct Moves {
        QObject* field;
        PeakMove up, upUp, down, downDown;
    };
    const Moves table[] = {
        {m_centroidKeV, PeakMove::CentroidUp, PeakMove::CentroidUpUp, PeakMove::CentroidDown, PeakMove::CentroidDownDown},
        {m_leftKeV, PeakMove::LeftEdgeUp, PeakMove::LeftEdgeUpUp, PeakMove::LeftEdgeDown, PeakMove::LeftEdgeDownDown},
        {m_rightKeV, PeakMove::RightEdgeUp, PeakMove::RightEdgeUpUp, PeakMove::RightEdgeDown,
         PeakMove::RightEdgeDownDown}};
    for (const Moves& m : table) {
        if (m.field != field) continue;
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Right: return m.up;
        case Qt::Key_Down:
        case Qt::Key_Left: return m.down;
        case Qt::Key_PageUp: return m.upUp;
        case Qt::Key_PageDown: return m.downDown;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool PeakPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_peakNumber) {
        // Up and Right select the next peak, Down and Left the previous one.
        if (key == Qt::Key_Right || key == Qt::Key_Up) {
            m_session.selectNextPeak();
        } else if (key == Qt::Key_Left || key == Qt::Key_Down) {
            m_session.selectPreviousPeak();
        } else {
            return false;
        }
        refreshEditFields();
        refreshList();
        refreshCharts();
        return true;
    }
    if (const std::optional<PeakMove> move = keyMove(watched, key)) {
        movePeak(*move);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mca::gui

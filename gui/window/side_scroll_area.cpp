// The side panels' scroll area: width from the panels' needs, height scrolled.
#include "side_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace mca {

SideScrollArea::SideScrollArea(QWidget* content, int minimumWidth, QWidget* parent)
    : QScrollArea(parent), m_minimumWidth(minimumWidth) {
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->installEventFilter(this);
    fitWidth();
}

// A panel shown or hidden inside asks its layout again; the width is taken anew then.
bool SideScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) fitWidth();
    return QScrollArea::eventFilter(watched, event);
}

// The scroll bar's room is kept whether or not it shows, so the panels do not jump sideways when
// a part opens and the column starts to scroll.
void SideScrollArea::fitWidth() {
    const int needed = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    setFixedWidth(std::max(m_minimumWidth, needed));
}

}  // namespace mca

// The scroll area that holds the side panels. It is always as wide as its panels need plus room
// for the vertical scroll bar, so that a panel taller than the screen scrolls instead of its
// right-hand controls being covered; the width follows the panels as they show and hide parts.
#pragma once

#include <QScrollArea>

namespace mca {

class SideScrollArea : public QScrollArea {
public:
    SideScrollArea(QWidget* content, int minimumWidth, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWidth();

    int m_minimumWidth;
};

}  // namespace mca

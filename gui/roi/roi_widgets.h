// Small helpers the ROI panels share: named widgets, fields rewritten only when their text
// changes, and the list of activity units.
#pragma once

#include "panels/panel_support.h"   // qs

#include "analysis/activity_units.h"

#include <QComboBox>
#include <QLineEdit>

namespace mca::gui {

template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Rewriting a field only when its text differs keeps the cursor where the operator left it.
inline void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

// The activity units as the lists show them: the unit texts without the blank a report puts
// before them.
inline void addActivityUnits(QComboBox* combo) {
    for (const ActivityUnit& unit : kActivityUnits) combo->addItem(qs(unit.text.substr(1)));
}

}  // namespace mca::gui

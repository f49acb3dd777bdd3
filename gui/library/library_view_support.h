// What the library's widgets share: core texts at the Qt edge, and the tie that refreshes a widget
// whenever the library session changes, for as long as the widget lives.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "library/library_session.h"

#include <string>
#include <string_view>

namespace mca::gui {

inline QString libraryText(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The session outlives the windows, and its moment keeps its subscribers: the widget is reached
// through a guarded pointer, so a closed window is simply skipped.
template <typename Widget>
void refreshOnChange(LibrarySession& session, Widget* widget, const char* subscriber) {
    QPointer<Widget> guarded(widget);
    session.changed.subscribe(subscriber, [guarded] {
        if (guarded) guarded->refresh();
    });
}

}  // namespace mca::gui

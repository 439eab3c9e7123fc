// The program's message box: question, warning or notice, centred on the window that shows it.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kavrin::ui {

// kind "mtConfirmation" (Yes / No), "mtWarning" or "mtInformation" (OK). The box is centred in
// `rect` (the calling window's frame). Returns "Yes" when a question is answered Yes, otherwise
// an empty string; any other kind shows nothing and returns "".
QString ShowOwnerMessage(QWidget* owner, const QString& text, const QString& caption, const QRect& rect,
                         const QString& kind);

// The same, centred on `owner`'s own frame.
QString ShowOwnerMessage(QWidget* owner, const QString& text, const QString& caption, const QString& kind);

}  // namespace kavrin::ui

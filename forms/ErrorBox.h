#pragma once

#include <QString>

class QWidget;

namespace Forms {

/// The application's error box: a modal message box captioned with the application title,
/// with the error icon and one OK button.
class ErrorBox
{
public:
    /// The text shown for @p message: a full stop is added when the last character sorts after ".".
    static QString text(const QString &message);

    /// Shows the box modally over @p owner (the active window when null) and returns when it closes.
    static void show(const QString &message, QWidget *owner = nullptr);
};

} // namespace Forms

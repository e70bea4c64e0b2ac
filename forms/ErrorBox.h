#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace Forms {

/// The application's error box: a modal message box captioned with the application title,
/// with the error icon and one OK button.
class ErrorBox
{
public:
    /// The text shown for @p message: a full stop is added when the last character sorts after ".".
    static QString text(const QString &message);

    /// Shows the box modally over @p owner (the application window when null, else the active
    /// window) and returns when it closes. While a box with the same text shows, does nothing.
    static void show(const QString &message, QWidget *owner = nullptr);

    /// The window that owns boxes shown without an owner of their own: the main window.
    static void setApplicationWindow(QWidget *window);

    /// Runs @p action and shows the box for an error it raises; the error goes no further.
    /// Everything Qt calls in our widgets that can fail goes through this: Qt's widget code is built
    /// without exception support, so an exception unwinding through it would skip its clean-ups
    /// (leaking, and leaving a combo box or an item view in a half-updated state).
    template<typename Action> static void reportErrors(Action &&action)
    {
        try {
            action();
        } catch (const std::exception &error) {
            show(QString::fromUtf8(error.what()));
        }
    }
};

} // namespace Forms

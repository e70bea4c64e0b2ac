#pragma once

#include <QString>

namespace Shell {

/// Starts a new message in the desktop's default mail client (x-scheme-handler/mailto in
/// mimeapps.list) through GIO, with a mailto: address; nothing goes through a shell.
///
/// Called from the UI thread only; launching spawns the client and does not wait for it.
class MailComposer
{
public:
    /// The mailto: address of a new message with @p body and no recipient or subject: every line
    /// of the body ends with CR LF, the last one included, and the whole is percent-encoded.
    static QString mailtoUrl(const QString &body);

    /// Starts a new message with @p body. False, with @p error set, when no mail client is
    /// registered or it could not be started.
    static bool compose(const QString &body, QString *error = nullptr);
};

} // namespace Shell

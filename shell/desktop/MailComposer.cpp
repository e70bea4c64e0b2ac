/*
 * Builds a mailto: address that carries only a message body and hands it to the desktop's
 * registered mailto handler through GIO. compose() turns the body into that address with
 * mailtoUrl() and launches the handler with it, reporting failure through the optional error
 * string.
 */
#include "MailComposer.h"

#include "GioHeaders.h"

#include <QStringList>
#include <QUrl>

namespace Shell {

QString MailComposer::mailtoUrl(const QString &body)
{
    // Line breaks are unified to LF first, so each line gets CR LF exactly once after encoding:
    // "a\r\nb" and "a\nb" both give "a%0D%0Ab%0D%0A".
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    if (text.endsWith(QLatin1Char('\n')) || text.isEmpty())
        lines.removeLast();
    QByteArray encoded;
    for (const QString &line : std::as_const(lines))
        encoded += QUrl::toPercentEncoding(line) + "%0D%0A";
    return QStringLiteral("mailto:?body=") + QString::fromLatin1(encoded);
}

bool MailComposer::compose(const QString &body, QString *error)
{
    GObjectPtr<GAppInfo> client(g_app_info_get_default_for_uri_scheme("mailto"));
    if (!client) {
        if (error)
            *error = QStringLiteral("No mail client is set up");
        return false;
    }
    const QByteArray uri = mailtoUrl(body).toLatin1();
    // A single-node list built on the stack (data, next, prev), so nothing has to be freed after
    // the launch.
    GList uris = { const_cast<char *>(uri.constData()), nullptr, nullptr };
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    GError *gerror = nullptr;
    if (!g_app_info_launch_uris(client.get(), &uris, context.get(), &gerror)) {
        if (error)
            *error = QString::fromUtf8(gerror->message);
        g_clear_error(&gerror);
        return false;
    }
    return true;
}

} // namespace Shell

/*
 * Small helpers for the special folders. They build byte sort keys, pick themed icons, start
 * applications or a file's default handler through GIO, and format sizes and dates in the user's
 * locale.
 */
#include "SpecialFolderSupport.h"

#include <QLocale>

namespace Shell::SpecialFolderSupport {

QByteArray sortKey(const QString &text, const QByteArray &tieBreak)
{
    // The key is the case-folded UTF-8 text, then a zero byte, then the tie break. "Readme" and
    // "README" fold to the same text, so the tie break orders them. The zero byte ends the text,
    // so under a byte comparison "ab" plus any tie break sorts before "abc".
    QByteArray key = text.toCaseFolded().toUtf8();
    key.append('\0');
    key.append(tieBreak);
    return key;
}

QByteArray fixedKey(int position)
{
    QByteArray key(1, '\x01');
    // Byte 1 followed by position + 1, so position 0 gives the bytes 1, 1. Positions 0 to 254 give
    // distinct nonzero second bytes in ascending order.
    key.append(char(position + 1));
    return key;
}

QIcon themed(const QString &name, const QString &fallbackName)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon::fromTheme(fallbackName);
}

bool launch(GAppInfo *info, const QByteArrayList &uris)
{
    if (!info)
        return false;
    GList *list = nullptr;
    for (const QByteArray &uri : uris)
        list = g_list_append(list, const_cast<char *>(uri.constData()));
    GError *error = nullptr;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    const bool ok
        = list ? g_app_info_launch_uris(info, list, context.get(), &error) : g_app_info_launch(info, nullptr, context.get(), &error);
    g_list_free(list);
    // The error text is dropped; the caller learns only whether the launch started.
    g_clear_error(&error);
    return ok;
}

bool openPath(const QByteArray &path)
{
    // An embedded zero byte would cut the path short in the C API, so such a path is refused
    // together with an empty one.
    if (path.isEmpty() || path.contains('\0'))
        return false;
    GError *error = nullptr;
    GPtr<char> uri(g_filename_to_uri(path.constData(), nullptr, &error));
    g_clear_error(&error);
    if (!uri)
        return false;
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    const bool ok = g_app_info_launch_default_for_uri(uri.get(), context.get(), &error);
    g_clear_error(&error);
    return ok;
}

QString formatSize(qint64 bytes)
{
    // SI units with one decimal: 1200000 bytes reads as 1.2 MB, with the locale's decimal sign.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString formatDateTime(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace Shell::SpecialFolderSupport

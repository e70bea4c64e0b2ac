#pragma once

// Interim helpers for the special folders until the shared icon, order and launch helpers exist.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QString>
#include <memory>

namespace Shell::SpecialFolderSupport {

struct GObjectDeleter
{
    void operator()(void *p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct GFreeDeleter
{
    void operator()(void *p) const { g_free(p); }
};
template<typename T> using GPtr = std::unique_ptr<T, GFreeDeleter>;

/// The key of the shell's name order for a display text, ties broken by @p tieBreak.
QByteArray sortKey(const QString &text, const QByteArray &tieBreak);
/// A key before every text key, for fixed item number @p position.
QByteArray fixedKey(int position);
/// The theme icon @p name, else the theme icon @p fallbackName.
QIcon themed(const QString &name, const QString &fallbackName);
/// Launches @p info with the URIs @p uris (may be empty); false when it could not be started.
bool launch(GAppInfo *info, const QByteArrayList &uris = {});
/// Opens the file at @p path with its default application.
bool openPath(const QByteArray &path);

/// A file size as a Linux user reads it ("1,2 MB").
QString formatSize(qint64 bytes);
/// A local date and time in the user's short format; empty for an invalid one.
QString formatDateTime(const QDateTime &time);

} // namespace Shell::SpecialFolderSupport

#pragma once

#include <QDateTime>
#include <QString>

struct statx_timestamp;

namespace Shell {

/// A file's details as the columns and the property sheet write them: owner and group names,
/// permission letters and dates. Names are looked up once per id (UI thread only).
class DetailText
{
public:
    /// The name of user @p uid; its number when the system knows no name.
    static QString userName(unsigned uid);
    /// The name of group @p gid; its number when the system knows no name.
    static QString groupName(unsigned gid);
    /// "drwxr-sr-t" for @p mode: the kind of entry, then the nine permission letters with the
    /// set-id and sticky bits in their places.
    static QString permissions(unsigned mode);
    /// The moment of @p stamp, in local time, to the millisecond.
    static QDateTime timeOf(const statx_timestamp &stamp);
    /// A date cell: @p time in local time, short format; empty when @p time is invalid.
    static QString dateCell(const QDateTime &time);
};

} // namespace Shell

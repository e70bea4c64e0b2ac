/*
 * Turns raw file details into display text. User and group ids become names through lookups cached
 * per id, mode bits become ls-style letters, and statx timestamps become local date-times. Dates
 * become short locale text. The two caches are function-level statics with no locking.
 */
#include "DetailText.h"

#include <QHash>
#include <QLocale>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace Shell {

namespace {

// Looks @p id up once with @p lookup (getpwuid_r or getgrgid_r), keeping the answer.
template<typename Entry, typename Lookup, typename NameOf>
QString cachedName(QHash<unsigned, QString> &names, unsigned id, Lookup lookup, NameOf nameOf)
{
    auto it = names.constFind(id);
    if (it != names.constEnd())
        return *it;
    // When the entry does not fit this buffer, the lookup fails and the number is used instead.
    char buffer[4096];
    Entry entry;
    Entry *result = nullptr;
    // The number is the default, and it is cached too, so an unknown id is looked up only once.
    QString name = QString::number(id);
    if (lookup(id, &entry, buffer, sizeof buffer, &result) == 0 && result)
        name = QString::fromLocal8Bit(nameOf(*result));
    names.insert(id, name);
    return name;
}

} // namespace

QString DetailText::userName(unsigned uid)
{
    static QHash<unsigned, QString> names;
    return cachedName<struct passwd>(names, uid, ::getpwuid_r, [](const struct passwd &entry) { return entry.pw_name; });
}

QString DetailText::groupName(unsigned gid)
{
    static QHash<unsigned, QString> names;
    return cachedName<struct group>(names, gid, ::getgrgid_r, [](const struct group &entry) { return entry.gr_name; });
}

QString DetailText::permissions(unsigned mode)
{
    // Ten characters: the kind letter, then owner, group and other rwx groups. A regular file
    // keeps "-" in front.
    QString text(10, QLatin1Char('-'));
    if (S_ISDIR(mode))
        text[0] = QLatin1Char('d');
    else if (S_ISLNK(mode))
        text[0] = QLatin1Char('l');
    else if (S_ISFIFO(mode))
        text[0] = QLatin1Char('p');
    else if (S_ISSOCK(mode))
        text[0] = QLatin1Char('s');
    else if (S_ISCHR(mode))
        text[0] = QLatin1Char('c');
    else if (S_ISBLK(mode))
        text[0] = QLatin1Char('b');
    const char *letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        // 0400 shifted right by bit walks from owner read down to other execute, in step with the
        // letters.
        if (mode & (0400u >> bit))
            text[bit + 1] = QLatin1Char(letters[bit]);
    }
    // A set-id or sticky bit shows in lowercase over an execute letter and in uppercase over a
    // dash.
    auto special = [&text](int position, bool set, char withExec, char withoutExec) {
        if (set)
            text[position] = QLatin1Char(text[position] == QLatin1Char('x') ? withExec : withoutExec);
    };
    // For example, mode 02744 gives "-rwxr--r--", and the set-gid bit over the group's dash at
    // position 6 turns it into "-rwxr-Sr--".
    special(3, mode & S_ISUID, 's', 'S');
    special(6, mode & S_ISGID, 's', 'S');
    special(9, mode & S_ISVTX, 't', 'T');
    return text;
}

QDateTime DetailText::timeOf(const statx_timestamp &stamp)
{
    // Nanoseconds are cut to milliseconds, not rounded: 1 s and 999900000 ns gives 1999 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000).toLocalTime();
}

QString DetailText::dateCell(const QDateTime &time)
{
    // An invalid time gives an empty cell rather than a placeholder.
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::ShortFormat) : QString();
}

} // namespace Shell

/*
 * Russian number and size texts built on one shared Russian locale. formFor picks the noun form
 * from the last one and last two digits, and count joins the locale-formatted number with that
 * noun. dataSize and folderContents are built on count.
 */
#include "QuantityText.h"

#include <QLocale>
#include <array>

namespace Shell {

namespace {
const QLocale &russian()
{
    // Function-local static: it is built on the first call and reused after that.
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}
} // namespace

QuantityText::Form QuantityText::formFor(qint64 n)
{
    const qint64 abs = n < 0 ? -n : n;
    const qint64 last = abs % 10;
    const qint64 lastTwo = abs % 100;
    // 21 gives One, but 11 gives Many through the lastTwo check; 112 ends in 2, yet its lastTwo of
    // 12 makes it Many.
    if (last == 1 && lastTwo != 11)
        return Form::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return Form::Few;
    return Form::Many;
}

QString QuantityText::count(qint64 n, const QString &one, const QString &few, const QString &many)
{
    const Form form = formFor(n);
    const QString &noun = form == Form::One ? one : form == Form::Few ? few : many;
    return russian().toString(n) + QLatin1Char(' ') + noun;
}

QString QuantityText::dataSize(qint64 bytes)
{
    // Below 1024 the size is counted in bytes. "байт" serves both One and Many ("1 байт", "5
    // байт"), and "байта" serves Few.
    if (bytes < 1024)
        return count(bytes, QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт"));
    static const std::array<QString, 5> units { QStringLiteral("КБ"), QStringLiteral("МБ"), QStringLiteral("ГБ"), QStringLiteral("ТБ"),
        QStringLiteral("ПБ") };
    double value = double(bytes) / 1024.0;
    size_t unit = 0;
    // Divides by 1024 per step and stops at ПБ, so larger sizes stay in ПБ. For 1536 bytes, value
    // is 1.5 and unit is КБ, giving "1,5 КБ".
    while (value >= 1024.0 && unit + 1 < units.size()) {
        value /= 1024.0;
        ++unit;
    }
    // One decimal below ten units ("1,5 КБ"), whole units above ("12 МБ").
    QString number = russian().toString(value, 'f', value < 10.0 ? 1 : 0);
    return number + QLatin1Char(' ') + units[unit];
}

QString QuantityText::folderContents(qint64 files, qint64 folders)
{
    return count(files, QStringLiteral("файл"), QStringLiteral("файла"), QStringLiteral("файлов")) + QStringLiteral(", ")
        + count(folders, QStringLiteral("папка"), QStringLiteral("папки"), QStringLiteral("папок"));
}

QString QuantityText::noAccessToFolder(const QString &name)
{
    return QStringLiteral("Нет доступа к папке «%1»").arg(name);
}

} // namespace Shell

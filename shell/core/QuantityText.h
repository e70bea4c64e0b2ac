#pragma once

#include <QString>

namespace Shell {

/// Counts and sizes in Russian: the noun in the form the number asks for ("1 файл", "3 файла",
/// "5 файлов") and sizes in "байт", "КБ", "МБ", "ГБ", "ТБ" (powers of 1024, decimal comma).
class QuantityText
{
public:
    enum class Form { One, Few, Many };
    /// The form of the noun after @p n: One for 1, 21, 101; Few for 2-4, 22-24; Many for 0, 5-20, 11-14, 25.
    static Form formFor(qint64 n);
    /// @p n followed by the noun in its form: count(3, "файл", "файла", "файлов") is "3 файла".
    static QString count(qint64 n, const QString &one, const QString &few, const QString &many);
    /// A size for a person to read: "5 байт", "2 байта", "1,5 КБ", "12 МБ".
    static QString dataSize(qint64 bytes);
    /// "21 файл, 3 папки".
    static QString folderContents(qint64 files, qint64 folders);
    /// What a folder that cannot be read shows for its size and contents.
    static QString noAccessToFolder(const QString &name);
};

} // namespace Shell

#pragma once

#include <QFont>
#include <QString>

namespace Views {

/// Breaks a name into the lines it takes under a large icon: at spaces where it can, inside a word
/// where a word is wider than the line, as the desktop does; a name longer than @p maxLines lines
/// ends in "…". The lines are joined with line separators, so a style drawing the text keeps them.
class NameLines
{
public:
    static QString broken(const QString &name, const QFont &font, int width, int maxLines);
};

} // namespace Views

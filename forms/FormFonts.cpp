#include "FormFonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace Forms {

void installFontSubstitutes()
{
    // NOTE: fontconfig would give DejaVu Sans for both, which is much wider than the design fonts
    // and makes labels run into what sits beside them; Liberation Sans has nearly their widths.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

QFont designFont(const QString &family, int pixelHeight)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont formFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 11);
}

QFont statusBarFont()
{
    const QFont themed = QApplication::font("QStatusBar");
    if (themed != QApplication::font())
        return themed;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace Forms

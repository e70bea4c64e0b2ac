#pragma once

#include <QFont>

namespace Forms {

/// Maps the design fonts of the forms onto fonts this system has with nearly their metrics.
/// Call right after the application object is made.
void installFontSubstitutes();

/// The forms' own font: "MS Sans Serif", 11 pixels high at 96 dpi.
QFont formFont();

/// The desktop's font for status bars: the one its platform theme names for them, else its
/// general font (not the forms' font, which the application sets as its default).
QFont statusBarFont();

/// A font of the given family and pixel height, as the forms' resources name them.
QFont designFont(const QString &family, int pixelHeight);

} // namespace Forms

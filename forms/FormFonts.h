#pragma once

#include <QFont>

namespace Forms {

/// Maps the design fonts of the forms onto fonts this system has with nearly their metrics.
/// Call right after the application object is made.
void installFontSubstitutes();

/// The forms' own font: "MS Sans Serif", 11 pixels high at 96 dpi.
QFont formFont();

/// A font of the given family and pixel height, as the forms' resources name them.
QFont designFont(const QString &family, int pixelHeight);

} // namespace Forms

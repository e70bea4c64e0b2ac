#pragma once

class QWidget;

namespace Forms {

/// Gives each entry of @p menu (a menu bar or a menu) that has no access letter the first digit or
/// Latin letter A to Z of its caption that no sibling uses yet, compared in upper case; a letter
/// marked with "&" in the caption keeps its place and is never taken by another entry. Captions
/// without such a character (Cyrillic alone, say) get none. Goes on into submenus.
void assignAccessLetters(QWidget *menu);

} // namespace Forms

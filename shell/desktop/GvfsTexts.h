#pragma once

#include <QString>

namespace Shell {

/// GVfs's own texts in Russian: what its daemons say to the user (a password prompt, a question,
/// a reason a mount failed) comes in the session's language, and so in English on a system with
/// no Russian locale. The texts GVfs 1.50 sends over a mount operation or an error are known here.
class GvfsTexts
{
public:
    /// @p text in Russian: a text known whole, or one whose every line is known (GVfs sends a title
    /// line and the text below it); any other text as it comes, whole, so nothing is lost.
    static QString russian(const QString &text);
    /// Whether russian() knows @p text.
    static bool isKnown(const QString &text);
};

} // namespace Shell

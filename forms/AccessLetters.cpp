/*
 * Gives menu entries keyboard access letters. markedLetter finds the letter a caption already
 * marks with "&", and canBeAccessLetter allows only ASCII digits and A to Z for new ones.
 * assignAccessLetters works in two passes: it first collects every letter the siblings already
 * mark, then gives each unmarked entry its first free allowed character and recurses into
 * submenus.
 */
#include "AccessLetters.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace Forms {

namespace {

// The letter after a single "&"; "&&" is a literal ampersand.
QChar markedLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Skipping the second ampersand means "&&A" marks nothing: i jumps past both, and A is
            // never read as marked.
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    // A lone "&" at the very end has no letter after it and also gives a null letter.
    return {};
}

bool canBeAccessLetter(QChar upper)
{
    const char16_t c = upper.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

} // namespace

void assignAccessLetters(QWidget *menu)
{
    const QList<QAction *> entries = menu->actions();
    // Filled in a first pass so that a later sibling's marked letter is never handed to an earlier
    // entry.
    QSet<QChar> used;
    for (const QAction *entry : entries) {
        const QChar letter = entry->isSeparator() ? QChar() : markedLetter(entry->text());
        if (!letter.isNull())
            used.insert(letter);
    }
    for (QAction *entry : entries) {
        if (entry->isSeparator())
            continue;
        const QString caption = entry->text();
        // Entries that already mark a letter keep it unchanged, but their submenus are still
        // visited.
        if (markedLetter(caption).isNull()) {
            for (qsizetype i = 0; i < caption.size(); ++i) {
                if (caption[i] == QLatin1Char('&')) { // the first half of a literal "&&"
                    ++i;
                    continue;
                }
                const QChar upper = caption[i].toUpper();
                if (canBeAccessLetter(upper) && !used.contains(upper)) {
                    used.insert(upper);
                    // Example: with E taken, "Edit" skips E and becomes "E&dit".
                    entry->setText(caption.left(i) + QLatin1Char('&') + caption.mid(i));
                    break;
                }
            }
        }
        if (QMenu *submenu = entry->menu())
            assignAccessLetters(submenu);
    }
}

} // namespace Forms

/*
 * Derives what a screen reader announces for a form from its labels. A field whose label names it
 * as buddy gets the label's text, without mnemonic markers or a final colon, as its accessible
 * name. A form whose focusable controls are all buttons gets its visible label texts, in reading
 * order, as its accessible description.
 */
#include "DialogAccessibility.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>

namespace Forms::DialogAccessibility {

void nameFieldsByTheirLabels(QWidget *form)
{
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        QWidget *field = label->buddy();
        if (!field || !field->accessibleName().isEmpty())
            continue;
        QString name = label->text().trimmed();
        // An ampersand before any other character is a mnemonic marker and goes; of a doubled one
        // only the second goes, so "Save && E&xit:" ends as "Save & Exit".
        name.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        field->setAccessibleName(name.trimmed());
    }
}

void describeByLabels(QWidget *form)
{
    QList<QLabel *> labels;
    for (QWidget *child : form->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
            if (!label->text().trimmed().isEmpty() && !label->isHidden())
                labels << label;
        } else if (child->focusPolicy() != Qt::NoFocus && !qobject_cast<QAbstractButton *>(child)) {
            // One focusable control that is not a button leaves the description untouched.
            return;
        }
    }
    if (labels.isEmpty())
        return;
    const auto place = [form](const QLabel *label) { return label->mapTo(form, QPoint(0, 0)); };
    std::stable_sort(labels.begin(), labels.end(), [&](const QLabel *a, const QLabel *b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList lines;
    int lineTop = -1;
    for (const QLabel *label : std::as_const(labels)) {
        const QString text = label->text().simplified();
        const int top = place(label).y();
        // Only labels with exactly the same top share a line: tops 20, 20 and 40 give two lines.
        if (top == lineTop && !lines.isEmpty())
            lines.last() += QLatin1Char(' ') + text;
        else
            lines << text;
        lineTop = top;
    }
    form->setAccessibleDescription(lines.join(QLatin1Char('\n')));
}

} // namespace Forms::DialogAccessibility

/*
 * Keeps child widgets at fixed distances from their parent's edges. anchor records each control's
 * design geometry in a per-parent Anchors controller, created on first use as a child of the
 * parent. That controller filters the parent's Resize events, and relayout then moves or stretches
 * each control by how far the parent's size differs from its design size. applyFromProperties
 * drives anchor from the "anchors" and "designSize" properties of a built form.
 */
#include "Anchors.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace Forms {

AnchorSet parseAnchors(const QString &text)
{
    AnchorSet set;
    // Words are split on commas and trimmed, so "akLeft, akTop" gives Left and Top; an empty
    // string gives an empty set.
    for (const QString &word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString w = word.trimmed();
        if (w == QLatin1String("akLeft"))
            set |= Anchor::Left;
        else if (w == QLatin1String("akTop"))
            set |= Anchor::Top;
        else if (w == QLatin1String("akRight"))
            set |= Anchor::Right;
        else if (w == QLatin1String("akBottom"))
            set |= Anchor::Bottom;
    }
    return set;
}

Anchors::Anchors(QWidget *parent)
    : QObject(parent)
{
    // The filter sits on the parent, so each of its resizes reaches eventFilter.
    parent->installEventFilter(this);
}

void Anchors::anchor(QWidget *control, AnchorSet anchors, QSize parentDesignSize)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    // Only a direct child controller counts, so a nested widget's controller is never reused for
    // this parent.
    auto *controller = parent->findChild<Anchors *>(QString(), Qt::FindDirectChildrenOnly);
    if (!controller)
        controller = new Anchors(parent);
    if (parentDesignSize.isEmpty())
        parentDesignSize = parent->size();
    // Anchoring the same control again replaces its entry with its current geometry instead of
    // adding a duplicate.
    for (Entry &e : controller->m_entries) {
        if (e.control == control) {
            e = Entry { control, anchors, control->geometry(), parentDesignSize };
            return;
        }
    }
    controller->m_entries.push_back(Entry { control, anchors, control->geometry(), parentDesignSize });
}

void Anchors::applyFromProperties(QWidget *form)
{
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const QVariant value = child->property("anchors");
        if (!value.isValid())
            continue;
        // Pages of a notebook and a main window's client area get their sizes only when laid out,
        // so the resource names their design size.
        const QWidget *parent = child->parentWidget();
        // A parent without designSize gives an invalid QSize, which is empty, so anchor falls back
        // to the parent's current size.
        const QSize designSize = parent ? parent->property("designSize").toSize() : QSize();
        anchor(child, parseAnchors(value.toString()), designSize);
    }
}

void Anchors::relayout()
{
    const QSize now = static_cast<QWidget *>(parent())->size();
    for (const Entry &e : m_entries) {
        // Controls deleted since anchoring leave a null QPointer and are skipped; their entries
        // stay in the list.
        if (!e.control)
            continue;
        // Example: designed 400 wide and now 500 gives dw 100. A control at x 300, width 80, moves
        // to x 400 if anchored Right only, or grows to width 180 if anchored Left and Right.
        const int dw = now.width() - e.parentDesign.width();
        const int dh = now.height() - e.parentDesign.height();
        // Starting from the design rectangle each time keeps repeated resizes from adding up; a
        // control with no Right anchor keeps its design x and width.
        QRect r = e.design;
        // Horizontal: left only keeps x; right only moves with the right edge; both stretch.
        if (e.anchors.testFlag(Anchor::Right)) {
            // When the parent shrinks by more than the design width, the width is clamped at 0.
            if (e.anchors.testFlag(Anchor::Left))
                r.setWidth(qMax(0, e.design.width() + dw));
            else
                r.moveLeft(e.design.left() + dw);
        }
        if (e.anchors.testFlag(Anchor::Bottom)) {
            if (e.anchors.testFlag(Anchor::Top))
                r.setHeight(qMax(0, e.design.height() + dh));
            else
                r.moveTop(e.design.top() + dh);
        }
        // Geometry is set only on a real change, sparing needless move and resize events.
        if (e.control->geometry() != r)
            e.control->setGeometry(r);
    }
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        relayout();
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace Forms

#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace Forms {

/// The parent edges a control keeps its distance to. Anchored to both opposite edges, it stretches.
enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(AnchorSet, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorSet)

/// Parses "akLeft,akTop,akRight,akBottom" (any subset, any order). Unknown words are ignored.
AnchorSet parseAnchors(const QString &text);

/// Keeps anchored children of one parent at their distances to its edges when the parent resizes.
/// One instance per parent, created on demand by anchor() and owned by the parent.
class Anchors : public QObject
{
    Q_OBJECT
public:
    /// Anchors @p control to edges of its parent. Distances are taken from the control's current
    /// geometry against @p parentDesignSize (the parent's current size when empty).
    static void anchor(QWidget *control, AnchorSet anchors, QSize parentDesignSize = {});

    /// Anchors every descendant of @p form that carries an "anchors" string property, as a form's
    /// resource sets it. Distances are taken against the parent's "designSize" property (a QSize)
    /// where it has one, else against its current size. Call right after the form is built, while
    /// its sizes are the design sizes.
    static void applyFromProperties(QWidget *form);

    /// Lays the anchored children out again for the parent's current size.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Anchors(QWidget *parent);
    struct Entry
    {
        QPointer<QWidget> control;
        AnchorSet anchors;
        QRect design;
        QSize parentDesign;
    };
    std::vector<Entry> m_entries;
};

} // namespace Forms

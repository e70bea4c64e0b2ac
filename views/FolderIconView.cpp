#include "FolderIconView.h"

#include "FolderItemDelegate.h"
#include "FolderListModel.h"
#include "ItemViewAccessibility.h"
#include "NameLines.h"
#include "NameWidths.h"
#include "ShellFolder.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace Views {

FolderIconView::FolderIconView(QWidget *parent)
    : QListView(parent)
    , m_delegate(new FolderItemDelegate(this))
{
    // One item size for all rows and layout in batches: a folder of 100,000 items lays out in
    // milliseconds instead of a second.
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideRight);
    setStyleCode(0);
    ItemViewAccessibility::attach(this);
}

void FolderIconView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QListView::setModel(model);
    forgetNames();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &FolderIconView::forgetNames);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FolderIconView::forgetNames);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FolderIconView::forgetNames);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FolderIconView::forgetNames);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        forgetNames();
        if (m_style != 0)
            scheduleDelayedItemsLayout();
    });
}

void FolderIconView::forgetNames()
{
    m_widestName = 0;
    m_measuredRows = 0;
}

void FolderIconView::setStyleCode(int code)
{
    m_style = code;
    switch (code) {
    case 0:
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setWordWrap(true);
        setSpacing(0);
        break;
    case 1:
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setWordWrap(false);
        setSpacing(0);
        break;
    default:
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setWordWrap(false);
        setGridSize(QSize());
        setSpacing(1);
        break;
    }
    // Setting the view mode resets these two.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    updateItemSize();
    scheduleDelayedItemsLayout();
}

int FolderIconView::measureNames(int rows, std::chrono::milliseconds budget)
{
    const QAbstractItemModel *source = model();
    rows = std::min(rows, source ? source->rowCount(rootIndex()) : 0);
    if (m_measuredRows >= rows)
        return m_widestName;
    QElapsedTimer clock;
    clock.start();
    NameWidths widths(font());
    const auto *folderModel = qobject_cast<const FolderListModel *>(source);
    const Shell::ShellFolder *folder = folderModel ? folderModel->folder() : nullptr;
    int row = m_measuredRows;
    while (row < rows) {
        // The clock is read once a run of names: it costs more than measuring one.
        const int runEnd = std::min(rows, row + 256);
        for (; row < runEnd; ++row) {
            const QString name
                = folder ? folder->displayName(folderModel->shellIndex(row)) : source->index(row, 0, rootIndex()).data().toString();
            m_widestName = std::max(m_widestName, widths.width(name));
        }
        if (budget.count() > 0 && clock.elapsed() >= budget.count())
            break;
    }
    m_measuredRows = row;
    return m_widestName;
}

void FolderIconView::measureTheRest()
{
    m_restScheduled = false;
    // A hidden view goes on when it shows again (showEvent()).
    if (m_style == 0 || !model() || !isVisible())
        return;
    // In slices of a few milliseconds, each on its own turn of the event loop: input and painting
    // never wait for more than one, however slow the machine.
    const int before = m_widestName;
    const int rows = model()->rowCount(rootIndex());
    measureNames(rows, SliceBudget);
    if (m_measuredRows < rows) {
        m_restScheduled = true;
        QTimer::singleShot(0, this, &FolderIconView::measureTheRest);
    }
    if (m_widestName != before) {
        updateItemSize();
        scheduleDelayedItemsLayout();
    }
}

void FolderIconView::updateItemSize()
{
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int large = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    const int line = fontMetrics().height();
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    // The delegate keeps this much free on either side of the text (the focus frame's margin).
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int cap = 40 * x;
    switch (m_style) {
    case 0: {
        // Names wrap over two lines under the icon and are cut only beyond.
        const QSize grid(std::max(large * 2 + 12, 14 * x + 2 * textMargin), large + 2 * line + 12);
        m_delegate->setItemSize(grid - QSize(2, 2));
        setIconSize(QSize(large, large));
        setGridSize(grid);
        break;
    }
    case 1: {
        const QSize item(small + 4 + 2 * textMargin + std::min(m_widestName, cap) + 2, std::max(small, line) + 4);
        m_delegate->setItemSize(item);
        setIconSize(QSize(small, small));
        setGridSize(item + QSize(4, 0));
        break;
    }
    default:
        m_delegate->setItemSize(QSize(small + 4 + 2 * textMargin + std::min(m_widestName, cap) + 2, std::max(small, line) + 2));
        setIconSize(QSize(small, small));
        break;
    }
}

void FolderIconView::doItemsLayout()
{
    // Names are measured for a view that shows them: a screenful and more before the first frame,
    // and the rest of a big folder right after it, so that its first frame does not wait for them.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (m_style != 0 && isVisible() && m_measuredRows < rows) {
        measureNames(m_measuredRows + 4000);
        updateItemSize();
        if (m_measuredRows < rows && !m_restScheduled) {
            m_restScheduled = true;
            QTimer::singleShot(0, this, &FolderIconView::measureTheRest);
        }
    }
    QListView::doItemsLayout();
}

void FolderIconView::showEvent(QShowEvent *event)
{
    // Names are not measured while the view is hidden (another page, or report style).
    if (m_style != 0 && model() && m_measuredRows < model()->rowCount(rootIndex()))
        scheduleDelayedItemsLayout();
    QListView::showEvent(event);
}

void FolderIconView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QListView::initViewItemOption(option);
    if (m_style == 1) {
        // Small icons: icon mode's grid, with the icon left of the name.
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString FolderIconView::wholeNameLines(QStyleOptionViewItem *option) const
{
    const QModelIndex current = currentIndex();
    if (m_style != 0 || !current.isValid() || !hasFocus() || state() == QAbstractItemView::EditingState
        || !selectionModel()->isSelected(current))
        return {};
    initViewItemOption(option);
    option->rect = visualRect(current);
    const QString name = current.data(Qt::DisplayRole).toString();
    const int width = FolderItemDelegate::textWidth(*option);
    const QString all = NameLines::broken(name, font(), width, std::numeric_limits<int>::max());
    // Two lines show under the icon already.
    return all.count(QChar::LineSeparator) < 2 ? QString() : all;
}

QRect FolderIconView::wholeNameRect() const
{
    QStyleOptionViewItem option;
    const QString lines = wholeNameLines(&option);
    return lines.isEmpty() ? QRect() : wholeNameRect(option, lines);
}

QRect FolderIconView::wholeNameRect(const QStyleOptionViewItem &option, const QString &lines) const
{
    const int width = FolderItemDelegate::textWidth(option);
    const int height = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignHCenter | Qt::AlignTop, lines).height();
    const QRect shown = m_delegate->shownTextRect(option, currentIndex());
    return QRect(option.rect.left(), shown.top(), option.rect.width(), height + 2);
}

void FolderIconView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // As on the desktop, the selected item's whole name shows over the items below it.
    QStyleOptionViewItem option;
    const QString lines = wholeNameLines(&option);
    if (lines.isEmpty())
        return;
    const QRect whole = wholeNameRect(option, lines);
    const int margin = (option.rect.width() - FolderItemDelegate::textWidth(option)) / 2;
    QPainter painter(viewport());
    painter.fillRect(whole, palette().brush(QPalette::Active, QPalette::Highlight));
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.setFont(font());
    painter.drawText(whole.adjusted(margin, 1, -margin, 0), Qt::AlignHCenter | Qt::AlignTop, lines);
}

void FolderIconView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    if (m_style == 0)
        viewport()->update();
}

void FolderIconView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    if (m_style == 0)
        viewport()->update();
}

void FolderIconView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A whole name shown over the items below goes with the item.
    if (m_style == 0)
        viewport()->update();
    // QListView would report the current item itself, but counts a row of the folder's several
    // columns as several items (naming a hidden detail cell), and reports it even from the style
    // not in sight. Only the view the user is in reports, and it names the item.
    QAbstractItemView::currentChanged(current, previous);
    ItemViewAccessibility::announceCurrentItem(this);
}

void FolderIconView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_style == 0)
        viewport()->update();
    QAbstractItemView::selectionChanged(selected, deselected);
    ItemViewAccessibility::announceSelectedItem(this, selected);
}

} // namespace Views

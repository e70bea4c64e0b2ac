#include "FolderIconView.h"

#include "FolderItemDelegate.h"
#include "FolderListModel.h"
#include "NameWidths.h"
#include "ShellFolder.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>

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
}

void FolderIconView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QListView::setModel(model);
    if (!model)
        return;
    const auto forget = [this] { forgetWidestName(); };
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        forgetWidestName();
        if (m_style != 0)
            scheduleDelayedItemsLayout();
    });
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

namespace {

// Names measured between two turns of the event loop: a few milliseconds' work.
constexpr int NameSlice = 20000;

} // namespace

FolderIconView::~FolderIconView() = default;

int FolderIconView::widestName()
{
    if (m_widestName >= 0)
        return m_widestName;
    // Measuring a million names takes about a second: the first slice now, the others between
    // events, and the items are laid out again at the end if a wider name turned up.
    m_widestName = 0;
    m_measuredRows = 0;
    m_widths = std::make_unique<NameWidths>(font());
    measureNames(NameSlice);
    measureMoreNames(m_measureSerial, m_widestName);
    return m_widestName;
}

void FolderIconView::forgetWidestName()
{
    m_widestName = -1;
    ++m_measureSerial;
}

void FolderIconView::measureNames(int count)
{
    const QAbstractItemModel *source = model();
    const int rows = source ? source->rowCount(rootIndex()) : 0;
    const auto *folderModel = qobject_cast<const FolderListModel *>(source);
    const Shell::ShellFolder *folder = folderModel ? folderModel->folder() : nullptr;
    const int end = std::min(rows, m_measuredRows + count);
    for (int row = m_measuredRows; row < end; ++row) {
        const QString name
            = folder ? folder->displayName(folderModel->shellIndex(row)) : source->index(row, 0, rootIndex()).data().toString();
        m_widestName = std::max(m_widestName, m_widths->width(name));
    }
    m_measuredRows = end;
}

void FolderIconView::measureMoreNames(quint64 serial, int laidOutWidth)
{
    if (serial != m_measureSerial || m_widestName < 0)
        return; // the contents changed: a new measuring has started or will
    const QAbstractItemModel *source = model();
    if (source && m_measuredRows < source->rowCount(rootIndex())) {
        QTimer::singleShot(0, this, [this, serial, laidOutWidth] {
            if (serial != m_measureSerial)
                return;
            measureNames(NameSlice);
            measureMoreNames(serial, laidOutWidth);
        });
        return;
    }
    m_widths.reset();
    if (m_widestName > laidOutWidth) {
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
        const QSize grid(std::max(large * 2 + 12, 12 * x + 2 * textMargin), large + 2 * line + 12);
        m_delegate->setItemSize(grid - QSize(2, 2));
        setIconSize(QSize(large, large));
        setGridSize(grid);
        break;
    }
    case 1: {
        const QSize item(small + 4 + 2 * textMargin + std::min(widestName(), cap) + 2, std::max(small, line) + 4);
        m_delegate->setItemSize(item);
        setIconSize(QSize(small, small));
        setGridSize(item + QSize(4, 0));
        break;
    }
    default:
        m_delegate->setItemSize(QSize(small + 4 + 2 * textMargin + std::min(widestName(), cap) + 2, std::max(small, line) + 2));
        setIconSize(QSize(small, small));
        break;
    }
}

void FolderIconView::doItemsLayout()
{
    // The folder's contents may have changed since the sizes were set: measure again first.
    if (m_style != 0 && m_widestName < 0)
        updateItemSize();
    QListView::doItemsLayout();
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

} // namespace Views

#include "TShellComboBox.h"

#include "ComboIndentDelegate.h"
#include "ItemElements.h"
#include "Namespace.h"
#include "ShellFolder.h"
#include "ShellOrder.h"
#include "TShellListView.h"
#include "TShellTreeView.h"
#include "ViewErrors.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The computer's element among the desktop's children.
const QByteArray ComputerElement = Shell::ItemElements::element(Shell::ItemElements::Computer);

struct FolderEntry
{
    Shell::ItemIdList id;
    QString name;
    QIcon icon;
};

// The folders of @p id in the shell's name order; the first failure to report goes to @p error.
std::vector<FolderEntry> foldersOf(const Shell::ItemIdList &id, Shell::ObjectTypes types, QString &error)
{
    std::vector<FolderEntry> entries;
    std::unique_ptr<Shell::ShellFolder> folder = Shell::Namespace::bindToFolder(id);
    if (!folder)
        return entries;
    folder->enumerate(types);
    if (error.isEmpty())
        error = folder->enumerationError();
    for (qsizetype i : Shell::ShellOrder::of(*folder, Shell::ShellOrder::Grouping::FoldersOnly))
        entries.push_back({ folder->childId(i), folder->displayName(i), folder->icon(i) });
    return entries;
}

} // namespace

TShellComboBox::TShellComboBox(QWidget *parent)
    : QComboBox(parent)
    , ShellControlBase(ObjectTypes(otFolders))
    , m_read(this, [this] { rebuild(m_folderId); })
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize(QSize(small, small));
    setItemDelegate(new Views::ComboIndentDelegate(this));
    // Typed text is not acted on: Enter in the text field changes nothing.
    lineEdit()->installEventFilter(this);
    // Keys in the open drop-down list come here before the list's own handling: Enter there does
    // not navigate, only a mouse pick does.
    view()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, &TShellComboBox::onActivated);

    m_rootId = Shell::Namespace::rootId(Shell::RootFolder::Desktop);
    m_folderId = m_rootId;
    m_read.schedule();
}

TShellComboBox::~TShellComboBox() = default;

void TShellComboBox::setRoot(RootFolder root)
{
    const std::optional<Shell::ItemIdList> id = takeRoot(this, root);
    if (!id)
        return;
    m_rootId = *id;
    m_folderId = *id;
    m_read.schedule();
}

void TShellComboBox::setObjectTypes(ObjectTypes types)
{
    m_objectTypes = types;
    m_read.schedule();
}

TShellTreeView *TShellComboBox::shellTreeView() const
{
    return m_treeLink.get(this);
}

void TShellComboBox::setShellTreeView(TShellTreeView *tree)
{
    m_treeLink.set(tree);
}

TShellListView *TShellComboBox::shellListView() const
{
    return m_listLink.get(this);
}

void TShellComboBox::setShellListView(TShellListView *list)
{
    m_listLink.set(list);
}

Shell::ItemIdList TShellComboBox::folderId() const
{
    m_read.ensure();
    return m_folderId;
}

void TShellComboBox::followFolder(const Shell::ItemIdList &id)
{
    rebuild(id);
}

void TShellComboBox::rebuild(const Shell::ItemIdList &current)
{
    m_read.markDone();
    m_rebuilding = true;
    m_folderId = current;
    clear();
    const auto types = shellObjectTypes();
    auto addEntry = [this](int at, const Shell::ItemIdList &id, const QString &name, const QIcon &icon, int indent) {
        insertItem(at, icon, name);
        setItemData(at, QVariant::fromValue(id), FolderIdRole);
        setItemData(at, indent, IndentRole);
    };
    // A folder on the way that does not answer (a network or FUSE mount) is listed all the same,
    // and the first such failure is reported once the entries stand.
    QString error;
    const std::optional<Shell::ItemInfo> rootInfo = Shell::Namespace::itemInfo(m_rootId);
    addEntry(0, m_rootId, rootInfo ? rootInfo->displayName : QString(), rootInfo ? rootInfo->icon : QIcon(), 0);
    for (const FolderEntry &entry : foldersOf(m_rootId, types, error)) {
        addEntry(count(), entry.id, entry.name, entry.icon, 1);
        if (entry.id.depth() == 1 && entry.id.last() == ComputerElement) {
            for (const FolderEntry &drive : foldersOf(entry.id, types, error))
                addEntry(count(), drive.id, drive.name, drive.icon, 2);
        }
    }

    // The chain down to the current folder, below the deepest ancestor already listed.
    int selected = 0;
    if (current.startsWith(m_rootId)) {
        int parentRow = 0;
        qsizetype depth = m_rootId.depth();
        for (qsizetype d = current.depth(); d > m_rootId.depth(); --d) {
            const Shell::ItemIdList ancestor(current.elements().first(d));
            const int row = rowOf(ancestor);
            if (row >= 0) {
                parentRow = row;
                depth = d;
                break;
            }
        }
        for (qsizetype d = depth + 1; d <= current.depth(); ++d) {
            const Shell::ItemIdList id(current.elements().first(d));
            const std::optional<Shell::ItemInfo> info = Shell::Namespace::itemInfo(id);
            if (info && error.isEmpty())
                error = info->readError;
            const int indent = itemData(parentRow, IndentRole).toInt() + 1;
            parentRow += 1;
            addEntry(parentRow, id, info ? info->displayName : QString::fromUtf8(id.last()), info ? info->icon : QIcon(), indent);
        }
        selected = parentRow;
    }
    setCurrentIndex(selected);
    m_rebuilding = false;
    if (!error.isEmpty())
        Views::raiseLater(this, error);
}

void TShellComboBox::onActivated(int index)
{
    if (m_rebuilding || index < 0)
        return;
    m_rebuiltAroundHighlight = false;
    const Shell::ItemIdList id = itemData(index, FolderIdRole).value<Shell::ItemIdList>();
    rebuild(id);
    if (TShellTreeView *tree = shellTreeView())
        tree->followFolder(id);
    if (TShellListView *list = shellListView())
        list->followFolder(id);
    Q_EMIT folderChosen(id);
}

void TShellComboBox::rebuildAroundHighlight()
{
    if (!view()->isVisible())
        return;
    const QModelIndex highlighted = view()->currentIndex();
    if (!highlighted.isValid())
        return;
    const Shell::ItemIdList id = highlighted.data(FolderIdRole).value<Shell::ItemIdList>();
    const Shell::ItemIdList shown = m_folderId;
    rebuild(id);
    // The entries stand around the highlighted folder; the views still show theirs.
    m_folderId = shown;
    m_rebuiltAroundHighlight = true;
    const int row = rowOf(id);
    if (row >= 0)
        view()->setCurrentIndex(model()->index(row, modelColumn()));
}

void TShellComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Later: a mouse pick closes the list first and is then reported for the entry under the mouse.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rebuiltAroundHighlight && !view()->isVisible()) {
                m_rebuiltAroundHighlight = false;
                rebuild(m_folderId);
            }
        },
        Qt::QueuedConnection);
}

bool TShellComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's drop-down list picks the highlighted entry on Enter already at the shortcut check.
    if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            event->accept();
            hidePopup();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // After the list has moved its highlight.
            if (event->type() == QEvent::KeyPress)
                QMetaObject::invokeMethod(this, &TShellComboBox::rebuildAroundHighlight, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The text field's content is not acted on; show the current entry again.
            setEditText(itemText(currentIndex()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

int TShellComboBox::rowOf(const Shell::ItemIdList &id) const
{
    for (int row = 0; row < count(); ++row) {
        if (itemData(row, FolderIdRole).value<Shell::ItemIdList>() == id)
            return row;
    }
    return -1;
}

void TShellComboBox::showPopup()
{
    m_read.ensure();
    QComboBox::showPopup();
}

QString TShellComboBox::shellTreeViewName() const
{
    return m_treeLink.name();
}

void TShellComboBox::setShellTreeViewName(const QString &name)
{
    m_treeLink.setName(name);
}

QString TShellComboBox::shellListViewName() const
{
    return m_listLink.name();
}

void TShellComboBox::setShellListViewName(const QString &name)
{
    m_listLink.setName(name);
}

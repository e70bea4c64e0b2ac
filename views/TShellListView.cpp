/*
 * Shows the children of one shell folder through a single FolderListModel behind two stacked
 * views, an icon view for styles 0 to 2 and a report view for style 3, which share one selection
 * model. Every read goes through showFolder: the deferred read calls it for m_folderId,
 * changeFolder calls it and then makes the linked tree and combo box follow, and followFolder
 * calls it alone when one of those views moved first. Keys, drops and context menus from either
 * view reach eventFilter, which acts only for the view of the current style. Item commands, menu
 * picks and drops end in followOutcome, which navigates, starts a rename or re-reads the folder. A
 * refresh leaves a row in m_reselectRow for onReadFinished, and a background read leaves
 * m_readingCursor set until that handler runs.
 */
#include "TShellListView.h"

#include "FolderChanges.h"
#include "FolderIconView.h"
#include "FolderListModel.h"
#include "FolderReportView.h"
#include "FolderTreeModel.h"
#include "ItemCommands.h"
#include "ItemDrops.h"
#include "Namespace.h"
#include "NetworkOpen.h"
#include "PropertySheet.h"
#include "RawPath.h"
#include "ShellContextMenu.h"
#include "ShellFolder.h"
#include "TShellComboBox.h"
#include "TShellTreeView.h"
#include "ViewErrors.h"
#include "WaitCursor.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedLayout>

TShellListView::TShellListView(QWidget *parent)
    : QWidget(parent)
    , ShellControlBase(ObjectTypes(otFolders | otNonFolders))
    , m_model(new Views::FolderListModel(this))
    , m_iconView(new Views::FolderIconView(this))
    , m_reportView(new Views::FolderReportView(this))
    , m_stack(new QStackedLayout(this))
    , m_read(this, [this] { showFolder(m_folderId); })
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_iconView);
    m_stack->addWidget(m_reportView);
    m_iconView->setModel(m_model);
    m_reportView->setModel(m_model);
    // One selection for every style: switching styles keeps the selected item.
    QItemSelectionModel *oldSelection = m_reportView->selectionModel();
    // Both styles then use the icon view's selection model; setSelectionModel does not delete the
    // model it replaces, so the report view's own is deleted here.
    m_reportView->setSelectionModel(m_iconView->selectionModel());
    delete oldSelection;

    // Both views get the same filters and drag setup; eventFilter ignores whichever view is not
    // the current style's. The viewports are filtered as well, because drag, drop and mouse
    // context-menu events arrive there.
    for (QAbstractItemView *view : { static_cast<QAbstractItemView *>(m_iconView), static_cast<QAbstractItemView *>(m_reportView) }) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->setContextMenuPolicy(Qt::DefaultContextMenu);
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        // A double-click opens a file (run false), whereas Enter in handleKey runs its default
        // action; a folder item navigates either way.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { activateItem(index, false); });
    }
    // Queued, so onItemRenamed, which re-reads the model, runs only after the model's emitting
    // call has returned.
    connect(m_model, &Views::FolderListModel::itemRenamed, this, &TShellListView::onItemRenamed, Qt::QueuedConnection);
    connect(m_model, &Views::FolderListModel::readFinished, this, &TShellListView::onReadFinished);
    // Pushes the member defaults into the model, the edit triggers and the palettes.
    setReadOnly(m_readOnly);
    setHideSelection(m_hideSelection);
    // The icon view is the current one for the default style vsIcon; applyViewStyle moves the
    // proxy on each style change.
    setFocusProxy(m_iconView);
    setFocusPolicy(Qt::StrongFocus);

    // Only schedules the first read of the desktop; nothing is read in the constructor.
    m_folderId = Shell::Namespace::rootId(Shell::RootFolder::Desktop);
    m_read.schedule();

    // A file operation started anywhere that changed the folder shown here.
    connect(&Views::FolderChanges::instance(), &Views::FolderChanges::changed, this, [this](const QList<QByteArray> &folders) {
        // Compared as raw path bytes; a folder without a file-system path gives nullopt and is
        // never refreshed by this signal.
        const std::optional<QByteArray> shown = Shell::Namespace::fileSystemPath(m_folderId);
        if (shown && folders.contains(*shown))
            refresh();
    });
}

TShellListView::~TShellListView() = default;

void TShellListView::setRoot(RootFolder root)
{
    // takeRoot gives nullopt when the root cannot be resolved, leaving folder and read untouched.
    const std::optional<Shell::ItemIdList> id = takeRoot(this, root);
    if (!id)
        return;
    m_folderId = *id;
    m_read.schedule();
}

void TShellListView::setObjectTypes(ObjectTypes types)
{
    // The new filter takes effect only when the scheduled read runs.
    m_objectTypes = types;
    m_read.schedule();
}

void TShellListView::setSorted(bool sorted)
{
    m_sorted = sorted;
    m_read.schedule();
}

void TShellListView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setReadOnly(readOnly);
    // In read-only mode no trigger starts a rename; otherwise a click on an already selected item
    // or the edit key does.
    const QAbstractItemView::EditTriggers triggers
        = readOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed;
    m_iconView->setEditTriggers(triggers);
    m_reportView->setEditTriggers(triggers);
}

void TShellListView::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    for (QAbstractItemView *view : { static_cast<QAbstractItemView *>(m_iconView), static_cast<QAbstractItemView *>(m_reportView) }) {
        // A hidden selection is drawn like the background while the list lacks the focus.
        QPalette palette = view->palette();
        // Hidden: the inactive highlight takes the background's colours, so an unfocused selection
        // looks unselected. Shown: the inactive colours copy the active ones, so focus does not
        // change the look.
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
            hide ? palette.color(QPalette::Inactive, QPalette::Base) : palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
            hide ? palette.color(QPalette::Inactive, QPalette::Text) : palette.color(QPalette::Active, QPalette::HighlightedText));
        view->setPalette(palette);
    }
}

TShellTreeView *TShellListView::shellTreeView() const
{
    return m_treeLink.get(this);
}

void TShellListView::setShellTreeView(TShellTreeView *tree)
{
    m_treeLink.set(tree);
}

TShellComboBox *TShellListView::shellComboBox() const
{
    return m_comboLink.get(this);
}

void TShellListView::setShellComboBox(TShellComboBox *combo)
{
    m_comboLink.set(combo);
}

QString TShellListView::popupMenuName() const
{
    return m_popupLink.name();
}

void TShellListView::setPopupMenuName(const QString &name)
{
    m_popupLink.setName(name);
}

QMenu *TShellListView::popupMenu() const
{
    return m_popupLink.get(this);
}

void TShellListView::setPopupMenu(QMenu *menu)
{
    m_popupLink.set(menu);
}

void TShellListView::setViewStyle(int style)
{
    // Accepts only 0 to 3; for example, 4 or -1 returns without touching the current style.
    if (style < vsIcon || style > vsReport)
        return;
    m_viewStyle = style;
    applyViewStyle();
}

void TShellListView::applyViewStyle()
{
    QAbstractItemView *before = itemView();
    // Taken before the switch, since the stack change can move focus away from the view being
    // hidden.
    const bool hadFocus = before->hasFocus();
    if (m_viewStyle == vsReport) {
        // Built at every setting of report style, so that widths the user changed are lost.
        rebuildReportColumns();
        m_stack->setCurrentWidget(m_reportView);
    } else {
        // The icon styles show names only; the detail columns would count, to a screen reader,
        // as items of their own.
        if (m_model->columnCount() > 1)
            m_model->setColumns({ Views::ColumnSource::NameOnly, Views::FolderColumns::fallback(false) });
        m_iconView->setStyleCode(m_viewStyle);
        m_stack->setCurrentWidget(m_iconView);
    }
    QAbstractItemView *after = itemView();
    // The proxy must follow the visible view, or focusing the widget would focus the hidden one.
    setFocusProxy(after);
    if (hadFocus && after != before)
        after->setFocus();
    if (after->currentIndex().isValid())
        after->scrollTo(after->currentIndex());
}

void TShellListView::rebuildReportColumns()
{
    // folder() is null until a folder is bound, and then the name-only fallback columns are used.
    if (Shell::ShellFolder *folder = m_model->folder())
        m_model->setColumns(Views::FolderColumns::forFolder(*folder));
    else
        m_model->setColumns({ Views::ColumnSource::NameOnly, Views::FolderColumns::fallback(false) });
    // Column widths are stored in characters; for example, 20 characters at an 'X' width of 8
    // pixels gives a 160-pixel section.
    const int x = m_reportView->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    const auto &columns = m_model->columns().columns;
    for (size_t i = 0; i < columns.size(); ++i)
        m_reportView->header()->resizeSection(int(i), columns[i].widthChars * x);
}

void TShellListView::showFolder(const Shell::ItemIdList &id, int reselectRow)
{
    m_read.markDone();
    // A failed bind still updates m_folderId and hands a null folder to the model.
    std::unique_ptr<Shell::ShellFolder> folder = Shell::Namespace::bindToFolder(id);
    m_folderId = id;
    m_reselectRow = reselectRow;
    {
        // The scoped cursor covers the synchronous part of the read. When read returns false the
        // rest goes on in background, and a member cursor keeps the hourglass until
        // onReadFinished; the null check keeps a second read from stacking another cursor.
        Views::WaitCursor wait;
        // A big folder goes on reading in background: the hourglass stays until its items show.
        if (!m_model->read(std::move(folder), shellObjectTypes(), m_sorted) && !m_readingCursor)
            m_readingCursor = std::make_unique<Views::WaitCursor>();
    }
    // Emitted at once, even while a background read still has no items to show.
    Q_EMIT folderChanged(m_folderId);
}

void TShellListView::onReadFinished()
{
    m_readingCursor.reset();
    // The report columns depend on the folder just read, so they are built again once its items
    // stand.
    if (m_viewStyle == vsReport)
        rebuildReportColumns();
    // Bounds-checked against the new contents; for example, row 5 in a folder that now has 3 items
    // selects nothing.
    if (m_reselectRow >= 0 && m_reselectRow < m_model->rowCount()) {
        const QModelIndex index = m_model->index(m_reselectRow, 0);
        itemView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        itemView()->scrollTo(index);
    }
    m_reselectRow = -1;
}

void TShellListView::changeFolder(const Shell::ItemIdList &id)
{
    showFolder(id);
    // The linked views' followFolder does not call back here, so the moves do not echo.
    moveLinkedViews();
}

void TShellListView::moveLinkedViews()
{
    if (TShellTreeView *tree = shellTreeView())
        tree->followFolder(m_folderId);
    if (TShellComboBox *combo = shellComboBox())
        combo->followFolder(m_folderId);
}

Shell::ItemIdList TShellListView::folderId() const
{
    return m_folderId;
}

void TShellListView::navigateTo(const Shell::ItemIdList &id)
{
    changeFolder(id);
}

void TShellListView::followFolder(const Shell::ItemIdList &id)
{
    showFolder(id);
}

void TShellListView::back()
{
    m_read.ensure();
    // At the desktop there is no parent; otherwise, for example, a depth-3 list goes to its
    // depth-2 prefix.
    if (m_folderId.isDesktop())
        return;
    changeFolder(m_folderId.parent());
}

void TShellListView::refresh()
{
    m_read.ensure();
    const QModelIndex selected = selectedIndex();
    // Kept as a row, not an item, so after the re-read whatever now stands at that row is
    // selected.
    const int position = selected.isValid() ? selected.row() : -1;
    itemView()->selectionModel()->clear();
    showFolder(m_folderId, position);
}

QModelIndex TShellListView::selectedIndex() const
{
    // The icon view's selection model serves both styles, since the two share it.
    const QItemSelectionModel *selection = m_iconView->selectionModel();
    // selectedRows needs every column of a row selected; otherwise the first selected index is
    // mapped to column 0.
    const QModelIndexList rows = selection->selectedRows(0);
    if (!rows.isEmpty())
        return rows.first();
    const QModelIndexList indexes = selection->selectedIndexes();
    return indexes.isEmpty() ? QModelIndex() : indexes.first().siblingAtColumn(0);
}

std::optional<Shell::ItemIdList> TShellListView::selectedItemId() const
{
    m_read.ensure();
    // Waits for a background read, so the row refers to the folder's full item list.
    m_model->waitForRead();
    const QModelIndex index = selectedIndex();
    if (!index.isValid())
        return std::nullopt;
    return m_model->itemId(index.row());
}

bool TShellListView::selectItem(const QByteArray &element)
{
    m_read.ensure();
    m_model->waitForRead();
    // -1 when no item of the current folder has that element.
    const int row = m_model->rowOfElement(element);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, 0);
    itemView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    itemView()->scrollTo(index);
    return true;
}

Views::FolderListModel *TShellListView::model() const
{
    m_read.ensure();
    m_model->waitForRead();
    return m_model;
}

QAbstractItemView *TShellListView::itemView() const
{
    if (m_viewStyle == vsReport)
        return m_reportView;
    return m_iconView;
}

void TShellListView::activateItem(const QModelIndex &index, bool run)
{
    // Nothing happens while no folder is bound, even for a valid index.
    if (!index.isValid() || !m_model->folder())
        return;
    const Shell::ItemIdList id = m_model->itemId(index.row());
    if (m_model->isFolder(index.row())) {
        changeFolder(id);
        return;
    }
    // A network location not mounted yet, or "Подключиться к серверу…": mounted first.
    if (Views::NetworkOpen::open(id, this))
        return;
    // The outcome is not reported: a failed start leaves the list as it was.
    if (run)
        Shell::Namespace::runDefault(id);
    else
        Shell::Namespace::open(id);
}

void TShellListView::showProperties()
{
    const QModelIndex selected = selectedIndex();
    if (selected.isValid())
        Views::PropertySheet::showFor(m_model->itemId(selected.row()), this);
}

bool TShellListView::handleKey(QKeyEvent *event)
{
    // While a name is being edited, every key goes to the editor.
    if (m_iconView->isEditing() || m_reportView->isEditing())
        return false;
    // Item commands are checked first, so their shortcuts win over the keys below.
    if (const Views::ItemCommands::Command command = Views::ItemCommands::commandFor(event);
        command != Views::ItemCommands::Command::None) {
        runItemCommand(int(command));
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt+Enter shows properties; plain Enter runs the selected item's default action.
        if (event->modifiers() & Qt::AltModifier)
            showProperties();
        else
            activateItem(selectedIndex(), true);
        return true;
    case Qt::Key_F5:
        refresh();
        return true;
    case Qt::Key_Backspace:
        back();
        return true;
    default:
        return false;
    }
}

void TShellListView::runItemCommand(int command)
{
    m_read.ensure();
    // Persistent, so the index still finds the item if the command changes the model.
    const QPersistentModelIndex item(selectedIndex());
    // The target is built before the command runs, so Navigate and the follow-up use the item as
    // it was.
    const Views::ItemCommands::Target target { selectedItemId(), m_folderId };
    const Views::ItemCommands::Outcome outcome = Views::ItemCommands::run(Views::ItemCommands::Command(command), target, this);
    followOutcome(outcome.outcome, item, target.item, outcome.newFolder);
}

void TShellListView::followOutcome(
    Shell::MenuOutcome outcome, const QPersistentModelIndex &item, const std::optional<Shell::ItemIdList> &id, const QByteArray &newFolder)
{
    switch (outcome) {
    case Shell::MenuOutcome::Navigate:
        if (id)
            changeFolder(*id);
        break;
    case Shell::MenuOutcome::StartRename:
        if (item.isValid())
            itemView()->edit(item);
        break;
    case Shell::MenuOutcome::Deleted:
    case Shell::MenuOutcome::Pasted:
        // The re-read comes first; selectItem then waits for it before looking the new folder up
        // by its file name.
        refresh();
        // A new folder is selected with its name ready to be typed over.
        if (!newFolder.isEmpty() && selectItem(Shell::RawPath::fileName(newFolder)))
            itemView()->edit(selectedIndex());
        break;
    default:
        break;
    }
}

bool TShellListView::handleDrop(QDropEvent *event, bool drop)
{
    m_read.ensure();
    // Onto a folder item: into it; anywhere else: into the folder the list shows.
    const QModelIndex index = itemView()->indexAt(event->position().toPoint());
    // A drop onto a non-folder item counts as a drop onto empty space.
    const Shell::ItemIdList target = index.isValid() && m_model->isFolder(index.row()) ? m_model->itemId(index.row()) : m_folderId;
    const std::optional<QByteArray> folder = Views::ItemDrops::dropFolder(target);
    // Drag enter and move only accept or refuse; only the drop itself performs, and a paste
    // re-reads the folder.
    if (!drop) {
        Views::ItemDrops::accept(event, folder);
        return true;
    }
    if (Views::ItemDrops::drop(event, folder, target, this) == Shell::MenuOutcome::Pasted)
        refresh();
    // Always true, so the view's own drag-and-drop handling never runs.
    return true;
}

void TShellListView::showContextMenu(QContextMenuEvent *event)
{
    QAbstractItemView *view = itemView();
    view->setFocus(Qt::OtherFocusReason);
    // A context-menu key press keeps the selection, so it acts on the selected item.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        // As a native list view does: a right press over empty space drops the selection, so the
        // menu there is the list's own, never the menu of an item elsewhere.
        const QPoint at = view->viewport()->mapFromGlobal(event->globalPos());
        if (!view->indexAt(at).isValid())
            view->selectionModel()->clearSelection();
    }
    const QModelIndex selected = selectedIndex();
    if (selected.isValid()) {
        const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
        // From the keyboard the menu opens at the centre of the selected item; from the mouse at
        // the click.
        const QPoint at = byKey ? view->viewport()->mapToGlobal(view->visualRect(selected).center()) : event->globalPos();
        const Shell::ItemIdList id = m_model->itemId(selected.row());
        const QPersistentModelIndex item(selected);
        followOutcome(Views::ShellContextMenu::exec(id, at, this), item, id);
        return;
    }
    QMenu *menu = popupMenu();
    if (!menu)
        return;
    // With nothing selected, a keyboard request opens the popup menu at the widget's top-left
    // corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : event->globalPos();
    menu->popup(at);
}

bool TShellListView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only the current style's view is handled; events of the hidden view go on unhandled.
        if (watched == itemView() && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == itemView()->viewport())
            return handleDrop(static_cast<QDropEvent *>(event), event->type() == QEvent::Drop);
        break;
    case QEvent::ContextMenu:
        if (watched == itemView() || watched == itemView()->viewport()) {
            showContextMenu(static_cast<QContextMenuEvent *>(event));
            return true;
        }
        break;
    case QEvent::Show:
    case QEvent::Polish:
        // A pending read runs before the list is first shown or polished, so it is never shown
        // empty.
        m_read.ensure();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TShellListView::onItemRenamed(const Shell::ItemIdList &oldId, const Shell::ItemIdList &newId)
{
    // The list shows the name the shell now gives the item, in its place in the name order.
    if (newId.parent() != m_folderId)
        return;
    showFolder(m_folderId);
    // The rename may move the item in the name order, so it is found by its new last element
    // rather than by its old row.
    selectItem(newId.last());
    // The linked tree's node and the combo box's entry of a renamed folder take the new name.
    if (TShellTreeView *tree = shellTreeView())
        tree->treeModel()->followRename(oldId, newId);
    if (TShellComboBox *combo = shellComboBox())
        combo->followFolder(combo->folderId());
}

QString TShellListView::shellTreeViewName() const
{
    return m_treeLink.name();
}

void TShellListView::setShellTreeViewName(const QString &name)
{
    m_treeLink.setName(name);
}

QString TShellListView::shellComboBoxName() const
{
    return m_comboLink.name();
}

void TShellListView::setShellComboBoxName(const QString &name)
{
    m_comboLink.setName(name);
}

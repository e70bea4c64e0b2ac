/*
 * Shows a directory as a list of folders: the chain from its volume's mount point down to it, then
 * its subfolders one level deeper. setDirectory lists the subfolders and changes the process's
 * directory before storing anything, then rebuilds the items, emits directoryChanged and hands the
 * path to the linked file list. Volume roots come from setVolumeRoots or else are read once from
 * DriveList. Nothing is read before the first showing or setDirectory call.
 */
#include "DirectoryListBox.h"

#include "DirectoryReader.h"
#include "DriveList.h"
#include "ErrorBox.h"
#include "FileListBox.h"
#include "InOutError.h"
#include "ListItemDelegate.h"
#include "MountInfo.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <cerrno>

namespace Forms {

namespace {

// Drops trailing slashes but keeps a lone root: "/usr//" gives "/usr", and "/" stays "/".
QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget *parent)
    : QListWidget(parent)
    , m_directory(QFile::encodeName(QDir::currentPath()))
{
    setItemDelegate(new ListItemDelegate(16, 8, this));
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DirectoryListBox::setFileListName(const QString &name)
{
    m_fileListName = name;
    // Cleared so that fileList() looks the list up again under the new name.
    m_fileList = nullptr;
}

void DirectoryListBox::setFileList(FileListBox *list)
{
    m_fileList = list;
    m_fileListName = list ? list->objectName() : QString();
}

FileListBox *DirectoryListBox::fileList()
{
    // Linked by name, resolved once the window holds both.
    if (!m_fileList && !m_fileListName.isEmpty() && window())
        m_fileList = window()->findChild<FileListBox *>(m_fileListName);
    return m_fileList;
}

void DirectoryListBox::setVolumeRoots(const QByteArrayList &mountPoints)
{
    m_roots = mountPoints;
    m_rootsKnown = true;
    // Before the first read m_directory has not been listed, so there is nothing to rebuild.
    if (m_loaded)
        rebuild();
}

QByteArray DirectoryListBox::volumeRoot() const
{
    QByteArray best = "/";
    for (const QByteArray &root : m_roots) {
        // The longest root that isWithin accepts wins, "/" if none: with roots "/" and
        // "/mnt/disk", "/mnt/disk/photos" starts at "/mnt/disk".
        if (Base::MountInfo::isWithin(m_directory, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void DirectoryListBox::setDirectory(const QByteArray &requested)
{
    const QByteArray path = withoutTrailingSlash(requested);
    // Relative or empty paths are refused before any reading.
    if (path.isEmpty() || !path.startsWith('/'))
        throw InOutError(ENOENT);
    // Everything that can fail comes before anything changes.
    QByteArrayList subdirectories = DirectoryReader::list(path, DirectoryReader::Kind::Directories);
    // Entering comes after listing and before any member changes, so a folder that lists but
    // cannot be entered leaves the list as it was.
    DirectoryReader::enter(path);
    m_loaded = true;
    m_directory = path;
    m_subdirectories = std::move(subdirectories);
    // The mounted volumes are read here only once, and only when setVolumeRoots did not give them
    // first.
    if (!m_rootsKnown) {
        m_rootsKnown = true;
        for (const DriveList::Drive &drive : DriveList::read())
            m_roots.append(drive.mountPoint);
    }
    rebuild();
    Q_EMIT directoryChanged(m_directory);
    if (FileListBox *files = fileList())
        files->setDirectory(m_directory);
}

void DirectoryListBox::rebuild()
{
    static const QIcon openFolder(QStringLiteral(":/boxes/folder-open.svg"));
    static const QIcon currentFolder(QStringLiteral(":/boxes/folder-current.svg"));
    static const QIcon closedFolder(QStringLiteral(":/boxes/folder-closed.svg"));

    const QByteArray root = volumeRoot();
    // The path from the mount point down to the directory: "/mnt/disk", "photos", "2024".
    QByteArrayList path { root };
    QByteArrayList names { root };
    if (m_directory != root) {
        // Skips the root and the slash after it: one character for "/", ten for "/mnt/disk".
        const QByteArray below = m_directory.mid(root == "/" ? 1 : root.size() + 1);
        for (const QByteArray &part : below.split('/')) {
            path.append(DirectoryReader::join(path.last(), part));
            names.append(part);
        }
    }
    // Updates are held off while the items are replaced, so the view does not repaint for each
    // item.
    setUpdatesEnabled(false);
    clear();
    for (qsizetype level = 0; level < path.size(); ++level) {
        const bool current = level == path.size() - 1;
        auto *item = new QListWidgetItem(current ? currentFolder : openFolder, QFile::decodeName(names.at(level)));
        item->setData(RawPathRole, path.at(level));
        item->setData(ListItemDelegate::LevelRole, int(level));
        addItem(item);
    }
    // The current folder is the last row of the path, counted before the subfolders are added.
    const int currentRow = count() - 1;
    for (const QByteArray &name : std::as_const(m_subdirectories)) {
        auto *item = new QListWidgetItem(closedFolder, QFile::decodeName(name));
        item->setData(RawPathRole, DirectoryReader::join(m_directory, name));
        // Subfolders sit one level deeper than the current folder, whose level is path.size() - 1.
        item->setData(ListItemDelegate::LevelRole, int(path.size()));
        addItem(item);
    }
    setUpdatesEnabled(true);
    setCurrentRow(currentRow);
    scrollToItem(item(currentRow));
}

void DirectoryListBox::enter(const QListWidgetItem *item)
{
    // Failures go to ErrorBox::reportErrors instead of leaving the event handler as exceptions.
    if (item)
        ErrorBox::reportErrors([&] { setDirectory(item->data(RawPathRole).toByteArray()); });
}

void DirectoryListBox::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    // Read when first shown, never again on later showings.
    if (!m_loaded) {
        // Set before reading, because setDirectory sets it only on success: a first read that
        // fails is not tried again on the next showing.
        m_loaded = true;
        ErrorBox::reportErrors([this] { setDirectory(m_directory); });
    }
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        enter(itemAt(event->position().toPoint()));
}

void DirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Taken here, so the dialog's default button does not see it.
        event->accept();
        enter(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace Forms

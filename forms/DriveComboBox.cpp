/*
 * Lists the mounted drives and keeps a linked DirectoryListBox in step with them. The drives are
 * read once, on first need, unless setDrives gives them; fill() passes their mount points to the
 * list as volume roots and selects the drive of the shown directory. Choosing a drive sends the
 * list to the directory last seen on it, and the list's directoryChanged flows back through
 * followDirectory to update the selection and that memory.
 */
#include "DriveComboBox.h"

#include "ErrorBox.h"

#include "DirectoryListBox.h"

#include <QDir>
#include <QFile>
#include <QIcon>

namespace Forms {

DriveComboBox::DriveComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_startDirectory(QFile::encodeName(QDir::currentPath()))
{
    setIconSize(QSize(16, 16));
    // activated comes from the user's choices only, so the setCurrentIndex calls below do not
    // re-enter chooseDrive.
    connect(this, &QComboBox::activated, this, &DriveComboBox::chooseDrive);
}

QIcon DriveComboBox::kindIcon(DriveList::Kind kind)
{
    switch (kind) {
    case DriveList::Kind::Removable:
        return QIcon(QStringLiteral(":/boxes/drive-removable.svg"));
    case DriveList::Kind::Network:
        return QIcon(QStringLiteral(":/boxes/drive-network.svg"));
    case DriveList::Kind::Optical:
        return QIcon(QStringLiteral(":/boxes/drive-optical.svg"));
    case DriveList::Kind::Ram:
        return QIcon(QStringLiteral(":/boxes/drive-ram.svg"));
    case DriveList::Kind::Fixed:
        // Fixed drives, and any kind not listed, get the fixed-drive icon.
        break;
    }
    return QIcon(QStringLiteral(":/boxes/drive-fixed.svg"));
}

void DriveComboBox::setDirListName(const QString &name)
{
    m_dirListName = name;
    m_dirList = nullptr;
}

void DriveComboBox::setDirectoryList(DirectoryListBox *list)
{
    if (m_dirList)
        disconnect(m_dirList, nullptr, this, nullptr);
    m_dirList = list;
    m_dirListName = list ? list->objectName() : QString();
    if (list) {
        connect(list, &DirectoryListBox::directoryChanged, this, &DriveComboBox::followDirectory);
        // Drives already loaded are passed on now; otherwise fill() passes them later.
        if (m_loaded) {
            QByteArrayList roots;
            for (const DriveList::Drive &drive : std::as_const(m_drives))
                roots.append(drive.mountPoint);
            list->setVolumeRoots(roots);
        }
    }
}

DirectoryListBox *DriveComboBox::directoryList()
{
    // Linked by name, resolved once the window holds both.
    if (!m_dirList && !m_dirListName.isEmpty() && window()) {
        const QString name = m_dirListName;
        setDirectoryList(window()->findChild<DirectoryListBox *>(name));
        // setDirectoryList replaced the name with the found list's name, or with nothing when none
        // was found; restoring it lets a later call try again.
        m_dirListName = name;
    }
    return m_dirList;
}

const QList<DriveList::Drive> &DriveComboBox::drives()
{
    ensureLoaded();
    return m_drives;
}

void DriveComboBox::setDrives(const QList<DriveList::Drive> &drives)
{
    // Given drives count as loaded, so DriveList::read is not done afterwards.
    m_loaded = true;
    m_drives = drives;
    fill();
}

void DriveComboBox::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_drives = DriveList::read();
    fill();
}

void DriveComboBox::fill()
{
    clear();
    for (const DriveList::Drive &drive : std::as_const(m_drives))
        addItem(kindIcon(drive.kind), drive.caption());
    QByteArrayList roots;
    for (const DriveList::Drive &drive : std::as_const(m_drives))
        roots.append(drive.mountPoint);
    DirectoryListBox *list = directoryList();
    if (list)
        list->setVolumeRoots(roots);
    // Start on the drive of the directory the list shows (the current one at start-up).
    const QByteArray directory = list ? list->directory() : m_startDirectory;
    m_chosen = DriveList::driveOf(m_drives, directory);
    if (m_chosen >= 0)
        m_currentDirectories.insert(m_drives.at(m_chosen).mountPoint, directory);
    // driveOf gives a negative index when no drive holds the directory; the box then shows no
    // selection.
    setCurrentIndex(m_chosen);
}

void DriveComboBox::chooseDrive(int index)
{
    ensureLoaded();
    if (index < 0 || index >= m_drives.size() || index == m_chosen)
        return;
    // NOTE: the choice sticks even when entering fails, so choosing the same drive again does
    // nothing until another has been chosen.
    m_chosen = index;
    setCurrentIndex(index);
    const QByteArray mountPoint = m_drives.at(index).mountPoint;
    if (DirectoryListBox *list = directoryList())
        ErrorBox::reportErrors([&] { list->setDirectory(m_currentDirectories.value(mountPoint, mountPoint)); });
}

void DriveComboBox::followDirectory(const QByteArray &path)
{
    ensureLoaded();
    const int drive = DriveList::driveOf(m_drives, path);
    // A path on no known drive leaves the selection and the remembered directories unchanged.
    if (drive < 0)
        return;
    m_currentDirectories.insert(m_drives.at(drive).mountPoint, path);
    m_chosen = drive;
    setCurrentIndex(drive);
}

void DriveComboBox::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    // Resolving the linked list first lets fill(), run by ensureLoaded, pass it the roots and
    // start from its directory.
    directoryList();
    ensureLoaded();
}

} // namespace Forms

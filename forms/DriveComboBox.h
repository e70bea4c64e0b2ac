#pragma once

#include "DriveList.h"

#include <QComboBox>
#include <QHash>
#include <QPointer>

namespace Forms {

class DirectoryListBox;

/// The drives, with a picture of each one's kind; choosing one takes the linked directory list to
/// that drive's current directory. The box reads the drives once, when it is first shown, and
/// starts on the drive of the directory list's directory. It remembers a current directory per
/// drive for as long as the program runs.
class DriveComboBox : public QComboBox
{
    Q_OBJECT
    /// The directory list to drive, by its object name in the same window.
    Q_PROPERTY(QString dirList READ dirListName WRITE setDirListName)

public:
    explicit DriveComboBox(QWidget *parent = nullptr);

    QString dirListName() const { return m_dirListName; }
    void setDirListName(const QString &name);
    void setDirectoryList(DirectoryListBox *list);
    DirectoryListBox *directoryList();

    /// The drives listed, reading them first if they have not been read yet.
    const QList<DriveList::Drive> &drives();
    /// Lists @p drives in place of the mounted ones; for a box that is to show a given set.
    void setDrives(const QList<DriveList::Drive> &drives);

    /// Chooses drive @p index as the user does: the directory list goes to that drive's current
    /// directory. Choosing the drive chosen last does nothing, even when going there failed.
    /// When the directory cannot be entered, the error box says why and the lists keep what they showed.
    void chooseDrive(int index);
    /// The drive chosen last, -1 before the drives are read.
    int chosenDrive() const { return m_chosen; }

    /// The picture of a drive kind.
    static QIcon kindIcon(DriveList::Kind kind);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ensureLoaded();
    void fill();
    void followDirectory(const QByteArray &path);

    QList<DriveList::Drive> m_drives;
    QHash<QByteArray, QByteArray> m_currentDirectories;
    int m_chosen = -1;
    bool m_loaded = false;
    QString m_dirListName;
    QPointer<DirectoryListBox> m_dirList;
    QByteArray m_startDirectory;
};

} // namespace Forms

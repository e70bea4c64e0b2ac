#pragma once

#include <QByteArrayList>
#include <QListWidget>
#include <QPointer>

namespace Forms {

class FileListBox;

/// The current directory as a list: the path from its volume's mount point down, each folder one
/// step further in, then the directory's own subfolders (hidden ones left out) in name order
/// ignoring case. Double click or Enter makes a folder current, for this list and for the
/// process (chdir); a single click only selects. A linked file list follows.
class DirectoryListBox : public QListWidget
{
    Q_OBJECT
    /// The file list to keep in step, by its object name in the same window.
    Q_PROPERTY(QString fileList READ fileListName WRITE setFileListName)

public:
    /// Each item's full raw path.
    static constexpr int RawPathRole = Qt::UserRole;

    explicit DirectoryListBox(QWidget *parent = nullptr);

    /// The directory shown (raw bytes); until something sets it, the current directory at creation.
    QByteArray directory() const { return m_directory; }
    /// Makes @p path the current directory of the list and of the process. Throws InOutError when
    /// it cannot be read or entered; the lists then keep what they showed.
    void setDirectory(const QByteArray &path);

    /// The mount points the path is shown from; without them, the mounted volumes read once.
    void setVolumeRoots(const QByteArrayList &mountPoints);
    /// The mount point the shown path starts at.
    QByteArray volumeRoot() const;

    QString fileListName() const { return m_fileListName; }
    void setFileListName(const QString &name);
    void setFileList(FileListBox *list);
    FileListBox *fileList();

Q_SIGNALS:
    void directoryChanged(const QByteArray &path);

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enter(const QListWidgetItem *item);
    void rebuild();

    QByteArray m_directory;
    QByteArrayList m_subdirectories;
    QByteArrayList m_roots;
    bool m_rootsKnown = false;
    bool m_loaded = false;
    QString m_fileListName;
    QPointer<FileListBox> m_fileList;
};

} // namespace Forms

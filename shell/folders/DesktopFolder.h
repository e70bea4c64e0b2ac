#pragma once

#include "IShellFolder2.h"
#include "ShellFolder.h"

#include <QList>

namespace Shell {

class FileSystemFolder;

/// The desktop ("Рабочий стол"), the namespace's top: the computer, the home folder, the network and the trash,
/// then the items of the user's desktop directory (xdg-user-dirs' DESKTOP, when it exists and is
/// not the home folder itself). Its columns are the file system's.
class DesktopFolder : public ShellFolder, public IShellFolder2
{
public:
    DesktopFolder();
    ~DesktopFolder() override;

    /// The raw path of the desktop directory, when there is one that is not the home folder.
    static std::optional<QByteArray> desktopDirectory();

    std::optional<QByteArray> fileSystemPath() const override { return m_directory; }
    void enumerate(ObjectTypes types) override;
    qsizetype count() const override;
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override;
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override;
    QIcon icon(qsizetype i) const override;
    QIcon openIcon(qsizetype i) const override;

    IShellFolder2 *shellFolder2() override { return this; }
    std::optional<ColumnInfo> columnDetailsEx(int column) const override;
    QString detailsEx(qsizetype i, int column) const override;
    std::optional<FileDetails> fileDetails(qsizetype i, int *errorCode) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    std::optional<QByteArray> childPath(const QByteArray &element) const override;
    bool openChild(const QByteArray &element) const override;
    bool runChild(const QByteArray &element) const override;

private:
    struct FixedChild
    {
        QByteArray element;
        QByteArray key;
        ItemInfo info;
    };
    qsizetype fixedCount() const { return m_fixed.size(); }

    std::optional<QByteArray> m_directory;
    QList<FixedChild> m_fixed;
    std::unique_ptr<FileSystemFolder> m_files; // the desktop directory's items
};

} // namespace Shell

#pragma once

#include "IShellFolder2.h"
#include "ShellFolder.h"

#include <memory>
#include <vector>

namespace Shell {

/// Control Panel: the folders Fonts and Printers, then the settings applets, i.e. the desktop
/// entries of the XDG data folders whose Categories hold "Settings" and that the desktop shows
/// (GIO applies Hidden, NoDisplay, OnlyShowIn/NotShowIn and TryExec, and lets a desktop-file id
/// in an earlier data folder shadow the same id in a later one). Names and comments come in the
/// user's language as the entries give them. One detail column: the applet's comment.
///
/// Everything here is called from the UI thread only.
class ControlPanelFolder : public ShellFolder, public IShellFolder2
{
public:
    explicit ControlPanelFolder(ItemIdList id);
    ~ControlPanelFolder() override;

    void enumerate(ObjectTypes types) override;
    qsizetype count() const override;
    QByteArray childElement(qsizetype i) const override;
    QString displayName(qsizetype i) const override;
    ItemAttributes attributes(qsizetype i) const override;
    bool hasSubfolders(qsizetype i) const override;
    QByteArrayView sortKey(qsizetype i) const override;
    QIcon icon(qsizetype i) const override;

    IShellFolder2 *shellFolder2() override { return this; }
    std::optional<ColumnInfo> columnDetailsEx(int column) const override;
    QString detailsEx(qsizetype item, int column) const override;

    std::unique_ptr<ShellFolder> bindToChild(const QByteArray &element) const override;
    std::optional<ItemInfo> childInfo(const QByteArray &element) const override;
    /// Launches the applet; the folders Fonts and Printers are browsed, not opened.
    bool openChild(const QByteArray &element) const override;

    /// The applet's desktop-file id for an applet element; empty for anything else.
    static QByteArray appletId(const QByteArray &element);

private:
    struct Item;
    std::vector<Item> m_items;
};

} // namespace Shell

/*
 * Runs GIO mounts and unmounts of network places for a view, at most one at a time per view. The
 * static entry points `open` and `unmount` resolve an item to a network place, get the view's
 * helper through `of`, and start an operation. The operation stored in `m_operation` marks the
 * helper busy until its callback runs `mounted` or `unmounted`; those restore the cursor, report
 * failures, move or refresh the list view and emit `finished`. While a mount runs, the helper is
 * also its prompter: the password and question dialogs use `m_name` and `m_passwordsAsked`, which
 * `mount` sets.
 */
#include "NetworkOpen.h"

#include "ConnectServerDialog.h"
#include "MountPasswordDialog.h"
#include "MountQuestionDialog.h"
#include "NetworkFolder.h"
#include "NetworkLocations.h"
#include "TShellListView.h"
#include "ViewErrors.h"

#include <QWidget>

namespace Views {

NetworkOpen::NetworkOpen(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // `of` looks the helper up by this name, so each view keeps one helper.
    setObjectName(QStringLiteral("NetworkOpen"));
}

NetworkOpen *NetworkOpen::of(QWidget *view)
{
    // Only direct children are searched, so a helper belonging to a nested widget is never
    // returned for its parent.
    if (auto *existing = view->findChild<NetworkOpen *>(QStringLiteral("NetworkOpen"), Qt::FindDirectChildrenOnly))
        return existing;
    return new NetworkOpen(view);
}

QString NetworkOpen::gvfsMissingText()
{
    return QStringLiteral("Подключиться к серверу нельзя: нет службы GVfs, установите пакеты gvfs-backends и gvfs-fuse и "
                          "войдите в сеанс заново");
}

bool NetworkOpen::open(const Shell::ItemIdList &id, QWidget *view)
{
    const std::optional<Shell::NetworkFolder::Place> place = Shell::NetworkFolder::placeOf(id);
    // False only for items that are not network places and for locations already mounted;
    // ShellContextMenu::run then goes on to its ordinary invoke.
    if (!place || (!place->isConnectItem && place->location.mounted))
        return false;
    NetworkOpen *helper = of(view);
    // A busy helper still returns true: the open counts as handled and is not passed on to the
    // ordinary open.
    if (helper->isBusy())
        return true;
    // Checked before any dialog opens, so a missing GVfs is reported at once instead of after
    // typing an address.
    if (!Shell::NetworkLocations::gvfsAvailable()) {
        raiseLater(helper, gvfsMissingText());
        return true;
    }
    if (place->isConnectItem)
        helper->askForAddress();
    else
        helper->mount(place->location.key, false, place->location.name);
    return true;
}

void NetworkOpen::askForAddress()
{
    auto *dialog = new ConnectServerDialog(m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The mount starts only on accept; a rejected dialog just closes and is deleted.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QByteArray uri = dialog->address().toUtf8();
        mount(uri, dialog->remember(), Shell::NetworkLocations::nameForUri(uri));
    });
    dialog->open();
}

void NetworkOpen::mount(const QByteArray &uri, bool remember, const QString &name)
{
    // Checked again here because the address dialog is modeless and another operation may have
    // started while it was open.
    if (isBusy())
        return;
    m_name = name;
    // Reset so the first password prompt of this mount is not shown as a retry.
    m_passwordsAsked = 0;
    if (m_view)
        m_view->setCursor(Qt::BusyCursor);
    // `this` is passed as the prompter, so GVfs questions during this mount come to askPassword
    // and askQuestion.
    m_operation = Shell::GioMountOperation::mount(
        uri, this, [this, uri, remember](const Shell::GioMountOperation::Result &result) { mounted(uri, remember, result); });
}

namespace {

// The identifier list of @p uri once mounted: its own location, or the folder within the mounted
// location that encloses it.
std::optional<Shell::ItemIdList> mountedId(const QByteArray &uri)
{
    // Two passes: an exact match on the normalized key wins; otherwise the first mounted
    // non-kernel location that encloses the URI is taken, and each name from relativeNames adds
    // one child step to its id.
    const QList<Shell::NetworkLocation> locations = Shell::NetworkLocations::all();
    for (const Shell::NetworkLocation &location : locations) {
        if (location.mounted && Shell::NetworkLocations::normalized(location.key) == Shell::NetworkLocations::normalized(uri))
            return Shell::NetworkFolder::locationId(location.key);
    }
    for (const Shell::NetworkLocation &location : locations) {
        if (!location.mounted || location.kernelMount)
            continue;
        if (const std::optional<QList<QByteArray>> names = Shell::NetworkLocations::relativeNames(location.key, uri)) {
            Shell::ItemIdList id = Shell::NetworkFolder::locationId(location.key);
            for (const QByteArray &name : *names)
                id = id.child(name);
            return id;
        }
    }
    return std::nullopt;
}

} // namespace

void NetworkOpen::mounted(const QByteArray &uri, bool remember, const Shell::GioMountOperation::Result &result)
{
    // Kept until the next operation starts: this runs inside the operation's own completion.
    m_finished = std::move(m_operation);
    if (m_view)
        m_view->unsetCursor();
    // A cancelled mount is not reported but still emits finished(false).
    if (!result.ok) {
        if (!result.cancelled)
            raiseLater(this, QStringLiteral("Не удалось подключиться к «%1»: %2").arg(m_name, result.error));
        Q_EMIT finished(false);
        return;
    }
    // A failed save does not undo the mount; navigation below still happens.
    if (remember && !Shell::NetworkLocations::saveLocation(uri))
        raiseLater(this, QStringLiteral("«%1» подключён, но сохранить его в списке не удалось").arg(m_name));
    auto *list = qobject_cast<TShellListView *>(m_view.data());
    // Only a list still showing the network folder is moved; a view that went elsewhere meanwhile
    // is left where it is.
    if (list && list->folderId() == Shell::NetworkFolder::folderId()) {
        if (const std::optional<Shell::ItemIdList> target = mountedId(uri))
            list->navigateTo(*target);
        else
            list->refresh();
    }
    Q_EMIT finished(true);
}

void NetworkOpen::unmount(const Shell::ItemIdList &id, QWidget *view)
{
    const std::optional<Shell::NetworkFolder::Place> place = Shell::NetworkFolder::placeOf(id);
    if (!place || place->isConnectItem || !place->location.mounted)
        return;
    NetworkOpen *helper = of(view);
    if (helper->isBusy())
        return;
    // Set for the failure message; m_passwordsAsked is left alone, as unmount passes no prompter.
    helper->m_name = place->location.name;
    // A location saved inside a mounted share unmounts that share.
    QByteArray key = place->location.key;
    if (!place->location.kernelMount) {
        for (const Shell::NetworkLocation &location : Shell::NetworkLocations::all()) {
            // Each unsaved mounted location enclosing the key replaces it, so the last such
            // location in the list is the one unmounted.
            if (location.mounted && !location.saved && Shell::NetworkLocations::relativeNames(location.key, key))
                key = location.key;
        }
    }
    helper->m_operation = Shell::GioMountOperation::unmount(
        key, [helper, id](const Shell::GioMountOperation::Result &result) { helper->unmounted(id, result); });
}

void NetworkOpen::unmounted(const Shell::ItemIdList &id, const Shell::GioMountOperation::Result &result)
{
    // Kept until the next operation starts: this runs inside the operation's own completion.
    m_finished = std::move(m_operation);
    if (!result.ok && !result.cancelled)
        raiseLater(this, QStringLiteral("Не удалось отключить «%1»: %2").arg(m_name, result.error));
    auto *list = qobject_cast<TShellListView *>(m_view.data());
    // After a failed or cancelled unmount the view is left unchanged.
    if (list && result.ok) {
        if (list->folderId() == Shell::NetworkFolder::folderId())
            list->refresh();
        else if (list->folderId().startsWith(id))
            list->navigateTo(Shell::NetworkFolder::folderId());
    }
    Q_EMIT finished(result.ok);
}

void NetworkOpen::askPassword(const PasswordRequest &request, std::function<void(const PasswordReply &)> reply)
{
    // The post-increment passes false for the first prompt of a mount and true for every later
    // one, so the dialog can say the previous answer was refused.
    auto *dialog = new MountPasswordDialog(request, m_name, m_passwordsAsked++ > 0, m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Connected to finished, not accepted, so GIO gets a reply whichever button closes the dialog.
    connect(dialog, &QDialog::finished, this, [dialog, reply] { reply(dialog->reply()); });
    dialog->open();
}

void NetworkOpen::askQuestion(const QString &message, const QStringList &choices, std::function<void(int)> reply)
{
    auto *dialog = new MountQuestionDialog(message, choices, m_name, m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // As with passwords, the choice is sent back on any close of the dialog.
    connect(dialog, &QDialog::finished, this, [dialog, reply] { reply(dialog->choice()); });
    dialog->open();
}

} // namespace Views

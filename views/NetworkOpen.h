#pragma once

#include "GioMountOperation.h"
#include "ItemIdList.h"
#include "MountPrompter.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace Views {

/// Opens what "Сеть" holds that is not browsable yet: "Подключиться к серверу…" asks for an
/// address, a saved location is mounted, and once mounted the folder list that asked shows it.
/// Unmounts a location ("Отключить"). GIO does the work asynchronously: the window stays
/// responsive, and what GVfs asks (password, host key) is asked in our own dialogs. Failures go
/// to the error box, naming the location.
///
/// One helper per view, a child of it; one mount or unmount at a time each. UI thread only.
class NetworkOpen : public QObject, public Shell::MountPrompter
{
    Q_OBJECT

public:
    /// Opens @p id from @p view when it is the connect item or a location that is not mounted;
    /// returns false (doing nothing) for anything else.
    static bool open(const Shell::ItemIdList &id, QWidget *view);
    /// Unmounts location @p id; once done, a list that shows the network folder or a folder of
    /// the location shows the network folder again.
    static void unmount(const Shell::ItemIdList &id, QWidget *view);
    /// What "Подключиться к серверу…" says when GVfs is not there.
    static QString gvfsMissingText();
    /// The helper of @p view (made on first use).
    static NetworkOpen *of(QWidget *view);

    /// Mounts @p uri, then shows it in the view (when it is a list still showing the network
    /// folder); saves it among the network locations when @p remember is set.
    void mount(const QByteArray &uri, bool remember, const QString &name);
    /// Whether a mount or unmount is under way.
    bool isBusy() const { return m_operation != nullptr; }

    void askPassword(const PasswordRequest &request, std::function<void(const PasswordReply &)> reply) override;
    void askQuestion(const QString &message, const QStringList &choices, std::function<void(int)> reply) override;

Q_SIGNALS:
    /// A mount or unmount ended (successfully or not).
    void finished(bool ok);

private:
    explicit NetworkOpen(QWidget *view);
    void askForAddress();
    void mounted(const QByteArray &uri, bool remember, const Shell::GioMountOperation::Result &result);
    void unmounted(const Shell::ItemIdList &id, const Shell::GioMountOperation::Result &result);

    QPointer<QWidget> m_view;
    QString m_name; // the location being mounted, for dialogs and messages
    int m_passwordsAsked = 0; // in the mount under way: a second ask means the first answer was refused
    std::unique_ptr<Shell::GioMountOperation> m_operation;
    std::unique_ptr<Shell::GioMountOperation> m_finished; // the last one, dropped when the next starts
};

} // namespace Views

/*
 * Runs GIO mount and unmount calls and turns their questions and errors into one Result. The State
 * is shared by the handle, by a heap-held shared_ptr that travels to GIO's completion callback,
 * and by weak references in the timer and prompter closures. setUp creates the GMountOperation,
 * connects its signals and starts the bound timer. Every outcome ends in finish, which reports at
 * most once. A timeout or a cancel marks the State finished and cancels GIO's call, so later
 * answers are dropped. The timer stops while a prompter dialog is open and restarts once the user
 * replies.
 */
#include "GioMountOperation.h"

#include "GioHeaders.h"
#include "GvfsTexts.h"
#include "NetworkLocations.h"

#include <QFile>
#include <QTimer>

namespace Shell {

namespace {

// The mount of GIO's volume monitor with address or mount point @p key.
GMount *findMount(const QByteArray &key)
{
    // The result is a new reference that the caller owns, or null. Addresses are compared after
    // NetworkLocations::normalized on both sides. Paths are compared raw, and only for roots that
    // are native files.
    GObjectPtr<GVolumeMonitor> monitor(g_volume_monitor_get());
    GList *mounts = g_volume_monitor_get_mounts(monitor.get());
    GMount *found = nullptr;
    for (GList *node = mounts; node && !found; node = node->next) {
        GMount *mount = G_MOUNT(node->data);
        GObjectPtr<GFile> root(g_mount_get_root(mount));
        GPtr<char> uri(g_file_get_uri(root.get()));
        GPtr<char> path(g_file_is_native(root.get()) ? g_file_get_path(root.get()) : nullptr);
        if ((uri && NetworkLocations::normalized(uri.get()) == NetworkLocations::normalized(key)) || (path && key == path.get()))
            found = G_MOUNT(g_object_ref(mount));
    }
    // This frees the list's references; the match keeps the one taken above.
    g_list_free_full(mounts, g_object_unref);
    return found;
}

// The name comes from /proc/<pid>/comm, trimmed, and is shown as "name (pid)". An unreadable or
// empty name gives a text with the pid alone.
QString processName(GPid pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    QString name;
    if (comm.open(QIODevice::ReadOnly))
        name = QString::fromLocal8Bit(comm.readAll().trimmed());
    return name.isEmpty() ? QStringLiteral("процесс %1").arg(pid) : QStringLiteral("%1 (%2)").arg(name).arg(pid);
}

} // namespace

// A State lives as long as any of these holds it: the handle, a pending GIO callback, or a done
// callback that is running.
struct GioMountOperation::State : std::enable_shared_from_this<State>
{
    MountPrompter *prompter = nullptr;
    Done done;
    // The timer gets this much time for each stretch of waiting on the server.
    std::chrono::milliseconds bound;
    GObjectPtr<GMountOperation> operation;
    GObjectPtr<GCancellable> cancellable { g_cancellable_new() };
    QTimer timer;
    // Set by finish or by cancel. Prompter replies and the timer check it before acting.
    bool finished = false;
    bool busy = false; // GVfs said programs keep the location busy
    QStringList busyWith;

    ~State()
    {
        // The signal handlers carry a raw this. The prompter closures hold their own reference, so
        // the operation can outlive this State, and disconnecting keeps its later signals from
        // reaching the State.
        if (operation)
            g_signal_handlers_disconnect_by_data(operation.get(), this);
        g_cancellable_cancel(cancellable.get());
    }

    void finish(const Result &result)
    {
        if (finished)
            return;
        finished = true;
        timer.stop();
        // Cancelling makes GIO finish early, and finish ignores that late answer.
        g_cancellable_cancel(cancellable.get());
        if (done) {
            // The caller may drop its handle from within: keep this alive until done returns.
            const std::shared_ptr<State> keep = shared_from_this();
            // Moving done out clears it before the call, so a nested finish or cancel cannot call
            // it again.
            Done callback = std::move(done);
            callback(result);
        }
    }

    void startBound()
    {
        timer.setSingleShot(true);
        // start() restarts a timer that is already running, so each call gives the full bound
        // again.
        timer.start(bound);
    }

    // The State must already be owned by a shared_ptr, since mount and unmount create it with
    // make_shared. Otherwise weak_from_this is empty and the timeout closure never locks.
    void setUp()
    {
        operation.reset(g_mount_operation_new());
        g_signal_connect(operation.get(), "ask-password", G_CALLBACK(&State::onAskPassword), this);
        g_signal_connect(operation.get(), "ask-question", G_CALLBACK(&State::onAskQuestion), this);
        g_signal_connect(operation.get(), "show-processes", G_CALLBACK(&State::onShowProcesses), this);
        const std::weak_ptr<State> weak = weak_from_this();
        QObject::connect(&timer, &QTimer::timeout, [weak] {
            if (const std::shared_ptr<State> state = weak.lock()) {
                Result result;
                result.timedOut = true;
                // The bound is shown in whole seconds: 10000 ms gives 10, and 1500 ms would give
                // 1.
                result.error = QStringLiteral("сервер не ответил за %1 с").arg(state->bound.count() / 1000);
                state->finish(result);
            }
        });
        startBound();
    }

    static void onAskPassword(GMountOperation *op, const char *message, const char *defaultUser, const char *defaultDomain,
        GAskPasswordFlags flags, gpointer data)
    {
        // GIO's own handler would answer "unhandled" at once; the answer comes from our dialog.
        g_signal_stop_emission_by_name(op, "ask-password");
        auto *state = static_cast<State *>(data);
        // unmount never sets a prompter, so its password questions go unanswered as unhandled.
        if (!state->prompter) {
            g_mount_operation_reply(op, G_MOUNT_OPERATION_UNHANDLED);
            return;
        }
        MountPrompter::PasswordRequest request;
        request.message = QString::fromUtf8(message);
        request.user = QString::fromUtf8(defaultUser);
        request.domain = QString::fromUtf8(defaultDomain);
        request.needUser = flags & G_ASK_PASSWORD_NEED_USERNAME;
        request.needDomain = flags & G_ASK_PASSWORD_NEED_DOMAIN;
        request.needPassword = flags & G_ASK_PASSWORD_NEED_PASSWORD;
        request.anonymousAllowed = flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;
        request.canRememberPermanently = flags & G_ASK_PASSWORD_SAVING_SUPPORTED;
        // The bound is paused while the user answers.
        state->timer.stop();
        const std::weak_ptr<State> weak = state->weak_from_this();
        // The closure holds its own reference to op, so it can still reply after this handler has
        // returned.
        GObjectPtr<GMountOperation> held(G_MOUNT_OPERATION(g_object_ref(op)));
        auto shared = std::make_shared<GObjectPtr<GMountOperation>>(std::move(held));
        state->prompter->askPassword(request, [weak, shared](const MountPrompter::PasswordReply &reply) {
            const std::shared_ptr<State> state = weak.lock();
            // After a timeout or a cancel nothing replies, since GIO's call is already cancelled.
            if (!state || state->finished)
                return;
            GMountOperation *op = shared->get();
            if (reply.cancelled) {
                // Aborting does not restart the bound; GIO then finishes the call with an error.
                g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
                return;
            }
            g_mount_operation_set_anonymous(op, reply.anonymous);
            g_mount_operation_set_username(op, reply.user.toUtf8().constData());
            g_mount_operation_set_domain(op, reply.domain.toUtf8().constData());
            g_mount_operation_set_password(op, reply.password.toUtf8().constData());
            switch (reply.remember) {
            case MountPrompter::Remember::Never:
                g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_NEVER);
                break;
            case MountPrompter::Remember::ForSession:
                g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_FOR_SESSION);
                break;
            case MountPrompter::Remember::Permanently:
                g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_PERMANENTLY);
                break;
            }
            // The bound restarts before the reply, so it counts only the server's answer to these
            // credentials.
            state->startBound();
            g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
        });
    }

    static void onAskQuestion(GMountOperation *op, const char *message, const char **choices, gpointer data)
    {
        g_signal_stop_emission_by_name(op, "ask-question");
        auto *state = static_cast<State *>(data);
        if (!state->prompter) {
            g_mount_operation_reply(op, G_MOUNT_OPERATION_UNHANDLED);
            return;
        }
        QStringList answers;
        // choices is a null-terminated array; a null array gives no answers.
        for (const char **choice = choices; choice && *choice; ++choice)
            answers.append(QString::fromUtf8(*choice));
        state->timer.stop();
        const std::weak_ptr<State> weak = state->weak_from_this();
        auto shared = std::make_shared<GObjectPtr<GMountOperation>>(G_MOUNT_OPERATION(g_object_ref(op)));
        state->prompter->askQuestion(QString::fromUtf8(message), answers, [weak, shared](int choice) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state || state->finished)
                return;
            GMountOperation *op = shared->get();
            // A negative choice means the dialog was dismissed.
            if (choice < 0) {
                g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
                return;
            }
            g_mount_operation_set_choice(op, choice);
            state->startBound();
            g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
        });
    }

    static void onShowProcesses(GMountOperation *op, const char *message, GArray *processes, const char **choices, gpointer data)
    {
        Q_UNUSED(message);
        g_signal_stop_emission_by_name(op, "show-processes");
        // The prompter is not asked here. The programs are recorded for onUnmounted, and the
        // question is answered at once.
        auto *state = static_cast<State *>(data);
        state->busy = true;
        // Cleared so each emission replaces the list instead of adding to it.
        state->busyWith.clear();
        for (guint i = 0; processes && i < processes->len; ++i)
            state->busyWith.append(processName(g_array_index(processes, GPid, i)));
        // Never unmount what a program still uses: take the last answer, which is GVfs's "cancel".
        int last = 0;
        // Counts the choices: two choices give last 2, and index 1 is chosen. With no choices the
        // reply is aborted instead.
        while (choices && choices[last])
            ++last;
        g_mount_operation_set_choice(op, last > 0 ? last - 1 : 0);
        g_mount_operation_reply(op, last > 0 ? G_MOUNT_OPERATION_HANDLED : G_MOUNT_OPERATION_ABORTED);
    }

    static Result resultOf(GError *error)
    {
        Result result;
        if (!error) {
            result.ok = true;
            return result;
        }
        // A cancelled call still gets an error text, but the cancelled flag tells the caller to
        // show nothing.
        if (error->domain == G_IO_ERROR && (error->code == G_IO_ERROR_FAILED_HANDLED || error->code == G_IO_ERROR_CANCELLED))
            result.cancelled = true;
        result.error = reasonText(error->domain, error->code, QString::fromUtf8(error->message));
        return result;
    }

    static void onMounted(GObject *source, GAsyncResult *asyncResult, gpointer data)
    {
        // Takes back the shared_ptr that mount() allocated for GIO and frees it on return,
        // dropping this callback's share.
        std::unique_ptr<std::shared_ptr<State>> holder(static_cast<std::shared_ptr<State> *>(data));
        GError *error = nullptr;
        g_file_mount_enclosing_volume_finish(G_FILE(source), asyncResult, &error);
        Result result;
        // A location that is already mounted counts as success.
        if (error && error->domain == G_IO_ERROR && error->code == G_IO_ERROR_ALREADY_MOUNTED)
            result.ok = true;
        else
            result = resultOf(error);
        g_clear_error(&error);
        (*holder)->finish(result);
    }

    static void onUnmounted(GObject *source, GAsyncResult *asyncResult, gpointer data)
    {
        std::unique_ptr<std::shared_ptr<State>> holder(static_cast<std::shared_ptr<State> *>(data));
        GError *error = nullptr;
        g_mount_unmount_with_operation_finish(G_MOUNT(source), asyncResult, &error);
        Result result = resultOf(error);
        // Our "no" to GVfs's "unmount anyway?" comes back as a cancellation: it is a refusal to report.
        // GVfs knows the programs only when they have a file open; a listing under way has no name.
        if (error && (*holder)->busy) {
            // Clearing cancelled makes the caller show this refusal instead of staying silent.
            result.cancelled = false;
            result.busyWith = (*holder)->busyWith;
            result.error = result.busyWith.isEmpty() ? QStringLiteral("его используют другие программы")
                                                     : QStringLiteral("его используют: %1").arg(result.busyWith.join(QStringLiteral(", ")));
        }
        g_clear_error(&error);
        (*holder)->finish(result);
    }
};

GioMountOperation::GioMountOperation(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

GioMountOperation::~GioMountOperation()
{
    // Dropping the handle cancels, so done is never called afterwards.
    cancel();
}

void GioMountOperation::cancel()
{
    // A handle whose State was moved out or never set has nothing to cancel.
    if (!m_state)
        return;
    // Clearing done releases what its closure captured. The State itself stays alive while GIO's
    // callback still holds its shared_ptr.
    m_state->done = nullptr;
    m_state->finished = true;
    m_state->timer.stop();
    g_cancellable_cancel(m_state->cancellable.get());
}

std::unique_ptr<GioMountOperation> GioMountOperation::mount(
    const QByteArray &uri, MountPrompter *prompter, Done done, std::chrono::milliseconds bound)
{
    auto state = std::make_shared<State>();
    state->prompter = prompter;
    state->done = std::move(done);
    state->bound = bound;
    // setUp must come after make_shared; see setUp.
    state->setUp();
    GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
    // onMounted deletes this heap shared_ptr.
    g_file_mount_enclosing_volume(file.get(), G_MOUNT_MOUNT_NONE, state->operation.get(), state->cancellable.get(), &State::onMounted,
        new std::shared_ptr<State>(state));
    return std::unique_ptr<GioMountOperation>(new GioMountOperation(state));
}

std::unique_ptr<GioMountOperation> GioMountOperation::unmount(const QByteArray &key, Done done, std::chrono::milliseconds bound)
{
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    state->bound = bound;
    state->setUp();
    GObjectPtr<GMount> mount(findMount(key));
    auto handle = std::unique_ptr<GioMountOperation>(new GioMountOperation(state));
    // The report goes through a weak reference: if the handle is dropped before the next turn, the
    // State is destroyed and nothing is reported.
    if (!mount) {
        // Reported on the next turn, as GIO would, so the caller may keep its handle first.
        QTimer::singleShot(0, [weak = std::weak_ptr<State>(state)] {
            if (const std::shared_ptr<State> s = weak.lock()) {
                Result result;
                result.error = QStringLiteral("он уже не подключён");
                s->finish(result);
            }
        });
        return handle;
    }
    g_mount_unmount_with_operation(mount.get(), G_MOUNT_UNMOUNT_NONE, state->operation.get(), state->cancellable.get(), &State::onUnmounted,
        new std::shared_ptr<State>(state));
    return handle;
}

QString GioMountOperation::reasonText(quint32 domain, int code, const QString &message)
{
    // Known G_IO_ERROR codes get fixed texts. Other errors use GVfs's message, translated when
    // GvfsTexts knows it.
    if (domain == G_IO_ERROR) {
        switch (code) {
        case G_IO_ERROR_PERMISSION_DENIED:
            return QStringLiteral("сервер отказал во входе: неверный пароль, ключ или имя пользователя");
        case G_IO_ERROR_TIMED_OUT:
            return QStringLiteral("сервер не отвечает");
        case G_IO_ERROR_HOST_NOT_FOUND:
            return QStringLiteral("сервер не найден");
        case G_IO_ERROR_CONNECTION_REFUSED:
            return QStringLiteral("сервер отказал в соединении");
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return QStringLiteral("сервер недоступен");
        case G_IO_ERROR_NOT_SUPPORTED:
            return QStringLiteral("такие адреса здесь не поддерживаются");
        case G_IO_ERROR_NOT_FOUND:
            return QStringLiteral("такой папки на сервере нет");
        case G_IO_ERROR_BUSY:
            return QStringLiteral("он занят");
        case G_IO_ERROR_CANCELLED:
        case G_IO_ERROR_FAILED_HANDLED:
            return QStringLiteral("отменено");
        default:
            break;
        }
    }
    // GVfs's own words: in Russian where we know them, else whole as GVfs put them. A known reason
    // follows a colon in our sentences, so it starts in lower case.
    if (!GvfsTexts::isKnown(message))
        return message;
    QString reason = GvfsTexts::russian(message);
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    // Every trailing period is removed, so "Abc." and "Abc..." both end as "abc".
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace Shell

#pragma once

#include <QObject>

class QSocketNotifier;

namespace Ombrel {

/// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in a terminal) into an orderly quit
/// of the event loop, so that a file operation still running is cancelled and removes its
/// temporary copy, as when the window is closed, instead of the process dying with it half done.
///
/// The handler only writes a byte to a pipe; the quit happens on the UI thread when the pipe is
/// read. Make one, after the application object.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void quitOnSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Ombrel

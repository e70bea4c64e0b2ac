#include "FirstFrame.h"

#include "TShellListView.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace Bench {

namespace {

// Notes when the list's item view has painted a frame that shows items.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QAbstractItemView *view)
        : m_view(view)
    { }
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_view->model()->rowCount() > 0)
            painted = true;
        return false;
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

qint64 timeToFirstFrame(TShellListView &list, const std::function<void()> &action)
{
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    action();
    QAbstractItemView *view = list.itemView();
    PaintWatch watch(view);
    view->viewport()->installEventFilter(&watch);
    view->viewport()->update();
    // Sleeps between events as the program's own loop does: a worker reading the folder keeps
    // the processor to itself.
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The frame is painted when the event that started painting has been handled.
    const qint64 elapsed = timer.nsecsElapsed();
    view->viewport()->removeEventFilter(&watch);
    return elapsed;
}

} // namespace Bench

#pragma once

// For the start-up benchmark only: with OMBREL_BENCH_FIRST_PAINT set, the program prints one line
// once its window has been painted for the first time and quits. Nothing else reads it.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>

class FirstPaintProbe : public QObject
{
public:
    static void watch(QObject *window)
    {
        if (qEnvironmentVariableIsSet("OMBREL_BENCH_FIRST_PAINT"))
            window->installEventFilter(new FirstPaintProbe(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: it runs once the whole window, children included, has been painted.
            QTimer::singleShot(0, [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstPaintProbe(QObject *parent)
        : QObject(parent)
    { }
    bool m_seen = false;
};

// The yardstick for bench_startup: a bare Qt window of the main window's size, nothing in it.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(592, 413);
    FirstPaintProbe::watch(&window);
    window.show();
    return application.exec();
}

// The program block: the application object, its forms and the message loop.
#include "Application.h"
#include "BigBlocks.h"
#include "FirstPaintProbe.h"
#include "TerminationSignals.h"
#include "Unit2.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable()
{
    // Qt aborts with a long message when it finds no display; a user is better served by one line.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char *argv[])
{
    Base::returnBigBlocksToSystem();
    if (!displayAvailable()) {
        std::fputs("ombrel: no display to show a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run it in a desktop session, or under a virtual one: xvfb-run -a ombrel\n",
            stderr);
        return 1;
    }
    Ombrel::Application application(argc, argv);
    const Ombrel::TerminationSignals terminationSignals;
    application.createForms();
    FirstPaintProbe::watch(Form1);
    Form1->show();
    return application.exec();
}

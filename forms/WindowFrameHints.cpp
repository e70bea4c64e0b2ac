#include "WindowFrameHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <xcb/xcb.h>

namespace Forms {

namespace {
// From the Motif window manager's protocol (MwmUtil.h).
constexpr uint32_t hintsFunctions = 1U << 0;
constexpr uint32_t hintsDecorations = 1U << 1;
constexpr uint32_t functionMove = 1U << 2;
constexpr uint32_t decorationBorder = 1U << 1;
constexpr uint32_t decorationTitle = 1U << 3;
} // namespace

void WindowFrameHints::setTitleOnly(QWidget *window)
{
    // Only on the X server itself (the offscreen platform offers the interface with no connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    // flags, functions, decorations, input mode, status
    const std::array<uint32_t, 5> hints { hintsFunctions | hintsDecorations, functionMove, decorationBorder | decorationTitle, 0, 0 };
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32, uint32_t(hints.size()), hints.data());
    xcb_flush(connection);
    free(atom);
}

} // namespace Forms

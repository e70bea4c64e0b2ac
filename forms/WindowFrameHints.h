#pragma once

class QWidget;

namespace Forms {

/// Frame hints for window managers, beyond what Qt's window flags can say.
class WindowFrameHints
{
public:
    /// Asks the X11 window manager for a title bar and a border only: no window menu, no minimise,
    /// maximise or close buttons, and no functions but moving (Motif hints, which Qt writes with every
    /// function allowed when none is asked for). Does nothing on other platforms. Call after the
    /// native window exists and before it is mapped.
    static void setTitleOnly(QWidget *window);
};

} // namespace Forms

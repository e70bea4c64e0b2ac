#pragma once

// GIO's headers use "signals" as an identifier, which Qt defines as a macro: include them through
// this header so both can live in one translation unit.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#pragma pop_macro("signals")

#include <memory>

namespace Shell {

/// Frees a GLib-allocated value when it goes out of scope: GPtr<char> name(g_strdup(...)).
struct GFreeDeleter
{
    void operator()(void *p) const { g_free(p); }
};
template<typename T> using GPtr = std::unique_ptr<T, GFreeDeleter>;

/// Drops a GObject reference when it goes out of scope.
struct GObjectDeleter
{
    void operator()(void *p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

} // namespace Shell

#pragma once

#include <cstdlib>

namespace Fuzz {

/// A property every input must keep: a broken one ends the run, and libFuzzer keeps the input.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace Fuzz

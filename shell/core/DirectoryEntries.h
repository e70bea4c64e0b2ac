#pragma once

#include <cstddef>
#include <sys/syscall.h>
#include <unistd.h>

namespace Shell {

/// Reads the entries of the open folder @p fd with getdents64, a buffer at a time, and calls
/// @p visit(name, type) for each but "." and "..", type being the entry's d_type (DT_UNKNOWN where
/// the file system does not say). Stops when @p visit returns false, at the end, or when a read
/// fails (the folder went away while it was read): what was visited stands. Touches nothing but
/// the folder, so it may run on any thread.
template<typename Visit> void forEachDirectoryEntry(int fd, char *buffer, size_t bufferSize, Visit &&visit)
{
    // The record getdents64 fills; glibc declares no type for it.
    struct LinuxDirent64
    {
        unsigned long long d_ino;
        long long d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[1];
    };
    for (;;) {
        const long read = ::syscall(SYS_getdents64, fd, buffer, bufferSize);
        if (read <= 0)
            return;
        for (long position = 0; position < read;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + position);
            position += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (!visit(name, entry->d_type))
                return;
        }
    }
}

} // namespace Shell

#pragma once

// Makes the permission bits count for this thread even when the tests run as root: while an
// instance lives, the thread's effective capabilities lack CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, so a folder with mode 000 refuses to be read (EACCES).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

class FileAccessChecks
{
public:
    FileAccessChecks()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~FileAccessChecks()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FileAccessChecks(const FileAccessChecks &) = delete;
    FileAccessChecks &operator=(const FileAccessChecks &) = delete;

    /// False when the capabilities could not be changed (the bits may still count, as for a user).
    bool isActive() const { return m_active; }

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
};

} // namespace TestSupport

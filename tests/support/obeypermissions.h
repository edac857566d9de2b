#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// For the length of a scope the test's thread obeys file permissions even
// when it runs as root: an administrator's account would pass them all.
class ObeyPermissions {
public:
    ObeyPermissions()
    {
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~ObeyPermissions() { syscall(SYS_capset, &m_header, m_saved); }
    ObeyPermissions(const ObeyPermissions &) = delete;
    ObeyPermissions &operator=(const ObeyPermissions &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
};

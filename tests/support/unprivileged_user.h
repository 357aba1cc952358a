#pragma once

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

// Root may write to any directory, so a test that needs a directory this
// process may not write to looks at it through the eyes of the unprivileged
// user "nobody" for the life of the object (the effective user only; a
// process that is not root stays as it is).
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser()
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        m_dropped = ::seteuid(nobody ? nobody->pw_uid : 65534) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if (m_dropped && ::seteuid(0) != 0)
            std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool m_dropped = false;
};

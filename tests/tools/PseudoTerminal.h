#pragma once
// Whether the tests can give a program a terminal (through script(1)): a chroot without
// /dev/pts or a container without pseudo-terminals has none.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace clitest {

// Empty when a pseudo-terminal can be opened, otherwise why not.
inline std::string NoPseudoTerminal()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return std::string("no pseudo-terminal to be had (posix_openpt: ") + std::strerror(errno) + ")";
    std::string why;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        why = std::string("no pseudo-terminal to be had (grantpt/unlockpt: ") + std::strerror(errno) + ")";
    } else if (const char* name = ::ptsname(master); !name) {
        why = std::string("no pseudo-terminal to be had (ptsname: ") + std::strerror(errno) + ")";
    } else {
        const int slave = ::open(name, O_RDWR | O_NOCTTY);
        if (slave < 0)
            why = std::string("no pseudo-terminal to be had (") + name + ": " + std::strerror(errno) + ")";
        else
            ::close(slave);
    }
    ::close(master);
    return why;
}

}  // namespace clitest

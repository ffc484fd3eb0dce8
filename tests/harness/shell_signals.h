// A program under test starts as from a shell: every signal at its default
// disposition (SIGPIPE included, so a closed pipe is the program's own
// business) and none blocked, whatever the test process has set for itself.
#pragma once

#include <signal.h>
#include <spawn.h>

namespace harness {

inline void GiveShellSignals(posix_spawnattr_t& attr, short moreFlags = 0)
{
    sigset_t all;
    sigset_t none;
    ::sigfillset(&all);
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setflags(&attr,
                               static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | moreFlags));
}

}  // namespace harness

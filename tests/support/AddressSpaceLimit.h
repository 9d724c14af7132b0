#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace Orvik::Test {

// Runs body in a forked child whose address space may grow by at most
// headroom bytes beyond what it holds at the fork (relative, so that the
// sanitizers' reservations do not count). True when body returned true;
// false when it returned false, threw, or the child died (an allocation
// beyond the limit ends it).
inline bool withinAddressSpace(unsigned long long headroom, const std::function<bool()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        unsigned long long sizeKiB = 0;
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "VmSize:", 7) == 0)
                    std::sscanf(line + 7, "%llu", &sizeKiB);
            std::fclose(f);
        }
        if (sizeKiB == 0)
            _exit(3);
        const rlim_t limit = rlim_t(sizeKiB * 1024 + headroom);
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_AS, &r) != 0)
            _exit(3);
        bool result = false;
        try {
            result = body();
        } catch (...) {
            _exit(2);
        }
        _exit(result ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Orvik::Test

#include "platform/DebugOutput.h"

#include <unistd.h>

namespace Orvik::Platform {

bool debugOutputAttached()
{
    static const bool attached = ::isatty(STDERR_FILENO) == 1;
    return attached;
}

void debugOutput(const QByteArray& utf8Text)
{
    if (!debugOutputAttached())
        return;
    const char* p = utf8Text.constData();
    qsizetype left = utf8Text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, size_t(left));
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}

} // namespace Orvik::Platform

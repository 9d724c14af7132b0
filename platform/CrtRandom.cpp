#include "platform/CrtRandom.h"

#include <cstdint>

namespace Orvik::Platform {

namespace {
thread_local std::uint32_t t_state = 1;
}

void crtSrand(unsigned seed)
{
    t_state = seed;
}

int crtRand()
{
    t_state = t_state * 214013u + 2531011u;
    return int((t_state >> 16) & 0x7FFFu);
}

} // namespace Orvik::Platform

#include "platform/CRuntimeRandom.h"

#include <cstdint>

namespace Orvik::Platform {

namespace {
thread_local std::uint32_t state = 1;
}

void crtSrand(unsigned int seed)
{
    state = seed;
}

int crtRand()
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFFu);
}

} // namespace Orvik::Platform

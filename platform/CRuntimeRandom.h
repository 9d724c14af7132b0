#pragma once
// The C runtime's linear congruential generator, the same on every platform,
// so that seeded tables and dither come out identical everywhere. One state
// per thread, starting at 1 as the runtime's does.

namespace Orvik::Platform {

void crtSrand(unsigned int seed);
// 0..32767.
int crtRand();

} // namespace Orvik::Platform

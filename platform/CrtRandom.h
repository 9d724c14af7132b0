#pragma once
// The Windows C runtime's rand/srand: a per-thread linear congruential
// generator (seed 1 until srand), values 0 to 32767. Files of older versions
// hold noise made with it, so it is kept exactly rather than taken from the
// local C library.

namespace Orvik::Platform {

void crtSrand(unsigned seed);
int crtRand();

} // namespace Orvik::Platform

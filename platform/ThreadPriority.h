#pragma once
// Below-normal priority for the calling thread. Qt's thread priorities do
// nothing for normal threads on Linux, so work threads (the worker pool's,
// the tools') lower their own nice value, one step below the thread's
// current one, and the thread waiting for them keeps the edge.

namespace Orvik::Platform {

// Once per thread; later calls on the same thread do nothing.
void lowerCurrentThreadPriority();
// The calling thread's nice value (higher runs later); 0 when unknown.
int currentThreadNice();

} // namespace Orvik::Platform

#pragma once

#include <QString>

namespace Orvik::Platform {

// One-line descriptions for the log's system report.
QString osDescription();     // distribution and kernel
QString memoryDescription(); // "Free N%, Phys: a/b, Swap: c/d" in GiB, empty when unknown
QString gpuDescription();    // graphics adapters; empty on this platform

// "Free N%, Phys: a/b, Swap: c/d" from byte counts; each amount in GiB with one decimal.
QString formatMemoryDescription(unsigned long long availPhys, unsigned long long totalPhys,
                                unsigned long long availSwap, unsigned long long totalSwap);

// Bytes of physical memory; 0 when unknown.
unsigned long long physicalMemoryBytes();

// The system's id of the calling thread.
unsigned long currentThreadId();

} // namespace Orvik::Platform

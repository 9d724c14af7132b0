#pragma once
// ORVIK_ASAN / ORVIK_TSAN: 1 when this translation unit is built with
// AddressSanitizer / ThreadSanitizer, by GCC (which names them) or by clang
// (which only answers __has_feature).

#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVIK_ASAN 1
#endif
#endif
#ifndef ORVIK_ASAN
#define ORVIK_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define ORVIK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVIK_TSAN 1
#endif
#endif
#ifndef ORVIK_TSAN
#define ORVIK_TSAN 0
#endif

#pragma once

#include <chrono>
#include <string>

// The bridge keeps a plain text log of its own, apart from the application
// log, which both processes of a link append to line by line. Each line
// starts with "[S]: " (worker) or "[M]: " (host). Trace lines are written
// only when ORVIK_RPC_LOG is set (any value); errors, box texts and
// assertion reports always are.
namespace Orvik::OXB {

// Read once from ORVIK_RPC_LOG before main runs; tests may change it.
bool rpcLogEnabled();
void setRpcLogEnabled(bool enabled);

// 'S' in the worker (the default), 'M' in a host.
char rpcSideLetter();
void setRpcSideLetter(char side);

// <common documents>/ORVIK/orvik_oxb_log.txt. The folder is created on the
// first write, readable by its owner only.
std::string rpcLogPath();

void rpc_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void rpc_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the text and shows it in a box titled "Error" (headless: stderr).
void rpc_error_box(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As rpc_error_box; nobody answering, the box closes by itself after timeout.
void rpc_timed_error_box(std::chrono::milliseconds timeout, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Appends text unchanged.
void rpc_log_write(const char* text);

// A broken invariant of the bridge: logged, then the process terminates.
[[noreturn]] void rpc_assert_failed(const char* source, int line, const char* function,
                                    const char* condition);

} // namespace Orvik::OXB

#define OXB_ASSERT(condition, source, function)                                                              \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::Orvik::OXB::rpc_assert_failed(source, __LINE__, function, #condition);                         \
    } while (false)

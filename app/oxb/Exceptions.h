#pragma once

#include <exception>

namespace Orvik::OXB {

// The other side shut the link down: the run ends without a message.
class silent_exception : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// The host process has gone while the worker waited for it. Carries the
// worker's exit code (0 when the host had asked it to quit, else 1) up to
// main, so every destructor runs on the way. Deliberately not a
// std::exception: handlers of a run must not take it for the run's error.
class host_gone_exception {
public:
    explicit host_gone_exception(int exitCode) : exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

} // namespace Orvik::OXB

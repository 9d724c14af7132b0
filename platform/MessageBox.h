#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Orvik::Platform {

enum class MessageBoxIcon { Information, Warning, Error };

// True when no box can be shown: the offscreen or minimal platform, or no
// display to connect to.
bool isHeadless();
// Replaces that answer (nullopt: ask the platform again), so tests can put
// the on-screen box up on the offscreen platform.
void overrideHeadless(std::optional<bool> headless);

// A plain system box with an OK button and no owner window, for errors that
// come before (or without) the application's own dialogs. Headless, the
// text goes to stderr and the call returns at once; it never blocks a run
// without a user.
// With a time-out above zero a box nobody answers closes by itself after
// it, so a process whose user has gone still ends.
void showMessageBox(const std::string& caption, const std::string& text,
                    MessageBoxIcon icon = MessageBoxIcon::Error,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

} // namespace Orvik::Platform

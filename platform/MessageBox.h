#pragma once

#include <string>

namespace Orvik::Platform {

enum class MessageBoxIcon { Information, Warning, Error };

// True when no box can be shown: the offscreen or minimal platform, or no
// display to connect to.
bool isHeadless();

// A plain system box with an OK button and no owner window, for errors that
// come before (or without) the application's own dialogs. Headless, the
// text goes to stderr and the call returns at once; it never blocks a run
// without a user.
void showMessageBox(const std::string& caption, const std::string& text,
                    MessageBoxIcon icon = MessageBoxIcon::Error);

} // namespace Orvik::Platform

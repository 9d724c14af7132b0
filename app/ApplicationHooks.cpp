/*
 * Holds one process-wide hook table, built empty on first use, so either function may come first.
 */
#include "app/ApplicationHooks.h"

namespace Orvik {

namespace {
ApplicationHooks& table()
{
    static ApplicationHooks hooks;
    return hooks;
}
} // namespace

void setApplicationHooks(const ApplicationHooks& hooks)
{
    table() = hooks;
}

const ApplicationHooks& applicationHooks()
{
    return table();
}

} // namespace Orvik

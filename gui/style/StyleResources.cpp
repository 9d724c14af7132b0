#include "gui/style/StyleResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must be used outside any namespace.
static std::mutex g_bundleMutex;
static bool g_bundleRegistered = false;

static void initBundle()
{
    Q_INIT_RESOURCE(style_bundle);
}
static void cleanupBundle()
{
    Q_CLEANUP_RESOURCE(style_bundle);
}

namespace Orvik::Style {

int registerStyleBundle()
{
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    if (!g_bundleRegistered) {
        initBundle();
        g_bundleRegistered = true;
    }
    return 1;
}

int unregisterStyleBundle()
{
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    if (g_bundleRegistered) {
        cleanupBundle();
        g_bundleRegistered = false;
    }
    return 1;
}

} // namespace Orvik::Style

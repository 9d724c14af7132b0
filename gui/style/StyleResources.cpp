/*
 * Makes the compiled-in style files and fonts available to Qt. The bundle can be registered and
 * unregistered repeatedly, with a flag under a mutex pairing the calls; the fonts are added once
 * and stay.
 */
#include "gui/style/StyleResources.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <mutex>

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must be used outside any namespace.
static std::mutex g_bundleMutex;
// Guarded by g_bundleMutex; read or write it only with the lock held.
static bool g_bundleRegistered = false;

static void initBundle()
{
    Q_INIT_RESOURCE(style_bundle);
}
static void cleanupBundle()
{
    Q_CLEANUP_RESOURCE(style_bundle);
}
static void initFonts()
{
    Q_INIT_RESOURCE(style_fonts);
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

int registerStyleFonts()
{
    static int added = -1;
    // -1 means not tried yet. A call before the GUI application exists returns 0 but keeps -1, so
    // a later call still loads the fonts.
    if (added >= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::max(added, 0);
    initFonts();
    added = 0;
    for (const char* file : {":/fonts/Roboto-Regular.ttf", ":/fonts/Roboto-Medium.ttf"})
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0)
            ++added;
    return added;
}

} // namespace Orvik::Style

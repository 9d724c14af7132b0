#include "gui/LibraryResources.h"

#include "gui/style/StyleResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must be used outside any namespace.
static std::mutex g_resourceMutex;
static bool g_registered = false;

static void initTranslationTree() { Q_INIT_RESOURCE(gui_translations); }
static void cleanupTranslationTree() { Q_CLEANUP_RESOURCE(gui_translations); }

namespace Orvik::GUI {

int initLibraryResources()
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    if (!g_registered) {
        initTranslationTree();
        Orvik::Style::registerStyleBundle();
        g_registered = true;
    }
    return 1;
}

int cleanupLibraryResources()
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    if (g_registered) {
        cleanupTranslationTree();
        Orvik::Style::unregisterStyleBundle();
        g_registered = false;
    }
    return 1;
}

} // namespace Orvik::GUI

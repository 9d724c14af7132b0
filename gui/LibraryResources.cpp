#include "gui/LibraryResources.h"

#include "gui/style/StyleResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must be used outside any namespace.
static std::mutex g_resourceMutex;
static bool g_registered = false;

static void initTranslationTree() { Q_INIT_RESOURCE(gui_translations); }
static void cleanupTranslationTree() { Q_CLEANUP_RESOURCE(gui_translations); }
// The dialogs' pictures: the eyedropper's cursor and icons, the menu button.
static void initDialogPictures() { Q_INIT_RESOURCE(dialog_pictures); }
static void cleanupDialogPictures() { Q_CLEANUP_RESOURCE(dialog_pictures); }

namespace Orvik::GUI {

int initLibraryResources()
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    if (!g_registered) {
        initTranslationTree();
        initDialogPictures();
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
        cleanupDialogPictures();
        Orvik::Style::unregisterStyleBundle();
        g_registered = false;
    }
    return 1;
}

} // namespace Orvik::GUI

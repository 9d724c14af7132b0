/*
 * Fills a table of hooks with the GUI library's functions and installs it in one call, so that
 * app/ reaches styles, resources and message boxes through it.
 */
#include "gui/GuiHooks.h"

#include "app/ApplicationHooks.h"
#include "gui/LibraryResources.h"
#include "gui/OrvikMessageBox.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

namespace Orvik::GUI {

namespace {
// Blocks in exec() until the box closes and passes its result on.
int runMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QWidget* parent)
{
    OrvikMessageBox box(icon, title, text, buttons, parent);
    return box.exec();
}
} // namespace

void registerApplicationHooks()
{
    ApplicationHooks hooks;
    // The lambdas drop the int results of the two resource functions.
    hooks.initLibraryResources = [] { initLibraryResources(); };
    hooks.cleanupLibraryResources = [] { cleanupLibraryResources(); };
    hooks.resolveStyleName = &Style::validStyleName;
    hooks.createStyle = &Style::createStyle;
    hooks.autoScale = &Style::autoScale;
    hooks.applyStyleScale = &Style::setScale;
    hooks.runMessageBox = &runMessageBox;
    setApplicationHooks(hooks);
}

} // namespace Orvik::GUI

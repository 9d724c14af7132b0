#include "gui/GuiHooks.h"

#include "app/ApplicationHooks.h"
#include "gui/LibraryResources.h"
#include "gui/OrvikMessageBox.h"
#include "gui/OrvikStyle.h"
#include "gui/StyleFactory.h"

#include <QApplication>

namespace Orvik::GUI {

namespace {
int runMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QWidget* parent)
{
    OrvikMessageBox box(icon, title, text, buttons, parent);
    return box.exec();
}

void applyStyleScale(QStyle* style, double scale)
{
    if (auto* orvik = qobject_cast<OrvikStyle*>(style)) {
        orvik->setScale(scale);
        return;
    }
    if (style)
        QApplication::setStyle(style);
}
} // namespace

void registerApplicationHooks()
{
    ApplicationHooks hooks;
    hooks.initLibraryResources = [] { initLibraryResources(); };
    hooks.cleanupLibraryResources = [] { cleanupLibraryResources(); };
    hooks.resolveStyleName = &Style::resolveStyleName;
    hooks.createStyle = &Style::createStyle;
    hooks.autoScale = &Style::autoScale;
    hooks.applyStyleScale = &applyStyleScale;
    hooks.runMessageBox = &runMessageBox;
    setApplicationHooks(hooks);
}

} // namespace Orvik::GUI

/*
 * Gives panels message boxes, file dialogs and settings through plain functions. An installed hook
 * or chooser takes the place of the real dialog, and without one the dialog is shown. The settings
 * functions go through the application object and also cope with its absence.
 */
#include "panels/PanelServices.h"

#include "app/ApplicationHooks.h"
#include "app/OrvikApplication.h"
#include "app/ProductInfo.h"
#include "app/SettingsGroup.h"
#include "gui/OrvikMessageBox.h"

#include <QFileDialog>

namespace Orvik::Document {

namespace {
// A static inside the function is built on first use, so it can be called during the start-up of
// other static objects.
PanelFileChooser& chooserSlot()
{
    static PanelFileChooser chooser;
    return chooser;
}
PanelFilesChooser& filesChooserSlot()
{
    static PanelFilesChooser chooser;
    return chooser;
}
} // namespace

int panelMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)
{
    const QString title = ProductInfo::productName();
    // Fetched on each call, so a hook set later still takes effect.
    if (const auto run = applicationHooks().runMessageBox)
        return run(icon, title, text, buttons, parent);
    OrvikMessageBox box(icon, title, text, buttons, parent);
    return box.exec();
}

void setPanelFileChooser(PanelFileChooser chooser)
{
    // Storing an empty chooser brings back the Qt dialogs.
    chooserSlot() = std::move(chooser);
}

QString choosePanelFile(bool save, QWidget* parent, const QString& caption, const QString& start,
                        const QString& filter)
{
    // One chooser serves both opening and saving and has to look at save.
    if (const PanelFileChooser& chooser = chooserSlot())
        return chooser(save, parent, caption, start, filter);
    // Cancelling either dialog gives an empty string, which callers must expect.
    return save ? QFileDialog::getSaveFileName(parent, caption, start, filter)
                : QFileDialog::getOpenFileName(parent, caption, start, filter);
}

void setPanelFilesChooser(PanelFilesChooser chooser)
{
    filesChooserSlot() = std::move(chooser);
}

QStringList choosePanelFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    if (const PanelFilesChooser& chooser = filesChooserSlot())
        return chooser(parent, caption, start, filter);
    return QFileDialog::getOpenFileNames(parent, caption, start, filter);
}

QVariant panelSetting(const QString& key, const QVariant& def)
{
    OrvikApplication* app = OrvikApplication::instance();
    if (!app)
        return def;
    return app->settingsGroup().value(key, def);
}

void setPanelSetting(const QString& key, const QVariant& value)
{
    // Without an application the value is dropped silently, and panelSetting then returns the
    // caller's default.
    if (OrvikApplication* app = OrvikApplication::instance())
        app->settingsGroup().setValue(key, value);
}

} // namespace Orvik::Document

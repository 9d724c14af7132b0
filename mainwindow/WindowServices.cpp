/*
 * Routes the window's requests to a replacement if one is set, and otherwise to the bridge, the
 * real message box or the application's settings. The replacements sit in function-local statics
 * that the setters overwrite and the other functions look up at each call, so a change takes
 * effect from the next call.
 */
#include "mainwindow/WindowServices.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "app/oxb/BridgeLog.h"
#include "gui/OrvikMessageBox.h"
#include "mainwindow/HostImage.h"
#include "platform/MessageBox.h"

namespace Orvik::MainWindow {

namespace {

// A static inside a function is built on first use, so a setter may run during the start-up of
// another source file.
MessageBoxAnswer& boxHook()
{
    static MessageBoxAnswer hook;
    return hook;
}

struct StoreChoice {
    // Not owned: the caller keeps the store alive while it is set here.
    ISettings* store = nullptr;
    QString root;
};

StoreChoice& storeChoice()
{
    static StoreChoice choice;
    return choice;
}

HostLink& link()
{
    static HostLink current;
    return current;
}

} // namespace

void setHostLink(HostLink replacement)
{
    // Replaces the three functions together: a link with only getMask filled puts the other two
    // back on the bridge.
    link() = std::move(replacement);
}

bool readHostImage(DataStorage::PixelPlane& plane, bool withAlpha)
{
    return link().readHostImage ? link().readHostImage(plane, withAlpha) : OXB::readHostImage(plane, withAlpha);
}

bool getHostMask(DataStorage::DataChannel& dst, const Detail::RectT<int>& hostRect, Detail::RectT<int>& maskRect,
                 bool resize)
{
    return link().getMask ? link().getMask(dst, hostRect, maskRect, resize)
                          : OXB::getMask(dst, hostRect, maskRect, resize);
}

bool putHostChannel(const DataStorage::DataChannel& src, int id, Detail::RectT<int> rect)
{
    return link().putChannel ? link().putChannel(src, id, rect) : OXB::putChannel(src, id, rect);
}

void setMessageBoxHook(MessageBoxAnswer hook)
{
    boxHook() = std::move(hook);
}

int showMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text, int buttons)
{
    // The hook comes before the headless test, so a test run without a display still gets its
    // chosen answers.
    if (boxHook())
        return boxHook()(icon, title, text, buttons, parent);
    // Without a display nobody could answer a modal box: the run would wait
    // for ever. The text goes to the bridge's error log and stderr, and the
    // box counts as closed.
    if (Platform::isHeadless()) {
        // The text is passed as an argument, not as the format, so per cent signs in it print as
        // they are.
        OXB::rpc_error("%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        Platform::showMessageBox(title.toStdString(), text.toStdString(),
                                 icon == QMessageBox::Critical  ? Platform::MessageBoxIcon::Error
                                 : icon == QMessageBox::Warning ? Platform::MessageBoxIcon::Warning
                                                                : Platform::MessageBoxIcon::Information);
        // Matches no standard button, so callers must treat 0 as no choice made.
        return 0;
    }
    OrvikMessageBox box(icon, title, text, QMessageBox::StandardButtons(buttons), parent);
    return box.exec();
}

void setSettingsStore(ISettings* store, const QString& root)
{
    storeChoice() = {store, root};
}

std::unique_ptr<SettingsGroupRW> openRootSettings()
{
    const StoreChoice& choice = storeChoice();
    // A store that was set wins even when an application object exists.
    if (choice.store)
        return std::make_unique<SettingsGroupRW>(choice.store, choice.root);
    if (OrvikApplication* app = OrvikApplication::instance())
        return std::make_unique<SettingsGroupRW>(app->settingsGroup());
    return nullptr;
}

std::unique_ptr<SettingsGroupRW> openStyleSettings()
{
    const StoreChoice& choice = storeChoice();
    // Leaves out choice.root on purpose, since these settings do not belong to the run's root
    // group.
    if (choice.store)
        return std::make_unique<SettingsGroupRW>(choice.store, QString());
    if (OrvikApplication* app = OrvikApplication::instance())
        return std::make_unique<SettingsGroupRW>(app->styleSettingsGroup());
    return nullptr;
}

} // namespace Orvik::MainWindow

#pragma once
// What the main window asks of its surroundings, replaceable for tests:
// the host link (a fake host instead of the bridge), the modal message
// boxes (answered by a hook instead of a person) and the settings store of
// the run's root group (a temporary file instead of the user's store). The
// run flags stay the run record's (OXB::setCurrentRun).
#include "storage/Geometry.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace Orvik {
class ISettings;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Orvik::DataStorage

namespace Orvik::MainWindow {

// The host image exchange the window uses; an empty member is the bridge's
// own function (mainwindow/HostImage.h).
struct HostLink {
    std::function<bool(DataStorage::PixelPlane& plane, bool withAlpha)> readHostImage;
    std::function<bool(DataStorage::DataChannel& dst, const Detail::RectT<int>& hostRect,
                       Detail::RectT<int>& maskRect, bool resize)>
        getMask;
    std::function<bool(const DataStorage::DataChannel& src, int id, Detail::RectT<int> rect)> putChannel;
};
// A default-constructed link restores the bridge.
void setHostLink(HostLink link);
bool readHostImage(DataStorage::PixelPlane& plane, bool withAlpha);
bool getHostMask(DataStorage::DataChannel& dst, const Detail::RectT<int>& hostRect, Detail::RectT<int>& maskRect,
                 bool resize);
bool putHostChannel(const DataStorage::DataChannel& src, int id, Detail::RectT<int> rect);

// Answers a modal box with the standard button pressed (0 when closed).
using MessageBoxAnswer = std::function<int(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           int buttons, QWidget* parent)>;

// An empty function restores the program's own modal box; without a display
// the text is logged and goes to stderr, and the answer is 0.
void setMessageBoxHook(MessageBoxAnswer hook);
int showMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                   int buttons);

// A store to use in place of the application's (null restores it), and the
// root group opened in it.
void setSettingsStore(ISettings* store, const QString& root = QString());
// The run's root group; null when there is neither an application object
// nor a store (the window then keeps its defaults and saves nothing).
std::unique_ptr<SettingsGroupRW> openRootSettings();
// The top level of the same store: "Style" and "UIScale" live there, where
// the application reads them when it starts.
std::unique_ptr<SettingsGroupRW> openStyleSettings();

} // namespace Orvik::MainWindow

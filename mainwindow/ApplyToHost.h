#pragma once
// The end of a successful run: the foreground layer's image, with the mask
// the user made as its alpha, goes back to the host channel by channel.

#include "storage/Geometry.h"

#include <cstdint>
#include <functional>

class DataUtils;
class QWidget;

namespace Orvik::DataStorage {
class DataChannel;
}

namespace Orvik::MainWindow {

enum class ApplyOutcome {
    Declined, // the mask holds one value and the user answered No: nothing sent
    Failed,   // a channel could not be sent: the error was shown
    Sent,     // every channel is at the host: the window may close
};

// Sends one channel over a host rectangle; the window's host link
// (putHostChannel) unless replaced.
using ChannelSender = std::function<bool(const DataStorage::DataChannel&, int id, Detail::RectT<int> rect)>;

// Asks (parent of the boxes: window; through the window's box hook) when the
// mask is uniform, then sends
// every channel of the result, colour first and the mask as alpha, in
// ascending id order. Sets *resultCode to 0 on success and to cancelled on a
// failed send; a declined question leaves it. Bridge exceptions pass through.
ApplyOutcome applyToHost(QWidget* window, const ::DataUtils& data, std::uint16_t* resultCode,
                         const ChannelSender& send = {});

} // namespace Orvik::MainWindow

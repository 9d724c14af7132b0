#include "mainwindow/ApplyToHost.h"

#include "app/oxb/MessageLoop.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/WindowServices.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QApplication>

#include <stdexcept>

namespace Orvik::MainWindow {

using namespace DataStorage;

namespace {

constexpr int kYes = 0x4000;
constexpr int kNo = 0x10000;
constexpr int kOk = 0x400;

} // namespace

ApplyOutcome applyToHost(QWidget* window, const ::DataUtils& data, std::uint16_t* resultCode,
                         const ChannelSender& send)
{
    const Document::WorkSpace* workspace = data.workspace();
    const Document::DocumentData* document = workspace ? workspace->GetDocument().data() : nullptr;
    const Document::Layer* foreground = document ? document->FindLayer(data.foregroundTag).data() : nullptr;
    if (!foreground || !foreground->GetPixels() || !foreground->GetMask())
        throw std::logic_error("Apply: the document has no foreground layer with a mask");
    const PixelPlane& content = *foreground->GetPixels();
    const DataChannel& mask = *foreground->GetMask();

    std::uint64_t value = 0; // room for any element type
    if (mask.isUniform(&value)) {
        const int answer = showMessageBox(
            QMessageBox::Question, window, QApplication::translate("QApplication", "Warning"),
            QApplication::translate("QApplication", "There is no mask, the result will be empty.\nDo you want to continue ?"),
            kYes | kNo);
        // Only a plain Yes sends an empty cut-out; a box closed by Escape
        // or its title bar is no consent either.
        if (answer != kYes)
            return ApplyOutcome::Declined;
    }

    const auto failed = [&] {
        showMessageBox(QMessageBox::Critical, window, QApplication::translate("PluginUI", "Error"),
                       QApplication::translate("PluginUI", "Error saving image data back to host application"), kOk);
        *resultCode = OXB::kRunCancelled;
        return ApplyOutcome::Failed;
    };
    const OXB::RectT<int> hostRect = OXB::hostImageRect();
    const PixelFormat format = OXB::hostPixelFormat(true);
    // Nothing to send is no success: the host would keep its old pixels.
    if (hostRect.width() < 1 || hostRect.height() < 1 || format.getChannels().isEmpty())
        return failed();
    // Without a profile from the host the document is in the working space
    // of its model: keep that, so nothing is converted on the way back.
    ProfileRef profile = OXB::DocumentProfile();
    if (!profile)
        profile = content.profile();
    PixelPlane out(format, ISize{hostRect.width(), hostRect.height()}, profile);
    copyData(out, content, IRect{0, 0, hostRect.width(), hostRect.height()}, IPoint{0, 0});
    out.copyChannelFrom(mask, kChAlpha, out.rect(), IPoint{0, 0});

    const ChannelSender sender = send ? send : ChannelSender(&putHostChannel);
    for (int id : out.getChannels(ChannelSet(kAllChannelsMask)))
        if (!sender(*out.getChannel(id), id, hostRect))
            return failed();
    qWarning("PUI.K3\n");
    *resultCode = 0;
    return ApplyOutcome::Sent;
}

} // namespace Orvik::MainWindow

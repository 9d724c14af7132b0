// The window's apply seam: the result goes back to the host through the
// host link. For now the image goes back as the host sent it (the Original
// layer, alpha included); the mask as alpha comes with the apply proper.
#include "mainwindow/PluginUI.h"

#include "app/ProductInfo.h"
#include "app/oxb/MessageLoop.h"
#include "app/oxb/RunRecord.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/WindowServices.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <QMessageBox>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// Every channel of the host's format from the untouched original.
bool writeBack(const Document::WorkSpace& workspace, std::uint32_t originalId)
{
    const auto& document = workspace.GetDocument();
    if (!document)
        return false;
    const Document::Layer::ptr_t& original = document->FindLayer(originalId);
    const PixelPlane* plane = original ? original->GetPixels().get() : nullptr;
    if (!plane)
        return false;
    const PixelFormat format = OXB::hostPixelFormat(true);
    const OXB::RectT<int> rect = OXB::hostImageRect();
    for (int id : format.getChannels()) {
        const DataChannel* channel = plane->getChannel(id);
        if (!channel || !MainWindow::putHostChannel(*channel, id, rect))
            return false;
    }
    return true;
}

} // namespace

void PluginUI::saveChanges()
{
    if (!m_interactive)
        return;
    bool written = false;
    try {
        written = writeBack(*m_workspace, m_data->originalId);
    } catch (...) {
        // The link itself failed: the run ends with that error.
        OXB::endRunWithException(std::current_exception());
        return;
    }
    if (written) {
        qWarning("PUI.K3\n");
        *m_resultCode = 0;
        close();
        return;
    }
    *m_resultCode = OXB::kRunCancelled;
    auto* box = new QMessageBox(QMessageBox::Critical, ProductInfo::productName(),
                                tr("Error saving image data back to host application"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("saveErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

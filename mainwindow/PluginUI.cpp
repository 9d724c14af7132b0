#include "mainwindow/PluginUI.h"

#include "app/ProductInfo.h"
#include "app/oxb/MessageLoop.h"
#include "app/oxb/RunRecord.h"
#include "mainwindow/HostImage.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// An 8-bit copy of one channel as rows of width bytes.
std::vector<std::uint8_t> bytesOf(const PixelPlane& plane, int id)
{
    const DataChannel* channel = plane.getChannel(id);
    std::vector<std::uint8_t> bytes(std::size_t(plane.width()) * std::size_t(plane.height()), 0);
    if (!channel)
        return bytes;
    const DataChannel eight = channel->type() == kTypeUInt8 ? *channel : DataChannel(*channel, kTypeUInt8);
    getData(eight, eight.rect(), bytes.data(), unsigned(plane.width()));
    return bytes;
}

// What the host image looks like, well enough to see what is being cut out.
QImage previewOf(const PixelPlane& plane)
{
    QImage image(plane.width(), plane.height(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    std::vector<std::uint8_t> c[4];
    const int mode = OXB::runRecord().colorMode;
    const int ids[4][4] = {{kChRed, kChGreen, kChBlue, 0},
                           {kChL, kChL, kChL, 0},
                           {kChGray, kChGray, kChGray, 0},
                           {kChCyan, kChMagenta, kChYellow, kChBlack}};
    const int* use = ids[std::clamp(mode, 1, 4) - 1];
    for (int i = 0; i < 4; ++i)
        if (use[i])
            c[i] = bytesOf(plane, use[i]);
    const std::vector<std::uint8_t> alpha = bytesOf(plane, kChAlpha);
    for (int y = 0; y < plane.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < plane.width(); ++x) {
            const std::size_t at = std::size_t(y) * plane.width() + x;
            int rgb[3] = {c[0][at], c[1][at], c[2][at]};
            if (mode == OXB::HostCMYK)
                for (int& v : rgb)
                    v = (255 - v) * (255 - c[3][at]) / 255;
            line[x] = qRgba(rgb[0], rgb[1], rgb[2], alpha[at]);
        }
    }
    return image;
}

} // namespace

PluginUI::PluginUI(QWidget* parent, Qt::WindowFlags flags, std::uint16_t* resultCode)
    : QWidget(parent, flags), m_resultCode(resultCode), m_image(std::make_unique<PixelPlane>()),
      m_selection(std::make_unique<DataChannel>())
{
    *m_resultCode = OXB::kRunCancelled;
    const OXB::RunRecord& record = OXB::runRecord();
    if (!record.hasAlpha)
        throw std::runtime_error("Source image has no alpha channel");
    if (record.alphaLocked)
        throw std::runtime_error("Source image has read-only alpha channel");
    if (!OXB::readHostImage(*m_image, true))
        throw std::runtime_error("Source image load error");
    m_hasSelection = OXB::getMask(*m_selection, OXB::hostImageRect(), m_selectionRect, false);
    buildWindow();
}

PluginUI::~PluginUI() = default;

void PluginUI::buildWindow()
{
    const QString file = OXB::hostFileName();
    setWindowTitle(file.isEmpty() ? ProductInfo::productName()
                                  : ProductInfo::productName() + QStringLiteral(" - ") + file);
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("imageView"));
    m_view->setAlignment(Qt::AlignCenter);
    QImage preview = previewOf(*m_image);
    if (!preview.isNull()) {
        const QSize room = screen() ? screen()->availableSize() * 0.75 : QSize(1024, 768);
        if (preview.width() > room.width() || preview.height() > room.height())
            preview = preview.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_view->setPixmap(QPixmap::fromImage(preview));
    }
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_apply, &QPushButton::clicked, this, &PluginUI::saveChanges);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

bool PluginUI::writeBack()
{
    // The result in the host's format; the mask goes into its alpha channel
    // (for now the host's own alpha: no tool has changed it yet).
    const PixelFormat format = OXB::hostPixelFormat(true);
    const OXB::RectT<int> rect = OXB::hostImageRect();
    for (int id : format.getChannels()) {
        const DataChannel* channel = m_image->getChannel(id);
        if (!channel || !OXB::putChannel(*channel, id, rect))
            return false;
    }
    return true;
}

void PluginUI::saveChanges()
{
    bool written = false;
    try {
        written = writeBack();
    } catch (...) {
        // The link itself failed: the run ends with that error.
        OXB::endRunWithException(std::current_exception());
        return;
    }
    if (written) {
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

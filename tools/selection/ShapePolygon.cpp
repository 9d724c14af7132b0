// The polygon rasteriser: the toolkit's painter fills the path into a
// grayscale image, which is then copied into the mask.
#include "tools/selection/ShapeRaster.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace Orvik::ShapeRaster {

IRect rasterPolygon(DataStorage::DataChannel& mask, const std::vector<DPoint>& vertices, bool antialias)
{
    // An empty vertex list also gives an empty area, so past this check vertices[0] exists.
    const IRect p = polygonArea(vertices, mask.size());
    if (p.isEmpty())
        return {};
    QImage image(p.width(), p.height(), QImage::Format_Grayscale8);
    if (image.isNull())
        throw std::runtime_error("Not enough memory for the selection shape");
    // A new QImage holds uninitialised memory.
    image.fill(0);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(QBrush(Qt::black));
        painter.setRenderHint(QPainter::Antialiasing, antialias);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::white));
        QPainterPath path;
        // Winding fill keeps a lasso that loops over itself in one direction solid; odd-even would
        // leave a hole there.
        path.setFillRule(Qt::WindingFill);
        path.moveTo(vertices[0].x - p.left, vertices[0].y - p.top);
        for (std::size_t i = 1; i < vertices.size(); ++i)
            path.lineTo(vertices[i].x - p.left, vertices[i].y - p.top);
        painter.drawPath(path);
    }
    // Scan lines are padded to 4 bytes, so 5 pixels take 8; the stride has to be bytesPerLine, not
    // the width.
    DataStorage::setData(mask, p, image.constBits(), unsigned(image.bytesPerLine()));
    return p;
}

} // namespace Orvik::ShapeRaster

// The old skin: sliders from skin images over the platform's default style.
#include "gui/style/StyleFamily.h"
#include "gui/style/StylePalette.h"

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QXmlStreamReader>

namespace Orvik::Style {

namespace {
const char kBlueBrush[] = "skin/slider_blue_brush.png";
const char kGreyBrush[] = "skin/slider_grey_brush.png";
const char kLeftCap[] = "skin/slider_left_brush.png";
const char kRightCap[] = "skin/slider_right_brush.png";
const char kHandle[] = "skin/slider_brush.png";
} // namespace

OrvikOldStyle::OrvikOldStyle()
{
    setObjectName(QStringLiteral("OrvikOldStyle"));
    setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
}

QString OrvikOldStyle::resourcePath() const
{
    return property("ResourcePath").toString();
}

bool OrvikOldStyle::loadPixmap(const QString& name, QPixmap& pixmap) const
{
    if (QPixmapCache::find(name, &pixmap))
        return true;
    if (!pixmap.load(resourcePath() + name))
        return false;
    QPixmapCache::insert(name, pixmap);
    return true;
}

QPalette OrvikOldStyle::standardPalette() const
{
    // Tried once: a missing file is reported once and leaves the default palette.
    if (!m_paletteLoaded) {
        m_paletteLoaded = true;
        const QString path = QStringLiteral(":/Styles/OrvikStyle/Standard.palette");
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QXmlStreamReader reader(&file);
            m_palette = readPalette(reader, QPalette());
        } else {
            qDebug() << "Can not find standard palette file:" << path;
        }
    }
    return m_palette;
}

void OrvikOldStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                       const QWidget* w) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    if (cc != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, w);
    const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, w);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    QPixmap image;
    if (slider->subControls.testFlag(SC_SliderGroove) && groove.isValid() && horizontal) {
        if (loadPixmap(QLatin1String(kBlueBrush), image))
            p->drawTiledPixmap(
                QRectF(groove.left(), groove.top(), handle.left() - groove.left(), groove.height()), image,
                QPointF(0, 0));
        if (loadPixmap(QLatin1String(kGreyBrush), image))
            p->drawTiledPixmap(
                QRectF(handle.left(), handle.top(), groove.width() - handle.left(), groove.height()), image,
                QPointF(0, 0));
        if (loadPixmap(QLatin1String(kLeftCap), image))
            p->drawPixmap(groove.left(), groove.top(), image);
        if (loadPixmap(QLatin1String(kRightCap), image))
            p->drawPixmap(groove.right() - 1, groove.top(), image);
    }
    if (slider->subControls.testFlag(SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        QStyleOptionSlider ticks(*slider);
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, p, w);
    }
    if (slider->subControls.testFlag(SC_SliderHandle) && handle.isValid() && horizontal &&
        loadPixmap(QLatin1String(kHandle), image))
        p->drawPixmap(handle.topLeft(), image);
}

QStyle::SubControl OrvikOldStyle::hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                                        const QPoint& pos, const QWidget* w) const
{
    return QProxyStyle::hitTestComplexControl(cc, opt, pos, w);
}

QRect OrvikOldStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                    const QWidget* w) const
{
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

int OrvikOldStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    // Read straight from the folder, not through the cache.
    const auto imageSize = [this](const char* name) {
        return QPixmap(resourcePath() + QLatin1String(name)).size();
    };
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    int value = -1;
    switch (m) {
    case PM_SliderThickness:
        value = imageSize(kHandle).height();
        break;
    case PM_SliderControlThickness:
        value = imageSize(kGreyBrush).height();
        break;
    case PM_SliderLength:
        value = imageSize(kHandle).width();
        break;
    case PM_SliderTickmarkOffset:
        value = slider ? QProxyStyle::pixelMetric(m, opt, w) : 0;
        break;
    case PM_SliderSpaceAvailable:
        if (!slider)
            value = 0;
        else
            value = (slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height()) -
                    imageSize(kHandle).width();
        break;
    default:
        break;
    }
    return value == -1 ? QProxyStyle::pixelMetric(m, opt, w) : value;
}

QSize OrvikOldStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                      const QWidget* w) const
{
    if (ct != CT_Slider)
        return QProxyStyle::sizeFromContents(ct, opt, size, w);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    if (!slider)
        return size;
    const int thickness = pixelMetric(PM_SliderThickness, slider, w);
    const int offset = pixelMetric(PM_SliderTickmarkOffset, slider, w);
    int cross = thickness;
    if (slider->tickPosition & QSlider::TicksBelow)
        cross += offset;
    if (slider->tickPosition & QSlider::TicksAbove)
        cross += offset;
    QSize result = size;
    if (slider->orientation == Qt::Horizontal)
        result.setHeight(cross);
    else
        result.setWidth(cross);
    return result;
}

int OrvikOldStyle::styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w,
                             QStyleHintReturn* ret) const
{
    if (sh == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(sh, opt, w, ret);
}

} // namespace Orvik::Style

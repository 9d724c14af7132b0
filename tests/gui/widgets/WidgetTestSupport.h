#pragma once

#include "gui/style/StyleOptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QWheelEvent>
#include <QWidget>

#include <optional>

// Mouse and wheel events sent straight to a widget, with the button state the
// test names (QTest's moves go through the cursor).
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void pressAt(QWidget* w, const QPoint& at)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void dragTo(QWidget* w, const QPoint& at)
{
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
inline void hoverAt(QWidget* w, const QPoint& at)
{
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}
inline void releaseAt(QWidget* w, const QPoint& at)
{
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void sendWheelStep(QWidget* widget, int steps = 1)
{
    const QPoint at = widget->rect().center();
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A style that draws through Fusion and keeps a copy of the last option
// record each of the program's own value controls handed it.
class RecordingStyle : public QProxyStyle {
public:
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        using namespace Orvik::Style;
        if (cc == CC_Slider) {
            if (const auto* gradient = gradientSliderOption(opt))
                slider = *gradient;
        } else if (cc == CC_ColorSlider) {
            if (const auto* color = ownOption<StyleOptionColorSlider>(opt))
                colorSlider = *color;
            return;
        } else if (cc == CC_DualSlider) {
            if (const auto* dual = dualSliderTracks(opt))
                dualSlider = *dual;
            return;
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (ce == Orvik::Style::CE_ViewTab) {
            if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt))
                viewTab = *static_cast<const Orvik::Style::StyleOptionViewTab*>(tool);
            return;
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }

    mutable std::optional<Orvik::Style::StyleOptionGradientSlider> slider;
    mutable std::optional<Orvik::Style::StyleOptionColorSlider> colorSlider;
    mutable std::optional<Orvik::Style::StyleOptionDualSliderTracks> dualSlider;
    mutable std::optional<Orvik::Style::StyleOptionViewTab> viewTab;
};

// A parameter row whose reports are logged as "value v" and "final v", with
// the means to drive its slider one pixel per position.
template <class Row, class V>
struct LoggedParamRow {
    Row row;
    QStringList events;

    LoggedParamRow()
    {
        QObject::connect(&row, &Row::valueChanged, [this](V v) { events << QStringLiteral("value %1").arg(v); });
        QObject::connect(&row, &Row::finalizedValue, [this](V v) { events << QStringLiteral("final %1").arg(v); });
    }
    // The row (and so its slider) sized so that the handle travels one pixel
    // per position.
    void sizeSlider()
    {
        auto* s = row.slider();
        const int width = s->maximum() - s->minimum() + 1 + 2 * s->halfHandle();
        row.resize(width, 48);
        s->resize(width, s->height());
    }
    QPoint at(int position) const { return QPoint(row.slider()->halfHandle() + position, 10); }
};

#pragma once

#include <QCommonStyle>

// Draws a tool button as its bare icon and text, without a panel; installed
// on single buttons with QWidget::setStyle by whoever owns it. Every other
// control goes to the application style.
class OrvikToolButtonStyle : public QCommonStyle {
    Q_OBJECT

public:
    using QCommonStyle::QCommonStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

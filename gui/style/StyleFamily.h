#pragma once

#include "gui/style/OrvikStyle.h"

#include <QProxyStyle>

class QStyleOptionTab;
class QStyleOptionButton;
class QStyleOptionComboBox;
class QStyleOptionFrame;
class QStyleOptionMenuItem;
class QStyleOptionSlider;
class QStyleOptionToolButton;
class QImage;

// The named styles of the family. Each differs from its base by its object
// name and its resource folder ":/Styles/<name>/"; their own drawing comes
// later and until then they draw like OrvikStyle.
namespace Orvik::Style {

class DarkStyle : public OrvikStyle {
    Q_OBJECT
public:
    DarkStyle();
};

class MidStyle : public OrvikStyle {
    Q_OBJECT
public:
    MidStyle();
};

// The flat Modern family. Frame, metrics and hints in ModernStyle.cpp,
// geometry in ModernStyleGeometry.cpp, primitives in ModernStylePrimitives.cpp.
class ModernStyle : public OrvikStyle {
    Q_OBJECT
public:
    ModernStyle();
    bool isModern() const override { return true; }

    void polish(QApplication* app) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using OrvikStyle::polish;
    using OrvikStyle::unpolish;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    // Controls in ModernStyleControls.cpp, complex controls in
    // ModernStyleComplex.cpp, the program's own elements in ModernStyleCustom.cpp.
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w = nullptr) const override;
    int styleHint(StyleHint sh, const QStyleOption* opt = nullptr, const QWidget* w = nullptr,
                  QStyleHintReturn* ret = nullptr) const override;

    void tabLayout(const QStyleOptionTab* opt, const QWidget* widget, QRect* textRect,
                   QRect* iconRect) const override;
    // The keyboard-focus frame of complex controls (only with State_HasFocus).
    void drawFocusFrame(const QStyleOption* opt, QPainter* painter) const;
    // A picture file centred on a point, every pixel QColor::lighter(factor).
    static void drawLightenedPixmap(QPainter* painter, const QString& path, const QPointF& centre,
                                    int factor);
    // Loads a file at the interface scale into the pixmap cache under its path.
    static bool cachePixmap(const QString& path);

    // The glow behind a text-only tool button's text: extended colour 112 with
    // an alpha by each pixel's distance to the nearest letter pixel.
    QImage textGlow(const QStyleOptionToolButton* tool, const QWidget* w) const;

private:
    void drawModernPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                             const QWidget* w) const;
    void drawModernControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawModernComplex(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                           const QWidget* w) const;
    void drawModernTabShape(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const;
    void drawModernTabLabel(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const;
    void drawModernMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const;
    void drawModernButtonLabel(const QStyleOptionButton* button, QPainter* p, const QWidget* w) const;
    void drawModernComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const;
    void drawModernShapedFrame(const QStyleOptionFrame* frame, QPainter* p, const QWidget* w) const;
    void drawModernToolButton(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    bool drawCustomControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    bool drawCustomComplex(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                           const QWidget* w) const;
    void drawHalfDisc(QPainter* p, const QRect& rect, bool left) const;
};

class ModernGray : public ModernStyle {
    Q_OBJECT
public:
    ModernGray();
};

// The worker's default style; its light and middle-grey variants derive from it.
class ModernDarkShadow : public ModernStyle {
    Q_OBJECT
public:
    ModernDarkShadow();

    void polish(QApplication* app) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using ModernStyle::polish;
    using ModernStyle::unpolish;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // Sizes in ModernDarkShadowGeometry.cpp, primitives in ModernDarkShadowPrimitives.cpp.
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    // Controls in ModernDarkShadowControls.cpp.
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    // Complex controls in ModernDarkShadowComplex.cpp.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;

private:
    void drawShadowSpinBox(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    void drawShadowComboBox(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    void drawShadowScrollBar(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    void drawShadowSlider(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    void drawShadowToolButton(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    bool drawShadowControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawShadowMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const;
    void drawShadowTabShape(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const;
    void drawShadowScrollSlider(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w) const;
    void drawShadowComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const;
    void drawShadowViewTab(const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    bool drawShadowPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                             const QWidget* w) const;
    void drawShadowToolPanel(const QStyleOption* opt, QPainter* p, const QWidget* w) const;
};

class ModernLightShadow : public ModernDarkShadow {
    Q_OBJECT
public:
    ModernLightShadow();
};

class ModernMidShadow : public ModernDarkShadow {
    Q_OBJECT
public:
    ModernMidShadow();
};

// Whether the widget or an ancestor is a floating dock panel (known by class
// name: the dock lives in a higher layer). False for null.
bool isInFloatingDock(const QWidget* widget);

// The old skin: a proxy over the platform's default style, not an OrvikStyle
// (scale 1, no extended colours). No meta-object of its own. Horizontal
// sliders are drawn from the skin images, which also give the slider sizes.
class OrvikOldStyle : public QProxyStyle {
public:
    OrvikOldStyle();

    QPalette standardPalette() const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, const QPoint& pos,
                                     const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w = nullptr) const override;
    int styleHint(StyleHint sh, const QStyleOption* opt = nullptr, const QWidget* w = nullptr,
                  QStyleHintReturn* ret = nullptr) const override;

    // A skin image through the pixmap cache, keyed by the bare name.
    virtual bool loadPixmap(const QString& name, QPixmap& pixmap) const;
    virtual QString resourcePath() const;

private:
    mutable bool m_paletteLoaded = false;
    mutable QPalette m_palette;
};

} // namespace Orvik::Style

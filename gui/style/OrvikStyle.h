#pragma once

#include "gui/style/BaseStyle.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPalette>
#include <QPixmap>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QStyleOptionButton;
class QStyleOptionComboBox;
class QStyleOptionFrame;
class QStyleOptionGroupBox;
class QStyleOptionProgressBar;
class QStyleOptionToolBar;
class QStyleOptionToolButton;
class QWindow;
class QStyleOptionMenuItem;
class QStyleOptionSlider;
class QStyleOptionSpinBox;
class QStyleOptionTab;
class QStyleOptionTabWidgetFrame;

namespace Orvik::Style {

// Extended colours by role number (1 to 128, see StylePalette.h) as ARGB.
using ExtendedPalette = QMap<int, QRgb>;

void setScale(QStyle* style, double factor);

// What the program's styles share: the interface scale, the resource folder
// (the dynamic property "ResourcePath", so a style can be re-pointed), the two
// palettes read from that folder on first use, the pixmap loader with its
// fallback folders and the "no colour" pattern. It polishes widgets, supplies
// the standard icons, paints item text, animates busy progress bars and runs
// the global slider mode. It measures (OrvikStyleMetrics.cpp,
// OrvikStyleGeometry.cpp) and paints (OrvikStylePrimitives.cpp,
// OrvikStyleControls.cpp, OrvikStyleBars.cpp, OrvikStyleComplex.cpp,
// OrvikStyleToolButton.cpp, OrvikStyleOwnControls.cpp) for itself; what it
// leaves goes to the common style.
// The pixmap-cache key of a drawn picture: prefix, state, direction, active
// parts of a complex option, palette and size.
QString pixmapCacheKey(const QString& prefix, const QStyleOption* option, const QSize& size);
// The platform window of the widget's top-level window (none without widget).
QWindow* topLevelWindowHandle(const QWidget* widget);
// Tiles the indexed "skin/toolbar-handle-simple.png" along rect in direction,
// recoloured from the option's palette.
void drawHandlePattern(QPainter* painter, const QStyleOption* option, const QRect& rect, Qt::Orientation direction,
                       const QWidget* widget);

class OrvikStyle : public BaseStyle {
    Q_OBJECT

public:
    OrvikStyle();
    ~OrvikStyle() override;

    bool isModern() const override { return false; }
    // Built from resourcePath() + "Extended.palette" on first use; a missing or
    // unreadable file leaves it empty (debug record only).
    virtual const ExtendedPalette& extendedPalette() const;
    virtual QString resourcePath() const;
    // A picture of the resource folder through the pixmap cache, falling back to
    // the DarkStyle (for the dark styles) and OrvikStyle folders.
    virtual bool cachedPixmap(const char* name, QPixmap& out) const;
    // The folder that holds every style's folder, where the fallback chain
    // looks (":/Styles/"); tests point it elsewhere to see a missing picture.
    QString stylesRoot() const { return m_stylesRoot; }
    void setStylesRoot(const QString& root) { m_stylesRoot = root; }
    // The checkerboard that stands for "no colour"; cellSize < 1 derives the
    // cell from the scale.
    virtual QPixmap emptyPattern(int cellSize) const;

    double scaleFactor() const { return m_scale; }
    double scaled(double v) const { return v * m_scale; }
    QColor extendedColor(int role, const QColor& fallback) const;

    // Milliseconds since the first busy progress bar showed, in 40 ms steps.
    int animationStep() const { return m_animateStep; }
    // Milliseconds since the animation started; a wall clock unless a test
    // hands in its own. Read on every tick of the animation timer.
    using AnimationClock = std::function<std::int64_t()>;
    void setAnimationClock(AnimationClock clock);
    bool isAnimating(const QObject* bar) const { return m_animations.contains(const_cast<QObject*>(bar)); }
    int animationTimerId() const { return m_animateTimer; } // 0 when no bar is animated

    QPalette standardPalette() const override;
    void polish(QApplication* app) override;
    void unpolish(QApplication* app) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, const QPoint& pt,
                                     const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w = nullptr) const override;
    int styleHint(StyleHint sh, const QStyleOption* opt = nullptr, const QWidget* w = nullptr,
                  QStyleHintReturn* ret = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap sp, const QStyleOption* opt = nullptr,
                           const QWidget* w = nullptr) const override;
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt = nullptr,
                       const QWidget* w = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* opt) const override;
    int layoutSpacing(QSizePolicy::ControlType c1, QSizePolicy::ControlType c2, Qt::Orientation o,
                      const QStyleOption* opt = nullptr, const QWidget* w = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Lays out a tab's text and icon (tab options of version 3); the
    // rectangles are left alone where there is nothing to place.
    virtual void tabLayout(const QStyleOptionTab* opt, const QWidget* widget, QRect* textRect,
                           QRect* iconRect) const;

protected:
    void timerEvent(QTimerEvent* event) override;
    // "TopBar": no margins or frame, the extended top-bar colour as background.
    void polishTopBar(QWidget* widget, bool whiteText) const;
    // "orvikIcon" gives a button without an icon the style icon; with a shape
    // its icon size follows "orvikIconSize" or the icon.
    static void polishButtonIcon(QAbstractButton* button);
    // A length at the style's scale, truncated; odd() also sets the lowest bit.
    int sc(double v) const;
    int odd(double v) const;
    // A handle panel's grip, where its record asks for one; the option's
    // rectangle is left on the grip, where the caller reads it.
    void drawPanelHandle(const QStyleOption* opt, QPainter* p, const QWidget* w) const;

private:
    int customPixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const;
    QSize menuItemSize(const QStyleOptionMenuItem* item, const QSize& size, const QWidget* w) const;
    QSize spinBoxSize(const QStyleOptionSpinBox* spin, const QSize& size, const QWidget* w) const;
    QRect scrollBarRect(const QStyleOptionSlider* bar, SubControl sc, const QWidget* w) const;
    QRect sliderRect(const QStyleOptionSlider* slider, SubControl sc, const QWidget* w) const;
    QRect groupBoxRect(const QStyleOptionGroupBox* group, SubControl part, const QWidget* w) const;
    QRect tabButtonRect(const QStyleOptionTab* tab, bool left, const QWidget* w) const;
    void drawOwnPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p) const;
    void drawArrowIndicator(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawToolButtonPanel(const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawBranch(const QStyleOption* opt, QPainter* p, const QColor& dotted) const;
    void drawMenuCheckMark(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const;
    void drawToolBarHandle(const QStyleOption* opt, QPainter* p, const QWidget* w, const QColor& backdrop) const;
    void drawTriangularTabFrame(const QStyleOptionTabWidgetFrame* frame, QPainter* p, const QWidget* w) const;
    void drawWindowFrame(const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    bool drawMenuControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const;
    void drawWrappedButtonLabel(const QStyleOptionButton* button, QPainter* p, const QWidget* w) const;
    void drawTab(ControlElement ce, const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const;
    void drawProgressContents(const QStyleOptionProgressBar* bar, QPainter* p) const;
    void drawProgressLabel(const QStyleOptionProgressBar* bar, QPainter* p) const;
    void drawShapedFrame(const QStyleOptionFrame* frame, QPainter* p, const QWidget* w) const;
    void drawScrollBarPart(ControlElement ce, const QStyleOptionSlider* bar, QPainter* p, const QWidget* w) const;
    void drawComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const;
    void drawToolBar(const QStyleOptionToolBar* bar, QPainter* p, const QWidget* w, const QColor& corner) const;
    void drawSpinBox(const QStyleOptionSpinBox* spin, QPainter* p, const QWidget* w) const;
    void drawComboBox(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const;
    void drawScrollBar(const QStyleOptionSlider* bar, QPainter* p, const QWidget* w) const;
    void drawSlider(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w) const;
    void drawSliderTicks(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w, const QRect& groove,
                         int tickOffset) const;
    void drawGroupBox(const QStyleOptionGroupBox* group, QPainter* p, const QWidget* w) const;
    void drawToolButton(const QStyleOptionToolButton* tool, QPainter* p, const QWidget* w) const;
    void drawTextGlow(const QStyleOptionToolButton* tool, QPainter* p, int lift, int flags) const;
    // The program's own control elements (OrvikStyleOwnElements.cpp).
    void drawOwnControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const;
    void drawOwnComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;

    friend void setScale(QStyle* style, double factor);

    mutable std::unique_ptr<QPalette> m_standardPalette;
    mutable std::unique_ptr<ExtendedPalette> m_extendedPalette;
    double m_scale = 1.0;
    QList<QObject*> m_animations;       // shown progress bars; each leaves on hide or destroy
    int m_animateTimer = 0;
    QElapsedTimer m_animateClock;
    AnimationClock m_animationClock;
    int m_animateStep = 0;
    QString m_stylesRoot = QStringLiteral(":/Styles/");
};

} // namespace Orvik::Style

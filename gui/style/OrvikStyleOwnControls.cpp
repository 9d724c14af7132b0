// OrvikStyle's own complex controls: icon buttons, the main window's
// separators, dock-line and floating frames, panel headers, the colour pairs, the colour slider and the range
// slider.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"

#include <QLayoutItem>
#include <QPainter>
#include <QStyleOption>

namespace Orvik::Style {

namespace {

QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Lines along a row item's top and bottom (a column item's left and right),
// and across its ends where its widget has a margin there.
void drawSeparators(QPainter* p, const QList<QLayoutItem*>& items, bool row)
{
    for (QLayoutItem* item : items) {
        const auto* separated = dynamic_cast<const MainWindowSeparatorItem*>(item);
        if (!separated || item->isEmpty())
            continue;
        const QRect g = item->geometry();
        const QMargins m = separated->separatorMargins();
        if (row || m.top() > 0)
            p->drawLine(g.topLeft(), g.topRight());
        if (row || m.bottom() > 0)
            p->drawLine(g.bottomLeft(), g.bottomRight());
        if (!row || m.left() > 0)
            p->drawLine(g.topLeft(), g.bottomLeft());
        if (!row || m.right() > 0)
            p->drawLine(g.topRight(), g.bottomRight());
    }
}

} // namespace

void OrvikStyle::drawOwnComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                       const QWidget* w) const
{
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    const int right = rect.right();
    const int bottom = rect.bottom();
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);
    const bool enabled = opt->state & State_Enabled;
    const PainterStateSaver saver(p, false);
    p->setPen(midlight);

    if (cc == CC_IconButton) {
        const auto* button = ownOption<StyleOptionIconButton>(opt);
        if (!button || button->icon.isNull())
            return;
        const QIcon::Mode mode = !enabled                           ? QIcon::Disabled
                                 : button->pressed                  ? QIcon::Selected
                                 : (opt->state & State_MouseOver)   ? QIcon::Active
                                                                    : QIcon::Normal;
        button->icon.paint(p, rect, Qt::AlignCenter, mode, button->on ? QIcon::On : QIcon::Off);
    } else if (cc == CC_MainWindowSeparators) {
        const auto* window = ownOption<StyleOptionMainWindowSeparators>(opt);
        if (!window)
            return;
        // Every item of every list: a list longer than the first row still
        // gets all of its lines.
        drawSeparators(p, window->firstRow, true);
        drawSeparators(p, window->secondRow, true);
        drawSeparators(p, window->firstColumn, false);
        drawSeparators(p, window->secondColumn, false);
    } else if (cc == CC_LineDockFrame) {
        const auto* dock = ownOption<StyleOptionLineDockFrame>(opt);
        if (!dock)
            return;
        const bool sides = dock->dockArea == Qt::LeftDockWidgetArea || dock->dockArea == Qt::RightDockWidgetArea;
        const bool ends = dock->dockArea == Qt::TopDockWidgetArea || dock->dockArea == Qt::BottomDockWidgetArea;
        if (sides) {
            p->drawLine(0, 0, right, 0);
            p->drawLine(0, bottom, right, bottom);
            if (dock->leftMargin > 0)
                p->drawLine(0, 0, 0, bottom);
            if (dock->rightMargin > 0)
                p->drawLine(right, 0, right, bottom);
        } else {
            p->drawLine(0, 0, 0, bottom);
            p->drawLine(right, 0, right, bottom);
            if (ends && dock->topMargin > 0)
                p->drawLine(0, 0, right, 0);
            if (ends && dock->bottomMargin > 0)
                p->drawLine(0, bottom, right, bottom);
        }
    } else if (cc == CC_FloatingFrame) {
        p->drawRect(corners(rect.left() + 1, rect.top() + 1, right - 2, bottom - 2));
    } else if (cc == CC_PanelHeader) {
        const auto* header = ownOption<StyleOptionPanelHeader>(opt);
        if (!header)
            return;
        const int height = header->headerHeight;
        p->drawLine(0, 0, right, 0);
        p->fillRect(corners(0, 1, right - rect.left(), height - 2),
                    header->ownHeaderColor ? header->headerColor : pal.color(QPalette::Active, QPalette::Window));
        p->setPen(color(TabLineHighlight, pal.color(QPalette::Dark)));
        p->drawLine(0, height - 2, right, height - 2);
        p->setPen(midlight);
        if (!header->noBottomLine)
            p->drawLine(0, bottom, right, bottom);
        if (header->titleMode == 1) {
            QFont font = p->font();
            font.setWeight(75);
            p->setFont(font);
            p->setPen(pal.color(QPalette::WindowText));
            p->drawText(corners(11, 0, right - rect.left() - 10, height - 2), Qt::AlignLeft | Qt::AlignVCenter,
                        header->title);
        }
    } else if (cc == CC_ColorPair || cc == CC_ColorPairSmall) {
        const auto* pair = ownOption<StyleOptionColorPair>(opt);
        if (!pair)
            return;
        const bool big = cc == CC_ColorPair;
        const QRect back = subElementRect(big ? SE_ColorPairBackground : SE_ColorPairSmallBackground, opt, w);
        const QRect fore = subElementRect(big ? SE_ColorPairForeground : SE_ColorPairSmallForeground, opt, w);
        const QRect white = subElementRect(big ? SE_ColorPairDefaultBackground : SE_ColorPairSmallDefaultBackground, opt, w);
        const QRect black = subElementRect(big ? SE_ColorPairDefaultForeground : SE_ColorPairSmallDefaultForeground, opt, w);
        p->fillRect(back, pair->background);
        p->setBrush(Qt::NoBrush);
        p->drawRect(back);
        p->setPen(color(WindowBase, QColor()));
        p->drawRect(back.adjusted(1, 1, -1, -1));
        p->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p->drawRect(fore.adjusted(-1, -1, 1, 1));
        p->setPen(Qt::white);
        p->fillRect(fore, pair->foreground);
        p->drawRect(fore);
        p->setPen(Qt::black);
        p->setBrush(Qt::white);
        p->drawRect(white);
        p->setPen(Qt::white);
        p->setBrush(Qt::black);
        p->drawRect(black);
    } else if (cc == CC_ColorSlider) {
        const auto* slider = ownOption<StyleOptionColorSlider>(opt);
        if (!slider || !w)
            return;
        const int ctl = pixelMetric(PM_SliderControlThickness, opt, w);
        const QRect wr = w->rect();
        const int m = slider->markerHalfSize;
        const int top = (wr.height() - ctl) / 2;
        const QRect bar = corners(wr.left() + m, top, wr.right() - m, top + ctl - 1);
        p->fillRect(bar, slider->barBrush);
        p->setPen(Qt::darkGray);
        p->setBrush(Qt::NoBrush);
        const QRect outline = bar.adjusted(-1, -1, 0, 0);
        p->drawRect(outline);
        QPen marker(color(RGBSliderHandleColor, QColor()));
        marker.setWidthF(1.1);
        p->setPen(marker);
        p->setBrush(Qt::white);
        const int t = outline.top() - int(m_scale);
        const int x = slider->markerPosition;
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawPolygon(QPolygon({QPoint(x + m, t), QPoint(x, t + m), QPoint(x + m, t + 2 * m), QPoint(x + 2 * m, t + m)}),
                       Qt::OddEvenFill);
        p->setRenderHint(QPainter::Antialiasing, false);
    } else if (cc == CC_DualSlider) {
        const auto* dual = ownOption<StyleOptionDualSlider>(opt);
        if (!dual)
            return;
        const QPalette copy = pal;
        const int top = rect.top() + dual->inset;
        const int low = bottom - dual->inset;
        const int height = low - top + 1;
        p->setPen(copy.color(QPalette::Midlight));
        p->setBrush(copy.button());
        p->drawRect(corners(rect.left(), top, right - 1, low - 1));
        QColor middle = color(DualSliderMiddleArea, copy.color(QPalette::Dark));
        if (dual->middleHovered)
            middle = middle.lighter(dual->middlePressed ? 130 : 120);
        p->setPen(Qt::NoPen);
        p->setBrush(middle);
        p->drawRect(corners(rect.left() + dual->firstPosition, top + dual->middleTop + 1,
                            rect.left() + dual->secondPosition - 1, top + dual->middleTop + height - 2));
        // Without a widget the option's state says whether the handles are live.
        const bool live = w ? w->isEnabled() : enabled;
        const int m = isModernStyle() ? 1 : 0;
        const int first = rect.left() + dual->firstPosition - dual->firstHandleOffset + m;
        const int second = rect.left() + dual->secondPosition - dual->secondHandleOffset + 1;
        drawGripHandle(p, copy, corners(first, top, first + dual->handleWidth - 1, low), live, dual->firstHovered,
                       dual->firstPressed);
        drawGripHandle(p, copy, corners(second, top, second + dual->handleWidth - 1, low), live, dual->secondHovered,
                       dual->secondPressed);
    }
}

} // namespace Orvik::Style

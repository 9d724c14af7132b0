// Drawing the shapes' cached vertices through the viewport's GPU widget,
// by draw mode: coloured (2, 7), marching ants (8), inverting (9).
#include "view/DecoShape.h"

#include "view/FastViewport.h"
#include "view/GPUWidget.h"

namespace Orvik::GPU {

// Shared by the line, area and pie shapes; a mode it does not know draws nothing. Only the
// coloured modes use the opacity, through drawColor(), and the line width. The ants take color_ as
// it is, and inversion needs just the pattern.
void cDecoShape::drawLines(FastViewport& viewport, bool strip) const
{
    GPUWidget* w = viewport.Widget();
    const std::vector<float>& v = vertices();
    // One segment takes two vertices, so four floats are the least that can be drawn.
    if (!w || !isVisible() || v.size() < 4)
        return;
    const int n = int(v.size() / 2);
    switch (drawMode_) {
    case kColored:
    case kColoredAlt:
        w->DrawLines(v.data(), n, strip, drawColor(), linePattern_, float(lineWidth_));
        break;
    case kAnts:
        w->DrawAntsLines(v.data(), n, strip, viewport.DashTexture(), color_);
        break;
    case kInverted:
        w->DrawInvertedLines(v.data(), n, strip, linePattern_);
        break;
    default:
        break;
    }
}

// Dots have no outline to march along, so the ants mode draws nothing for them.
void cShapeDots::draw(FastViewport& viewport, const DataStorage::Region&)
{
    GPUWidget* w = viewport.Widget();
    if (!w || !isVisible() || vertices_.empty())
        return;
    const int n = int(vertices_.size() / 2);
    if (drawMode() == kColored || drawMode() == kColoredAlt)
        w->DrawPoints(vertices_.data(), n, drawColor());
    else if (drawMode() == kInverted)
        w->DrawInvertedPoints(vertices_.data(), n);
}

// Polylines inherit this, so their points are joined in order: four points give three segments.
void cShapeLine::draw(FastViewport& viewport, const DataStorage::Region&)
{
    drawLines(viewport, true);
}

// As a list, four points give two separate segments.
void cShapeLines::draw(FastViewport& viewport, const DataStorage::Region&)
{
    drawLines(viewport, false);
}

void cShapeArea::draw(FastViewport& viewport, const DataStorage::Region&)
{
    GPUWidget* w = viewport.Widget();
    if (!w || !isVisible() || vertices_.size() < 10)
        return;
    // Only the coloured modes fill; in the other modes a filled area is still drawn as its
    // outline.
    if (filled_ && (drawMode() == kColored || drawMode() == kColoredAlt))
        w->FillQuad(vertices_.data(), drawColor());
    else
        drawLines(viewport, true);
}

void cShapePie::draw(FastViewport& viewport, const DataStorage::Region&)
{
    GPUWidget* w = viewport.Widget();
    if (!w || !isVisible() || vertices_.size() < 4)
        return;
    if (filled_ && (drawMode() == kColored || drawMode() == kColoredAlt)) {
        // The fan takes its centre apart from the arc's vertices, so both must come from the same
        // projection.
        const float centre[2] = {float(viewCentre_[0]), float(viewCentre_[1])};
        w->FillFan(centre, vertices_.data(), int(vertices_.size() / 2), drawColor());
    } else {
        drawLines(viewport, true);
    }
}

// A path can hold several polylines while vertices() gives just the first, so drawLines cannot
// serve here and the mode switch runs for each polyline.
void cShapePath::draw(FastViewport& viewport, const DataStorage::Region&)
{
    GPUWidget* w = viewport.Widget();
    if (!w || !isVisible())
        return;
    for (const std::vector<float>& v : polylines_) {
        if (v.size() < 4)
            continue;
        const int n = int(v.size() / 2);
        switch (drawMode()) {
        case kColored:
        case kColoredAlt:
            w->DrawLines(v.data(), n, true, drawColor(), linePattern(), float(lineWidth()));
            break;
        case kAnts:
            w->DrawAntsLines(v.data(), n, true, viewport.DashTexture(), color());
            break;
        case kInverted:
            w->DrawInvertedLines(v.data(), n, true, linePattern());
            break;
        default:
            break;
        }
    }
}

} // namespace Orvik::GPU

#pragma once
// One guide line of the image window (position and angle in degrees) and
// its stored text, as the document keeps its guides in the metadata entry
// "/ORVIK" "Guidelines": "x:y:angle;" per guide, six significant digits.

#include <QString>

#include <vector>

namespace Orvik::DataView {

// The angle that marks a guide hidden while the guide tool moves it: it
// is neither drawn, hit nor snapped to, and never stored.
constexpr float GuideHiddenAngle = 777.0f;

struct GuidePosition {
    enum Kind { kHorizontal = 0, kVertical = 1, kAngled = 2 };

    double x = 0;
    double y = 0;
    float angle = 0;
    // The part of the line inside the rectangle it was last clipped to;
    // all zeros when it misses. A drawing cache, never stored.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    Kind kind() const;
    // Same pivot and angle within 1e-6.
    bool SamePlace(const GuidePosition& other) const;
    // Clips the line to the rectangle (image pixels) into the segment.
    void ClipToRect(double left, double top, double right, double bottom);
    bool IsDegenerate() const;

    QString toString() const;
    // Exactly three finite decimal numbers split at ':' (empty parts
    // skipped); the angle is folded into -180 to 180. False, leaving the
    // guide alone, otherwise.
    bool fromString(const QString& text);

    friend bool operator==(const GuidePosition& a, const GuidePosition& b)
    {
        return a.x == b.x && a.y == b.y && a.angle == b.angle;
    }
};

// Clips the segment (x0, y0) + t·(dx, dy), t in 0..1, to the rectangle
// (parametric clipping); false when it misses, else the kept t range.
bool clipLineToRect(double x0, double y0, double dx, double dy, double left, double top, double right,
                    double bottom, double* t0, double* t1);

// Every guide followed by ';'.
QString guidesToString(const std::vector<GuidePosition>& guides);
// Appends the guides of text; parts that do not read are skipped.
void guidesFromString(const QString& text, std::vector<GuidePosition>& out);

} // namespace Orvik::DataView

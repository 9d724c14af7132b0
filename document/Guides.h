#pragma once
// One guide line of the image window (position and angle in degrees) and
// its stored text, as the document keeps its guides in the metadata entry
// "/ORVIK" "Guidelines": "x:y:angle;" per guide, six significant digits.

#include <QString>

#include <vector>

namespace Orvik::DataView {

struct GuidePosition {
    double x = 0;
    double y = 0;
    float angle = 0;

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

// Every guide followed by ';'.
QString guidesToString(const std::vector<GuidePosition>& guides);
// Appends the guides of text; parts that do not read are skipped.
void guidesFromString(const QString& text, std::vector<GuidePosition>& out);

} // namespace Orvik::DataView

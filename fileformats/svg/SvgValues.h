#pragma once
// Typed values of the SVG reader and the parsers of attribute texts:
// lengths, offsets, colours and transform lists. The parsers report no
// errors: a text that does not parse gives "no value" (an invalid variant,
// an invalid colour, a length of unit 0, an unchanged matrix). Names, units
// and keywords compare exactly, byte for byte.

#include "color/GradientData.h"
#include "storage/Geometry.h"

#include <QByteArray>
#include <QColor>
#include <QMetaType>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace Orvik::Document::FileFormat::SVG {

// A text left in the file: position of its first byte and its length.
struct FileDataRef {
    qint64 first = 0;
    qint64 second = 0;
};

enum LengthUnit : std::int32_t {
    UnitNone = 0,
    UnitUser = 1,
    UnitInch = 2,
    UnitPercent = 3,
    UnitEm = 4,
    UnitEx = 5
};

struct Length {
    std::int32_t unit = UnitNone;
    double value = 0;
};

// One path command with its points ("M", "L", "C", "Q" or "Z").
struct Command {
    char command = 0;
    QVector<DPoint> points;
};

struct Gradient {
    std::int32_t kind = 0;
    double r = 1.0;
    double angle = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    QVector<DataStorage::GradientData::Stop> stops;
};

// The meta-type ids, registered under the types' full names on first use.
int fileDataRefTypeId();
int lengthTypeId();
int commandTypeId();
int gradientTypeId();

bool holdsFileDataRef(const QVariant& value);
bool holdsLength(const QVariant& value);

} // namespace Orvik::Document::FileFormat::SVG

Q_DECLARE_METATYPE(Orvik::Document::FileFormat::SVG::FileDataRef)
Q_DECLARE_METATYPE(Orvik::Document::FileFormat::SVG::Length)
Q_DECLARE_METATYPE(Orvik::Document::FileFormat::SVG::Command)
Q_DECLARE_METATYPE(Orvik::Document::FileFormat::SVG::Gradient)

namespace Orvik::Document::FileFormat {

using ByteSet = std::set<QByteArray>;

// "fill", "stroke", "stop-color", "flood-color", "lighting-color".
const ByteSet& svgColorProperties();
// The length-valued attribute names.
const ByteSet& svgLengthAttributes();

// The 40 style properties and their defaults; being a key makes a name a
// style property.
const std::map<QByteArray, QVariant>& svgStyleDefaults();
QVariant svgStyleDefault(const QByteArray& name);
bool isStyleProperty(const QByteArray& name);

// The 147 colour keywords.
const std::map<QByteArray, QColor>& svgColorNames();
QColor svgParseColor(const QByteArray& text);
// A url(...) reference as its inner bytes, else the colour of the text.
QVariant svgParsePaint(const QByteArray& text);

SVG::Length svgParseLength(const QByteArray& text, std::int32_t defaultUnit);
// No value, one SVG::Length, or a QVariantList of them.
QVariant svgParseLengthList(const QByteArray& text);
SVG::Length svgParseOffset(const QByteArray& text);

// Multiplies each transform of the list in front of matrix, in order.
void svgParseTransform(::Orvik::Detail::Matrix3x3& matrix, const QByteArray& text);

// Whitespace trimmed at both ends, inner runs made one space.
QByteArray svgSimplified(const QByteArray& text);

// Half away from zero: how the reader rounds values that become integers.
inline double svgRoundHalfAway(double v)
{
    return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
}
// Stroke widths from a file stop here: wider strokes cover any drawing.
constexpr double kSvgMaxStrokeWidth = 1 << 20;

} // namespace Orvik::Document::FileFormat

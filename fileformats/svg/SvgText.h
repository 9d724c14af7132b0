#pragma once
// SVG text into text layers: the characters of a text element with their
// positions and styles, the runs they form on a line with their fonts, and
// the text and text-on-path layer structures made of those runs.

#include "storage/Geometry.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace Orvik::Document::FileFormat {

// One UTF-16 code unit of a text element's shown text and its style.
struct SvgTextGlyph {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> dx;
    std::optional<double> dy;
    char16_t character = 0;
    QVariant fill;
    QColor stroke = QColor(Qt::transparent);
    QByteArray fontFamily;
    double fontSize = 0;
    double weight = 0;
    double letterSpacing = 0;
    int strokeWidth = 0;
    int fontStyle = 0;
    int stretch = 100;
    bool underline = false;
    bool overline = false;
    bool lineThrough = false;
    bool onPath = false;
    QByteArray pathId;
    QString elementId;
    // Qt alignment: 1 start, 2 end, 4 middle.
    int anchor = 1;

    bool sameStyle(const SvgTextGlyph& other) const;
};

// The position lists of one element of a text, in user units.
struct SvgTextPositioning {
    QVector<double> x;
    QVector<double> y;
    QVector<double> dx;
    QVector<double> dy;
    int firstIndex = 0;
};

// Characters of one style that continue one another on a line.
struct SvgTextRun {
    QString name;
    bool startsLayer = false;
    QString text;
    QVariant fill;
    QColor stroke;
    QFont font;
    ::Orvik::Detail::Matrix3x3 transform;
    int anchor = 1;
    bool onPath = false;
    QByteArray pathId;
    int x = 0;
    int y = 0;
    int strokeWidth = 0;
    double width = 0;
    double startOffset = 0;
    // The pen's x where the run starts and the run's advance; a run that
    // starts at an absolute position starts an anchored chunk.
    double penX = 0;
    double advance = 0;
    bool startsChunk = false;
};

// The installed font for a family name: the family itself, else the face
// whose PostScript name it is (one fontconfig query per name, kept), else
// Times as a serif.
QFont matchInstalledFont(const QString& family);
// Drops the kept PostScript-name answers (tests).
void clearInstalledFontCache();

struct SvgDecomposedTransform {
    double rotation = 0; // degrees
    double scaleX = 1;
    double scaleY = 1;
    double shear = 0;
    double fifth = 0;
};
SvgDecomposedTransform decomposeTransform(const ::Orvik::Detail::Matrix3x3& m);

} // namespace Orvik::Document::FileFormat

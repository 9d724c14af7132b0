/*
 * Turns a colour model and its node grid into compact JSON text and reads that text back. Writing
 * and reading share the three keys and the name table, and both go through the nodes circle by
 * circle with the sectors inside, so a node's place in the flat array is its only address. Reading
 * checks from the outside in, returns a status for the first check that fails, and fills the
 * outputs last.
 */
#include "panels/lut/GridText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace Orvik::LutGrid {

namespace {

// A model's code is its index here plus one, so reordering the entries changes the codes: "Lab" at
// index 3 is code 4.
const char* const kNames[] = {"HSL", "HSV", "HSI", "Lab", "YUV", "AHSL", "HCY"};
const QString kModelKey = QStringLiteral("1_ColorSpace");
const QString kSizeKey = QStringLiteral("2_GridSize");
const QString kDataKey = QStringLiteral("3_GridData");

// Offsets a LUT file may carry.
constexpr double kMaxOffset = 3.0;

} // namespace

QString colorModelName(int model)
{
    return model >= 1 && model <= 7 ? QString::fromLatin1(kNames[model - 1]) : QString();
}

int colorModelByName(const QString& name)
{
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(kNames[i]))
            return i + 1;
    return 0;
}

QString makeGridText(int model, const Grid& grid)
{
    const QString name = colorModelName(model);
    if (name.isEmpty() || grid.cols <= 0 || grid.rows <= 0)
        return QString();
    QJsonObject size;
    size.insert(QStringLiteral("circles"), grid.rows);
    size.insert(QStringLiteral("sectors"), grid.cols);
    QJsonArray data;
    for (int c = 0; c < grid.rows; ++c)
        for (int s = 0; s < grid.cols; ++s) {
            const GridPoint& p = grid[c][s];
            QJsonObject node;
            node.insert(QStringLiteral("x"), double(p.xoff));
            node.insert(QStringLiteral("y"), double(p.yoff));
            node.insert(QStringLiteral("z"), double(p.zoff));
            data.append(node);
        }
    QJsonObject root;
    root.insert(kModelKey, name);
    root.insert(kSizeKey, size);
    root.insert(kDataKey, data);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

int parseGridText(const QString& text, int& model, Grid& grid)
{
    if (text.isEmpty())
        return GridTextEmpty;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return GridTextNotObject;
    const QJsonObject root = doc.object();
    if (!root.contains(kModelKey) || !root.contains(kSizeKey) || !root.contains(kDataKey))
        return GridTextKeyMissing;
    // A model value that is not a string becomes an empty string, matches no name and ends here
    // too.
    const int id = colorModelByName(root.value(kModelKey).toString());
    if (id == 0)
        return GridTextBadModel;
    const QJsonValue sizeValue = root.value(kSizeKey);
    if (!sizeValue.isObject())
        return GridTextSizeNotObject;
    const QJsonObject size = sizeValue.toObject();
    // Missing or non-integer sizes read as 0 and fail the range check below.
    const int sectors = size.value(QStringLiteral("sectors")).toInt(0);
    const int circles = size.value(QStringLiteral("circles")).toInt(0);
    if (sectors < 4 || sectors > 32 || circles < 4 || circles > 12)
        return GridTextSizeRange;
    // Up to 12 sectors the circles must match: 6 by 6 passes and 6 by 8 does not, while 16 by 8 is
    // free to differ.
    if (sectors <= 12 && circles != sectors)
        return GridTextNotSquare;
    const QJsonArray data = root.value(kDataKey).toArray();
    if (data.size() != sectors * circles)
        return GridTextCountMismatch;
    Grid parsed(sectors, circles);
    for (int i = 0; i < data.size(); ++i) {
        // A node that is not an object, or lacks a coordinate, counts as zero offset rather than
        // an error.
        const QJsonObject node = data.at(i).toObject();
        const double v[3] = {node.value(QStringLiteral("x")).toDouble(0),
                             node.value(QStringLiteral("y")).toDouble(0),
                             node.value(QStringLiteral("z")).toDouble(0)};
        for (double x : v)
            if (!std::isfinite(x) || std::fabs(x) > kMaxOffset)
                return GridTextValueRange;
        // With 6 sectors, entry 8 lands in circle 1, sector 2.
        parsed[i / sectors][i % sectors] = GridPoint{float(v[0]), float(v[1]), float(v[2])};
    }
    model = id;
    grid = parsed;
    return GridTextOk;
}

} // namespace Orvik::LutGrid

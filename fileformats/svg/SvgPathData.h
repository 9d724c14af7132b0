#pragma once
// Path data ("d" of a path element) into absolute commands, and elliptical
// arcs into cubic segments. Only "M", "L", "C", "Q" and "Z" come out.

#include "fileformats/svg/SvgValues.h"
#include "storage/Geometry.h"

#include <QByteArray>
#include <QVariantList>

#include <vector>

namespace Orvik::Document::FileFormat {

class DataSource;

// The next token: a word of letters, a number, or empty at the end.
QByteArray nextPathToken(DataSource* source);

// The commands of the path data in source. A token no command can take
// ends the list there (render up to the error); throws "Read error!" when
// the data does not begin with a command letter.
QVariantList readPathCommands(DataSource* source);

// The centre of the arc's ellipse; radii positive.
DPoint arcCenter(DPoint start, DPoint end, double angle, double rx, double ry, bool large, bool sweep);
// One to four cubic segments, three points each (two controls, the end);
// the last ends exactly at end.
std::vector<DPoint> arcToCubics(DPoint start, DPoint end, double angle, double rx, double ry, bool large,
                                bool sweep);

} // namespace Orvik::Document::FileFormat

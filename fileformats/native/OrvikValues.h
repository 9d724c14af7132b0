#pragma once
// The value encodings every native record shares: UTF-16 and byte strings,
// channel sets, the colour value record, gradients and their geometry, and
// vector paths with their placement. Readers read at the position of the
// window they are given, so a field past its record fails with "Read beyond
// of file!"; writers write at the stream's position and return the bytes
// written.

#include "document/layers/TransformRecord.h"
#include "storage/Geometry.h"
#include "storage/RefCounted.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Orvik::DataStorage {
class ColorExchange;
class GradientData;
class VPath;
class VPaths;
} // namespace Orvik::DataStorage

namespace Orvik::Document {
class DocPath;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

class BaseReadWrite;

// UTF-16 units up to the first 0 unit; FFFF 0001 is a U+0000 and FFFF FFFF
// a U+FFFF.
QString readString(BaseReadWrite& stream);
// The units and a 0 unit in one array write, U+0000 and U+FFFF escaped so
// that any text reads back.
int writeString(BaseReadWrite& stream, const QString& text);
// Bytes up to the first 0 byte, as they are.
QByteArray readCString(BaseReadWrite& stream);
int writeCString(BaseReadWrite& stream, const QByteArray& bytes);
// Bits 0 to 30; bit 31 is neither read nor written.
std::uint32_t readChannelSet(BaseReadWrite& stream);
int writeChannelSet(BaseReadWrite& stream, std::uint32_t channels);

// A colour of space 0 to 4 without profile; "Damaged file!" for another
// space or a channel colour of an id outside 13 to 16. Without a stored
// alpha the alpha is 1.
DataStorage::ColorExchange readColor(BaseReadWrite& stream);
// A colour of another than its space's built-in profile is stored in that
// profile; an indexed colour, which the record cannot hold, as RGB. The
// stream must be seekable (the length byte is written last).
int writeColor(BaseReadWrite& stream, const DataStorage::ColorExchange& color);

// Fewer than two stored stops leave the default stops.
void readGradient(BaseReadWrite& stream, DataStorage::GradientData& gradient);
int writeGradient(BaseReadWrite& stream, const DataStorage::GradientData& gradient);

// How a gradient fill is laid out; the renderer's mode is kept as it is.
struct GradientGeometry {
    enum Shape : std::uint8_t { Linear = 0, Radial = 1, Angle = 2, Reflected = 3, Diamond = 4 };
    std::uint32_t opacity = 100;
    std::uint32_t mode = 2;
    bool reverse = false;
    bool dither = true;
    std::uint8_t shape = Linear;
    double offsetX = 0;
    double offsetY = 0;
    double angle = 0;
    double scale = 1;
};
void readGradientGeometry(BaseReadWrite& stream, GradientGeometry& geometry);
int writeGradientGeometry(BaseReadWrite& stream, const GradientGeometry& geometry);

// One path: its group number in the kind word, its combine mode, convexity
// and fill rule, nodes and name (UTF-8 bytes).
SharedPtr<DataStorage::VPath> readVPath(BaseReadWrite& stream);
int writeVPath(BaseReadWrite& stream, const DataStorage::VPath& path);
// A count and the paths, appended to the list.
void readVPaths(BaseReadWrite& stream, DataStorage::VPaths& paths);
// Null writes an empty list.
int writeVPaths(BaseReadWrite& stream, const DataStorage::VPaths* paths);

// The placement of a path set (origin, rotation, scale, shear, perspective)
// and the set, shared by document paths and shapes layers. A null paths
// slot is given a new list.
void readPathGeometry(BaseReadWrite& stream, DPoint& origin, XFormUtils::sXForm::Params& params,
                      SharedPtr<DataStorage::VPaths>& paths);
int writePathGeometry(BaseReadWrite& stream, const DPoint& origin, const XFormUtils::sXForm::Params& params,
                      const DataStorage::VPaths* paths);

// The path body: name and path geometry, read into the path's own holder
// (made private first).
void readDocPath(BaseReadWrite& stream, Document::DocPath& path);
// Null writes nothing.
int writeDocPath(BaseReadWrite& stream, const Document::DocPath* path);

} // namespace Orvik::Document::FileFormat

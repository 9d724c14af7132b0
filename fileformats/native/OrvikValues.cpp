/*
 * Matching pairs of functions carry strings, channel masks, colours, gradients and vector paths to
 * and from a byte stream. Larger records are built from smaller ones: a document path holds a
 * placement and a path list, the list holds single paths, and a gradient holds colours. Fields
 * have no tags, so a reader must take them in the order and width its writer uses, and the two
 * have to change together. Apart from constants, the functions share nothing but the stream's
 * position, which each one leaves where the next field starts.
 */
#include "fileformats/native/OrvikValues.h"

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "color/ProfileManager.h"
#include "document/DocPath.h"
#include "document/layers/TransformRecord.h"
#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "storage/VPaths.h"

#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::ColorExchange;
using DataStorage::GradientData;
using DataStorage::VPath;
using DataStorage::VPaths;

namespace {

// Applied on both sides, so a mask of 0x80000005 is written as 5 and would also be read as 5.
constexpr std::uint32_t kChannelSetBits = 0x7FFFFFFFu;

// Components of a colour space; -1 for spaces the record cannot hold.
int componentCount(int space)
{
    // The count leaves out alpha, which colours other than Unknown keep at values[n], just after
    // the components. Unknown is a single channel value whose id is stored beside it. Indexed
    // falls to the default, so storedForm has to turn it into RGB before a colour is written.
    switch (space) {
    case DataStorage::ColorSpace_Unknown:
        return 1;
    case DataStorage::ColorSpace_Gray:
        return 1;
    case DataStorage::ColorSpace_RGB:
        return 3;
    case DataStorage::ColorSpace_CMYK:
        return 4;
    case DataStorage::ColorSpace_LAB:
        return 3;
    default:
        return -1;
    }
}

// The colour as the record stores it: relative to its space's built-in
// profile, indexed colours as RGB.
ColorExchange storedForm(const ColorExchange& color)
{
    int space = color.colorSpace;
    if (space == DataStorage::ColorSpace_Unknown)
        return color;
    // An indexed colour goes on to conversion even without a profile, because its own form cannot
    // be stored. Any other colour without a profile is written as it stands.
    if (space == DataStorage::ColorSpace_Indexed)
        space = DataStorage::ColorSpace_RGB;
    else if (!color.profile)
        return color;
    DataStorage::cManagerCMM_Profile* manager = DataStorage::cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t builtin =
        manager ? manager->getProfile(DataStorage::cManagerCMM_Profile::defaultProfileName(space))
                : CMM::cProfile::ptr_t();
    // Skipping the conversion here keeps the component values exactly as they were. The space is
    // compared too, since an indexed colour has had its target changed to RGB and must be
    // converted whatever its profile.
    if (space == color.colorSpace && color.profile == builtin)
        return color;
    ColorExchange target{DataStorage::ColorSpaceType(space)};
    target.profile = builtin;
    color.convertTo(target);
    return target;
}

} // namespace

// A 0 unit ends the string, so an embedded U+0000 is written as the pair
// FFFF 0001 and a U+FFFF (a noncharacter) as FFFF FFFF; any other unit after
// FFFF keeps both, so older files read as they did.
constexpr std::uint16_t kStringEscape = 0xFFFF;
constexpr std::uint16_t kEscapedNul = 0x0001;

// Stops after the first unescaped 0 unit, which is consumed. The units 0041 FFFF 0001 0042 0000
// give three characters: A, U+0000 and B.
QString readString(BaseReadWrite& stream)
{
    std::vector<char16_t> units;
    for (std::uint16_t u = stream.readU16(); u != 0; u = stream.readU16()) {
        if (u == kStringEscape) {
            const std::uint16_t next = stream.readU16();
            if (next == kEscapedNul || next == kStringEscape) {
                units.push_back(next == kEscapedNul ? u'\0' : char16_t(kStringEscape));
                continue;
            }
            units.push_back(char16_t(u));
            // Here FFFF was the last character and the 0 is the terminator. Without the break the
            // 0 would be added to the text and reading would run on into the next field.
            if (next == 0)
                break;
            // The FFFF is already kept, so the unit after it takes the ordinary path below. It
            // cannot be FFFF itself, as that pair was handled above, so no escape is missed.
            u = next;
        }
        units.push_back(char16_t(u));
    }
    // The explicit length is what keeps embedded U+0000 characters; a scan for a terminator would
    // cut the text at the first one.
    return QString::fromUtf16(units.data(), int(units.size()));
}

int writeString(BaseReadWrite& stream, const QString& text)
{
    std::vector<std::uint16_t> units;
    // Room for the text and its terminator; each escaped character adds one unit more, and the
    // vector grows for it.
    units.reserve(std::size_t(text.size()) + 1);
    for (const QChar c : text) {
        const std::uint16_t u = c.unicode();
        if (u == 0 || u == kStringEscape) {
            units.push_back(kStringEscape);
            units.push_back(u == 0 ? kEscapedNul : kStringEscape);
        } else {
            units.push_back(u);
        }
    }
    units.push_back(0);
    return stream.writeArray(units.data(), int(units.size()));
}

// The 0 byte is consumed but not returned, and nothing is decoded here; path names are decoded by
// pathNameFromBytes.
QByteArray readCString(BaseReadWrite& stream)
{
    QByteArray bytes;
    for (std::uint8_t b = stream.readU8(); b != 0; b = stream.readU8())
        bytes.append(char(b));
    return bytes;
}

int writeCString(BaseReadWrite& stream, const QByteArray& bytes)
{
    // Up to an embedded 0, as a reader would see it.
    return stream.writeCString(bytes.constData());
}

namespace {

// A vector path's name is a byte string, which its 0 byte ends: the name is
// UTF-8 with U+0000 written as C0 80, a pair UTF-8 never holds, so names of
// older files read as they did.
const QByteArray kNulInName("\xC0\x80", 2);

// Splits at the C0 80 pairs before decoding, because a UTF-8 decoder treats that pair as invalid.
// For the bytes 61 C0 80 62 the pair is found at 1, "a" and U+0000 are added, from becomes 3, and
// the tail "b" is added at the end.
QString pathNameFromBytes(const QByteArray& bytes)
{
    QString name;
    int from = 0;
    for (int at = bytes.indexOf(kNulInName); at >= 0; at = bytes.indexOf(kNulInName, from)) {
        name += QString::fromUtf8(bytes.mid(from, at - from));
        name += QChar(0);
        from = at + kNulInName.size();
    }
    return name + QString::fromUtf8(bytes.mid(from));
}

QByteArray pathNameBytes(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    // Replacing single bytes is enough: in UTF-8 a 0 byte stands for U+0000 alone, since longer
    // sequences use bytes from 0x80 up. The result holds no 0 byte, so writeCString writes the
    // whole name.
    bytes.replace(QByteArray(1, '\0'), kNulInName);
    return bytes;
}

} // namespace

std::uint32_t readChannelSet(BaseReadWrite& stream)
{
    return stream.readU32() & kChannelSetBits;
}

int writeChannelSet(BaseReadWrite& stream, std::uint32_t channels)
{
    return stream.writeU32(channels & kChannelSetBits);
}

ColorExchange readColor(BaseReadWrite& stream)
{
    // Taken before the length byte, because the stored length counts that byte too. An opaque RGB
    // colour has length 1 + 1 + 3 * 4 = 14, and one with alpha has 18.
    const qint64 start = stream.pos();
    const std::uint8_t length = stream.readU8();
    if (start + length > stream.size())
        throwFileFormatError("Read beyond of file!");
    const std::uint8_t space = stream.readU8();
    const int n = componentCount(space);
    if (n < 0)
        throwFileFormatError("Damaged file!");
    ColorExchange color{DataStorage::ColorSpaceType(space)};
    if (space == DataStorage::ColorSpace_Unknown) {
        // A channel colour has an id byte between the space and its value, and no alpha: 7 bytes
        // in all.
        const std::uint8_t id = stream.readU8();
        if (id < DataStorage::kChAlpha || id > DataStorage::kChExtra)
            throwFileFormatError("Damaged file!");
        color.extra = id;
        color.values[0] = stream.readFloat();
        return color;
    }
    for (int i = 0; i < n; ++i)
        color.values[i] = stream.readFloat();
    // The length tells whether an alpha follows. After the three floats of an RGB colour 14 bytes
    // are used, so a length of 14 gives alpha 1 and a length of 18 reads one more float.
    color.values[n] = stream.pos() - start < qint64(length) ? stream.readFloat() : 1.0f;
    return color;
}

int writeColor(BaseReadWrite& stream, const ColorExchange& color)
{
    const qint64 start = stream.pos();
    // Holds the place of the length, which depends on the stored space and on whether alpha is
    // written. The byte is counted here, so the later overwrite is not added to the total.
    int written = stream.writeU8(0);
    const ColorExchange stored = storedForm(color);
    const int n = componentCount(stored.colorSpace);
    written += stream.writeU8(std::uint8_t(stored.colorSpace));
    if (stored.colorSpace == DataStorage::ColorSpace_Unknown) {
        written += stream.writeU8(std::uint8_t(stored.extra));
        written += stream.writeFloat(stored.values[0]);
    } else {
        for (int i = 0; i < n; ++i)
            written += stream.writeFloat(stored.values[i]);
        // An alpha of exactly 1 is left out, and readColor restores it from the shorter length.
        if (stored.values[n] != 1.0f)
            written += stream.writeFloat(stored.values[n]);
    }
    const qint64 end = stream.pos();
    if (!stream.seek(start))
        throwFileFormatError("Seek error!");
    stream.writeU8(std::uint8_t(written));
    // Back to the end of the record, or the next field would overwrite the colour just written.
    if (!stream.seek(end))
        throwFileFormatError("Seek error!");
    return written;
}

void readGradient(BaseReadWrite& stream, GradientData& gradient)
{
    // Starting from a fresh gradient drops what the caller's object held and supplies the default
    // stops that the early return below relies on.
    gradient = GradientData();
    gradient.smoothness = std::int32_t(stream.readU32());
    const std::uint32_t count = stream.readU32();
    if (count < 2)
        return;
    // The default stops must go before the stored ones are appended, or both sets would end up in
    // the gradient.
    gradient.stops.clear();
    // Each stop is read before the next is made: a count beyond the record
    // ends at the record's end.
    for (std::uint32_t i = 0; i < count; ++i) {
        GradientData::Stop stop;
        stop.position = stream.readFloat();
        stop.colorEnabled = stream.readU8() != 0;
        stop.opacityEnabled = stream.readU8() != 0;
        stop.opacity = std::int32_t(stream.readU32());
        stop.color = readColor(stream);
        gradient.stops.push_back(stop);
    }
}

// The count goes out before the stops, whose size varies with their colours. A stop with an opaque
// RGB colour takes 10 + 14 = 24 bytes, so a gradient of two such stops takes 8 + 48 = 56.
int writeGradient(BaseReadWrite& stream, const GradientData& gradient)
{
    int written = stream.writeU32(std::uint32_t(gradient.smoothness));
    written += stream.writeU32(std::uint32_t(gradient.stops.size()));
    for (const GradientData::Stop& stop : gradient.stops) {
        written += stream.writeFloat(stop.position);
        written += stream.writeU8(stop.colorEnabled ? 1 : 0);
        written += stream.writeU8(stop.opacityEnabled ? 1 : 0);
        written += stream.writeU32(std::uint32_t(stop.opacity));
        written += writeColor(stream, stop.color);
    }
    return written;
}

void readGradientGeometry(BaseReadWrite& stream, GradientGeometry& geometry)
{
    geometry = GradientGeometry();
    geometry.opacity = stream.readU32();
    geometry.mode = stream.readU32();
    geometry.reverse = stream.readU8() != 0;
    geometry.dither = stream.readU8() != 0;
    const std::uint8_t shape = stream.readU8();
    // A shape above Diamond is read as Linear, so a stored 7 becomes 0. The writer applies the
    // same limit.
    geometry.shape = shape <= GradientGeometry::Diamond ? shape : GradientGeometry::Linear;
    geometry.offsetX = stream.readDouble();
    geometry.offsetY = stream.readDouble();
    geometry.angle = stream.readDouble();
    geometry.scale = stream.readDouble();
}

int writeGradientGeometry(BaseReadWrite& stream, const GradientGeometry& geometry)
{
    int written = stream.writeU32(geometry.opacity);
    written += stream.writeU32(geometry.mode);
    written += stream.writeU8(geometry.reverse ? 1 : 0);
    written += stream.writeU8(geometry.dither ? 1 : 0);
    written += stream.writeU8(geometry.shape <= GradientGeometry::Diamond ? geometry.shape : 0);
    written += stream.writeDouble(geometry.offsetX);
    written += stream.writeDouble(geometry.offsetY);
    written += stream.writeDouble(geometry.angle);
    written += stream.writeDouble(geometry.scale);
    return written;
}

SharedPtr<VPath> readVPath(BaseReadWrite& stream)
{
    auto path = SharedPtr<VPath>::make();
    VPath* p = path.data();
    p->setGroup(std::int32_t(stream.readU32()));
    stream.readU32(); // the id: paths have none of their own
    // The two doubles are read just to step over them; the writer puts 0.5 in both.
    stream.readDouble();
    stream.readDouble();
    const std::uint8_t mode = stream.readU8();
    const std::uint8_t convex = stream.readU8();
    const std::uint8_t winding = stream.readU8();
    const std::uint32_t count = stream.readU32();
    // Each node is read before the next is kept: a count beyond the record
    // ends at the record's end.
    std::vector<VPath::Node> nodes;
    for (std::uint32_t i = 0; i < count; ++i) {
        VPath::Node node;
        node.x = stream.readDouble();
        node.y = stream.readDouble();
        const std::uint8_t type = stream.readU8();
        // Types 1 to 3 are kept, and any other byte becomes a MoveTo, so the switch below sees
        // known node types.
        node.type = type >= 1 && type <= 3 ? VPath::NodeType(type) : VPath::MoveTo;
        nodes.push_back(node);
    }
    // Through the path's builders, so that what is read is a valid path: a
    // cubic segment is a control node and the two nodes after it; a stray
    // control node is taken as a line node.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const VPath::Node& n = nodes[i];
        switch (n.type) {
        case VPath::MoveTo:
            p->moveTo(n.point());
            break;
        case VPath::CurveTo:
            // The bounds test comes first, so a CurveTo among the last two nodes does not look
            // past the end of the list.
            if (i + 2 < nodes.size() && nodes[i + 1].type == VPath::CurveToData &&
                nodes[i + 2].type == VPath::CurveToData) {
                p->cubicTo(n.point(), nodes[i + 1].point(), nodes[i + 2].point());
                // Steps over the two nodes the cubic used; the loop's own increment then moves on.
                // With a curve at index 1, nodes 1 to 3 are consumed and the next turn starts at
                // 4.
                i += 2;
                break;
            }
            p->lineTo(n.point());
            break;
        // Takes plain line nodes as well as a CurveToData that no CurveTo has claimed.
        default:
            p->lineTo(n.point());
            break;
        }
    }
    p->setName(pathNameFromBytes(readCString(stream)));
    // A mode above Intersect is ignored, and the path keeps the mode it was created with.
    if (mode <= VPath::Intersect)
        p->setMode(mode);
    p->setConvex(convex != 0);
    p->setWindingFill(winding != 0);
    p->setBoundsDirty(true);
    return path;
}

// The fixed part takes 31 bytes and each node 17, followed by the name and its 0 byte. The id and
// the two 0.5 values carry nothing from the path, but must stay so that later fields keep their
// offsets.
int writeVPath(BaseReadWrite& stream, const VPath& path)
{
    int written = stream.writeU32(std::uint32_t(path.group()));
    written += stream.writeU32(0);
    written += stream.writeDouble(0.5);
    written += stream.writeDouble(0.5);
    written += stream.writeU8(std::uint8_t(path.mode()));
    written += stream.writeU8(path.testFlag(VPath::Convex) ? 1 : 0);
    written += stream.writeU8(path.testFlag(VPath::WindingFill) ? 1 : 0);
    written += stream.writeU32(std::uint32_t(path.nodes().size()));
    for (const VPath::Node& n : path.nodes()) {
        written += stream.writeDouble(n.x);
        written += stream.writeDouble(n.y);
        written += stream.writeU8(std::uint8_t(n.type));
    }
    return written + writeCString(stream, pathNameBytes(path.name()));
}

void readVPaths(BaseReadWrite& stream, VPaths& paths)
{
    const std::uint32_t count = stream.readU32();
    // The list is not cleared first, so a caller that wants just the stored paths has to pass an
    // empty one.
    for (std::uint32_t i = 0; i < count; ++i)
        paths.paths().push_back(readVPath(stream));
}

int writeVPaths(BaseReadWrite& stream, const VPaths* paths)
{
    if (!paths)
        return stream.writeU32(0);
    int written = stream.writeU32(std::uint32_t(paths->paths().size()));
    for (const VPaths::PathPtr& p : paths->paths()) {
        if (p) {
            written += writeVPath(stream, *p);
        } else {
            // The count is already out: an absent path is an empty one.
            written += writeVPath(stream, VPath());
        }
    }
    return written;
}

void readPathGeometry(BaseReadWrite& stream, DPoint& origin, XFormUtils::sXForm::Params& params,
                      SharedPtr<VPaths>& paths)
{
    origin.x = stream.readDouble();
    origin.y = stream.readDouble();
    // The angle is a float while the other placement values are doubles, so 68 bytes come before
    // the path list: 16 for the origin, 4 for the angle and 48 for the rest.
    params.angle = stream.readFloat();
    params.scaleX = stream.readDouble();
    params.scaleY = stream.readDouble();
    params.shearX = stream.readDouble();
    params.shearY = stream.readDouble();
    params.perspectiveX = stream.readDouble();
    params.perspectiveY = stream.readDouble();
    if (!paths)
        paths = SharedPtr<VPaths>::make();
    // Detaching first keeps the appended paths out of any other owner of the same list.
    readVPaths(stream, *paths.detach());
}

int writePathGeometry(BaseReadWrite& stream, const DPoint& origin, const XFormUtils::sXForm::Params& placement,
                      const VPaths* paths)
{
    int written = stream.writeDouble(origin.x);
    written += stream.writeDouble(origin.y);
    written += stream.writeFloat(placement.angle);
    written += stream.writeDouble(placement.scaleX);
    written += stream.writeDouble(placement.scaleY);
    written += stream.writeDouble(placement.shearX);
    written += stream.writeDouble(placement.shearY);
    written += stream.writeDouble(placement.perspectiveX);
    written += stream.writeDouble(placement.perspectiveY);
    return written + writeVPaths(stream, paths);
}

void readDocPath(BaseReadWrite& stream, Document::DocPath& path)
{
    if (!path.data)
        path.data = Document::DocPath::DataPtr::make();
    Document::DocPath::sDataHolder* holder = path.data.detach();
    path.name = readString(stream);
    readPathGeometry(stream, holder->position, holder->params, holder->paths);
    // Called last, once the name, placement and paths are all in place.
    path.UpdateData();
}

int writeDocPath(BaseReadWrite& stream, const Document::DocPath* path)
{
    if (!path)
        return 0;
    const Document::DocPath::sDataHolder* holder = path->data.get();
    const int written = writeString(stream, path->name);
    // A path without a holder still gets a full record, with its name, a default placement and a
    // path count of 0, so readDocPath finds each field it expects. A null path, by contrast,
    // writes no bytes at all.
    if (!holder)
        return written + writePathGeometry(stream, DPoint{}, XFormUtils::sXForm::Params(), nullptr);
    return written + writePathGeometry(stream, holder->position, holder->params, holder->paths.get());
}

} // namespace Orvik::Document::FileFormat

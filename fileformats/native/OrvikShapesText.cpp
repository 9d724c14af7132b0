// Shapes, text and text-on-path layer records: stored by their parameters,
// not their pixels.

#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/native/OrvikLayerRead.h"
#include "fileformats/native/OrvikShapesText.h"
#include "fileformats/native/OrvikValues.h"
#include "storage/PixelPlane.h"
#include "storage/VPaths.h"

#include <QFontInfo>
#include <QTextDocument>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::ColorExchange;

namespace {

// Tags of the blocks that follow the header fields of a shapes, text or text-on-path record. The
// numbers are stored in the file, so changing one makes that block unfindable in files already
// saved. Readers look a block up by tag and keep their defaults when it is absent.
enum ShapeTextTag : std::uint32_t {
    kTagText6 = 6,
    kTagRichText = 7,
    kTagFont = 8,
    kTagGradient = 31,
    kTagGradientGeometry = 32,
    kTagShapeData = 38,
    // Older shape data, read only: paths of three older forms.
    kTagOldShapes33 = 33,
    kTagOldShapes36 = 36,
    kTagOldShapes37 = 37,
    kTagWarp = 42,
};

// Deflate expands at most about 1032 times: a longer announced text cannot
// come from the bytes left.
constexpr std::uint64_t kMaxInflate = 1032;

// Index of the alpha slot in ColorExchange::values, which comes right after the colour components:
// 1 for gray, 4 for CMYK, 3 for the rest. An unknown space counts as gray.
int alphaIndex(int space)
{
    switch (space) {
    case DataStorage::ColorSpace_Gray:
    case DataStorage::ColorSpace_Unknown:
        return 1;
    case DataStorage::ColorSpace_CMYK:
        return 4;
    default:
        return 3;
    }
}

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are applied before the
// half is added, which keeps the cast inside the range of int.
int nearestInt(double v)
{
    // Only NaN differs from itself. It has to be caught here because clamp would let it through,
    // and casting it to int is undefined.
    if (!(v == v))
        return 0;
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}

// Gathers the fill's opacity and layout into the form stored in block 32. applyGeometry is the
// inverse, so a field added to one must be added to the other or it is lost on a save and reload.
GradientGeometry geometryOf(const ShapeFill& fill)
{
    GradientGeometry g;
    g.opacity = std::uint32_t(fill.opacity);
    g.mode = fill.layout.mode;
    g.reverse = fill.layout.reverse;
    g.dither = fill.layout.dither;
    g.shape = fill.layout.shape;
    g.offsetX = fill.layout.offsetX;
    g.offsetY = fill.layout.offsetY;
    g.angle = fill.layout.angle;
    g.scale = fill.layout.scale;
    return g;
}

void applyGeometry(ShapeFill& fill, const GradientGeometry& g)
{
    // The cap is applied while the value is still unsigned, so a stored 4000000000 becomes 100 and
    // not a negative int.
    fill.opacity = int(std::min<std::uint32_t>(g.opacity, 100));
    fill.layout.mode = g.mode;
    fill.layout.reverse = g.reverse;
    fill.layout.dither = g.dither;
    fill.layout.shape = g.shape;
    fill.layout.offsetX = g.offsetX;
    fill.layout.offsetY = g.offsetY;
    fill.layout.angle = g.angle;
    fill.layout.scale = g.scale;
}

// Blocks 31 and 32 of a fill; a reader applies them whatever the mode.
void readFillBlocks(const RecordReader& r, ShapeFill& fill)
{
    if (const RecordEntry* e = r.first(kTagGradient)) {
        auto w = r.open(*e);
        DataStorage::GradientData g;
        readGradient(*w, g);
        fill.gradient = g;
    }
    if (const RecordEntry* e = r.first(kTagGradientGeometry)) {
        auto w = r.open(*e);
        // Starts from the fill's present geometry, so a field the read does not set keeps its
        // value when everything is copied back.
        GradientGeometry g = geometryOf(fill);
        readGradientGeometry(*w, g);
        applyGeometry(fill, g);
    }
}

int writeFillBlocks(BaseReadWrite& s, const ShapeFill& fill, EntryList& entries)
{
    // Solid and empty fills need no blocks: their opacity travels in the colour's alpha, see
    // writeShapeFill. For a gradient, each entry records the length of its own block and the sum
    // of both is returned.
    if (fill.mode != ShapeFill::Gradient)
        return 0;
    int len = writeGradient(s, fill.gradient);
    addEntry(entries, kTagGradient, std::uint64_t(len));
    int n = len;
    len = writeGradientGeometry(s, geometryOf(fill));
    addEntry(entries, kTagGradientGeometry, std::uint64_t(len));
    return n + len;
}

// The cache the layer renders into later: the document's channels, type and
// profile, no pixels yet.
PlanePtr blankPlane(const DocumentData& doc)
{
    return PlanePtr::make(doc.GetChannels(), doc.GetElementType(), ISize{0, 0}, doc.GetProfile());
}

// Reads the angle as a float and the rest as doubles, in the order writeTextHeader writes them.
// Without perspective the two perspective values are not in the stream, and p keeps what it had.
void readTransform(BaseReadWrite& s, XFormUtils::sXForm::Params& p, bool perspective)
{
    p.angle = s.readFloat();
    p.scaleX = s.readDouble();
    p.scaleY = s.readDouble();
    p.shearX = s.readDouble();
    p.shearY = s.readDouble();
    if (perspective) {
        p.perspectiveX = s.readDouble();
        p.perspectiveY = s.readDouble();
    }
}

// One path of an older shape record: no name, mode and flags as stored.
SharedPtr<DataStorage::VPath> readOlderPath(BaseReadWrite& s, std::uint32_t tag)
{
    using DataStorage::VPath;
    auto path = SharedPtr<VPath>::make();
    VPath* p = path.data();
    // The forms differ in what comes before the mode byte: form 37 has a group, a u32 and two
    // doubles, form 36 a single u32, form 33 nothing. Values without a use here are still read, to
    // bring the stream to the mode byte.
    if (tag == kTagOldShapes37) {
        p->setGroup(std::int32_t(s.readU32()));
        s.readU32();
        s.readDouble();
        s.readDouble();
    } else if (tag == kTagOldShapes36) {
        s.readU32();
    }
    const std::uint8_t mode = s.readU8();
    const bool convex = s.readU8() != 0;
    // The tag test must stay on the left of &&: only form 37 stores this byte, and reading it for
    // the others would shift the node count and all that follows.
    const bool winding = tag == kTagOldShapes37 && s.readU8() != 0;
    const std::uint32_t count = s.readU32();
    // A node takes 17 bytes: two doubles of 8 and a type byte, so 10 nodes need 170 bytes. The
    // product is made in 64 bits so that a huge count cannot wrap, and the test comes before the
    // vector is allocated.
    if (std::uint64_t(count) * 17 > std::uint64_t(std::max<qint64>(0, bytesLeft(s))))
        throwFileFormatError("Read beyond of file!");
    std::vector<VPath::Node> nodes(count);
    for (VPath::Node& n : nodes) {
        n.x = s.readDouble();
        n.y = s.readDouble();
        const std::uint8_t type = s.readU8();
        // A type outside 1 to 3 becomes MoveTo, so the node starts a new subpath instead of
        // carrying an invalid enum value into the loop below.
        n.type = type >= 1 && type <= 3 ? VPath::NodeType(type) : VPath::MoveTo;
    }
    // A cubic segment is a control node and the two after it; a stray control node is a line node.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const VPath::Node& n = nodes[i];
        if (n.type == VPath::MoveTo) {
            p->moveTo(n.point());
        } else if (n.type == VPath::CurveTo && i + 2 < nodes.size() && nodes[i + 1].type == VPath::CurveToData &&
                   nodes[i + 2].type == VPath::CurveToData) {
            p->cubicTo(n.point(), nodes[i + 1].point(), nodes[i + 2].point());
            // For a curve whose control node is at i = 1, nodes 1 to 3 are used up; i becomes 3
            // here and the loop's own step goes on to node 4.
            i += 2;
        } else {
            p->lineTo(n.point());
        }
    }
    // An unknown mode is not set, and the path keeps the one it was made with.
    if (mode <= VPath::Intersect)
        p->setMode(mode);
    p->setConvex(convex);
    p->setWindingFill(winding);
    p->setBoundsDirty(true);
    return path;
}

void readOlderShapes(BaseReadWrite& s, std::uint32_t tag, ShapesLayer::sDataHolder& data, const IPoint& offset)
{
    // Older records hold no position of their own. It is the layer offset moved in by the stroke's
    // extent: offset (10, 20) with an extent of 3 gives (13, 23). The stroke must therefore be
    // read before this is called.
    data.position = DPoint{double(offset.x) + data.StrokeExtent(), double(offset.y) + data.StrokeExtent()};
    XFormUtils::sXForm::Params params;
    params.angle = s.readFloat();
    params.scaleX = s.readDouble();
    params.scaleY = s.readDouble();
    params.shearX = s.readDouble();
    params.shearY = s.readDouble();
    data.params = params;
    const std::uint32_t count = s.readU32();
    // Every path holds at least its mode, flag and node count.
    if (std::uint64_t(count) * 6 > std::uint64_t(std::max<qint64>(0, bytesLeft(s))))
        throwFileFormatError("Read beyond of file!");
    for (std::uint32_t i = 0; i < count; ++i)
        data.paths.data()->paths().push_back(readOlderPath(s, tag));
}

// Writable access to a slot that may be empty: a default object is put in first, so the caller
// need not test for null.
template <class T> T* holderOf(SharedPtr<T>& slot)
{
    if (!slot)
        slot = SharedPtr<T>::make();
    return slot.detach();
}

} // namespace

// ---- fill, stroke, font, rich text, warp ----

void readShapeFill(BaseReadWrite& s, ShapeFill& fill)
{
    const std::uint8_t mode = s.readU8();
    fill.mode = mode <= ShapeFill::Gradient ? mode : ShapeFill::None;
    ColorExchange c = readColor(s);
    // Outside gradients the opacity is stored as the colour's alpha, a fraction: 0.5 becomes
    // opacity 50. Alpha is then set to 1 so that the opacity is held in one place. A gradient's
    // opacity comes from block 32 instead, through readFillBlocks.
    if (fill.mode != ShapeFill::Gradient) {
        const int a = alphaIndex(c.colorSpace);
        fill.opacity = std::clamp(nearestInt(double(c.values[a]) * 100.0), 0, 100);
        c.values[a] = 1.0f;
    }
    fill.color = c;
    fill.alignWithLayer = s.readU8() != 0;
}

// The inverse of readShapeFill, working on a copy of the colour so the fill stays as it is.
// Opacity 50 is written as alpha 0.5, except for a gradient, whose colour is written unchanged and
// whose opacity goes into block 32.
int writeShapeFill(BaseReadWrite& s, const ShapeFill& fill)
{
    const std::uint8_t mode = fill.mode == ShapeFill::Solid || fill.mode == ShapeFill::Gradient ? fill.mode : 0;
    int n = s.writeU8(mode);
    ColorExchange c = fill.color;
    if (mode != ShapeFill::Gradient)
        c.values[alphaIndex(c.colorSpace)] = float(fill.opacity) / 100.0f;
    n += writeColor(s, c);
    n += s.writeU8(fill.alignWithLayer ? 1 : 0);
    return n;
}

void readShapeStroke(BaseReadWrite& s, ShapeStroke& stroke)
{
    const std::uint8_t mode = s.readU8();
    stroke.mode = mode <= 2 ? mode : 0;
    // Cap and join use the file's own codes, not Qt's enum values (Qt::SquareCap is 0x10), so they
    // are mapped both ways by hand. Any other code gives the flat cap or the miter join, which the
    // writer stores as 1.
    switch (s.readU8()) {
    case 2:
        stroke.cap = Qt::SquareCap;
        break;
    case 3:
        stroke.cap = Qt::RoundCap;
        break;
    default:
        stroke.cap = Qt::FlatCap;
        break;
    }
    switch (s.readU8()) {
    case 2:
        stroke.join = Qt::BevelJoin;
        break;
    case 3:
        stroke.join = Qt::RoundJoin;
        break;
    default:
        stroke.join = Qt::MiterJoin;
        break;
    }
    stroke.width = s.readU32();
    stroke.color = readColor(s);
    stroke.opacity = s.readU32();
    const std::uint8_t style = s.readU8();
    // The style, unlike cap and join, is stored as Qt's own number, from 2 (DashLine) to 6
    // (CustomDashLine). Everything else, 0 and 1 included, is read as a solid line.
    stroke.style = style >= 2 && style <= 6 ? Qt::PenStyle(style) : Qt::SolidLine;
    if (stroke.style == Qt::CustomDashLine) {
        const std::uint32_t count = s.readU32();
        // Each dash is a 4-byte float. The count is checked against the bytes left before it is
        // used to reserve memory.
        if (std::uint64_t(count) * 4 > std::uint64_t(std::max<qint64>(0, bytesLeft(s))))
            throwFileFormatError("Read beyond of file!");
        std::vector<float> dashes;
        dashes.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            dashes.push_back(s.readFloat());
        stroke.dashes = std::move(dashes);
    }
}

int writeShapeStroke(BaseReadWrite& s, const ShapeStroke& stroke)
{
    int n = s.writeU8(stroke.mode <= 2 ? stroke.mode : 0);
    n += s.writeU8(stroke.cap == Qt::SquareCap ? 2 : stroke.cap == Qt::RoundCap ? 3 : 1);
    n += s.writeU8(stroke.join == Qt::BevelJoin ? 2 : stroke.join == Qt::RoundJoin ? 3 : 1);
    n += s.writeU32(stroke.width);
    n += writeColor(s, stroke.color);
    n += s.writeU32(stroke.opacity);
    // Solid lines and styles outside the dash range are both written as 1, which readShapeStroke
    // turns into a solid line.
    const bool patterned = stroke.style >= Qt::DashLine && stroke.style <= Qt::CustomDashLine;
    n += s.writeU8(patterned ? std::uint8_t(stroke.style) : 1);
    // The dash list is present only for this style, and readShapeStroke tests the same condition.
    // If the two differed, every field after the stroke would be read from the wrong place. An
    // empty list still writes its count of 0.
    if (stroke.style == Qt::CustomDashLine) {
        n += s.writeU32(std::uint32_t(stroke.dashes.size()));
        for (float d : stroke.dashes)
            n += s.writeFloat(d);
    }
    return n;
}

QFont readFont(BaseReadWrite& s)
{
    const QString family = readNativeString(s);
    const float size = s.readFloat();
    const std::uint32_t weight = s.readU32();
    const std::uint8_t caps = s.readU8();
    const std::uint8_t flags = s.readU8();
    QFont font(family);
    // The stored size as it is: a whole-point size would shrink the text at every save.
    if (std::isfinite(size) && size > 0)
        font.setPointSizeF(double(size));
    // Limited while unsigned, so that a very large stored weight cannot turn negative in the
    // conversion to int.
    font.setWeight(int(std::min<std::uint32_t>(weight, 99)));
    font.setItalic(flags & 1);
    // Resolving a font needs the GUI application's font database; a process
    // without one (a converter, a test) keeps the font as read.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QFontInfo(font).family().isEmpty())
        font = QGuiApplication::font();
    // These settings come after the fallback, so they hold for whichever font was kept. Size,
    // weight and italic were set earlier and go with a font that did not resolve.
    font.setCapitalization(QFont::Capitalization(std::min<std::uint8_t>(caps, QFont::Capitalize)));
    font.setUnderline(flags & 2);
    font.setStrikeOut(flags & 4);
    font.setStyleStrategy((flags & 8) ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

int writeFont(BaseReadWrite& s, const QFont& font)
{
    int n = writeNativeString(s, font.family());
    // For a font sized in pixels Qt returns -1 here; readFont ignores sizes that are not positive
    // and leaves the default size.
    n += s.writeFloat(float(font.pointSizeF()));
    n += s.writeU32(std::uint32_t(std::max(0, font.weight())));
    n += s.writeU8(std::uint8_t(font.capitalization()));
    // One bit per property, matching readFont: italic 1, underline 2, strike-out 4, antialiasing
    // 8. An italic, antialiased font gives 9.
    std::uint8_t flags = 0;
    flags |= font.italic() ? 1 : 0;
    flags |= font.underline() ? 2 : 0;
    flags |= font.strikeOut() ? 4 : 0;
    flags |= (font.styleStrategy() & QFont::PreferAntialias) ? 8 : 0;
    return n + s.writeU8(flags);
}

QString readTextHtml(BlockFileStruct& w)
{
    // The codec must be set before codecReadArray; the length in front of the text is a plain u32.
    OrvikFileStruct::setCodecById(w, CodecZipPred);
    const std::uint32_t m = w.readU32();
    // The stored length is in bytes, while the text is read in UTF-16 units: 10 bytes are 5 units.
    // An odd last byte is not counted.
    const std::uint64_t units = m / 2;
    if (units == 0)
        return QString();
    // Limits the allocation below to what the remaining data could inflate to. With 100 bytes
    // left, a length of up to 100 * 1032 + 64 = 103264 bytes is accepted.
    if (units * 2 > std::uint64_t(std::max<qint64>(0, w.remaining())) * kMaxInflate + 64)
        throwFileFormatError("Read beyond of file!");
    std::vector<std::int16_t> text(units);
    // Text that comes out short is dropped as a whole, so the document does not receive HTML cut
    // off in the middle.
    if (w.codecReadArray(text.data(), int(units)) != int(units))
        return QString();
    return QString(reinterpret_cast<const QChar*>(text.data()), int(units));
}

int writeTextHtml(BaseReadWrite& s, const QString& html)
{
    // The stream goes on to other blocks after this one, so its codec is put back at the end.
    const CodecPtr previous = s.getCodec();
    OrvikFileStruct::setCodecById(s, CodecZipPred);
    // The length is in bytes, two per UTF-16 unit. Empty HTML consists of this 0 alone, and
    // readTextHtml stops there without touching the codec data.
    int n = s.writeU32(std::uint32_t(html.size()) * 2);
    if (!html.isEmpty())
        n += s.codecWriteArray(reinterpret_cast<const std::uint16_t*>(html.utf16()), html.size());
    s.setCodec(previous);
    return n;
}

// The three amounts are signed and travel as their u32 bit pattern: -50 is written as 4294967246,
// and the cast in readTextWarp makes it -50 again. A style outside 0 to 15 is stored as 0.
int writeTextWarp(BaseReadWrite& s, const sWarpParams& warp)
{
    int n = s.writeU32(std::uint32_t(warp.bend));
    n += s.writeU32(std::uint32_t(warp.horizontalDistortion));
    n += s.writeU32(std::uint32_t(warp.verticalDistortion));
    n += s.writeU8(warp.style >= 0 && warp.style <= 15 ? std::uint8_t(warp.style) : 0);
    return n + s.writeU8(warp.orientation != 0 ? 1 : 0);
}

void readTextWarp(BaseReadWrite& s, sWarpParams& warp)
{
    warp.bend = std::int32_t(s.readU32());
    warp.horizontalDistortion = std::int32_t(s.readU32());
    warp.verticalDistortion = std::int32_t(s.readU32());
    const std::uint8_t style = s.readU8();
    warp.style = style <= 15 ? style : 0;
    warp.orientation = s.readU8() != 0 ? 1 : 0;
}

// ---- readers ----

void readShapesLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    SharedPtr<ShapesLayer::sDataHolder> holder = SharedPtr<ShapesLayer::sDataHolder>::make();
    ShapesLayer::sDataHolder* data = holder.data();
    readShapeFill(s, data->fill);
    readShapeStroke(s, data->stroke);
    // The blocks begin where the header fields end, so the position is taken after the last field
    // and before the first block is opened. A field added to the header must be read above this
    // line.
    r.base = s.pos();
    auto* layer = new ShapesLayer;
    // Holds the layer during the reads below, which may throw, so that it is released if one of
    // them does.
    Layer::ptr_t owner(layer);
    applyLayerHeader(*layer, *l);
    readLayerMask(st, *layer, r, 0.0);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    readFillBlocks(r, data->fill);
    // Must be set before either branch: readOlderShapes appends to this object and does not create
    // it.
    data->paths = SharedPtr<DataStorage::VPaths>::make();
    if (const RecordEntry* e = r.first(kTagShapeData)) {
        auto w = r.open(*e);
        readPathGeometry(*w, data->position, data->params, data->paths);
    } else {
        // Reached only without a block 38. The older tags are tried from the highest number down
        // and the first one found is used, so paths are not loaded twice.
        for (std::uint32_t older : {kTagOldShapes37, kTagOldShapes36, kTagOldShapes33}) {
            if (const RecordEntry* e = r.first(older)) {
                auto w = r.open(*e);
                readOlderShapes(*w, older, *data, l->offset);
                break;
            }
        }
    }
    data->plane = blankPlane(*st.doc);
    layer->shapeData = holder;
    insertLayer(st, layer, parent, l->selected);
}

void readTextLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t tag, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    TextLayer::DataPtr holder = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* data = holder.data();
    // Records tagged kTagText store the box as doubles and carry their own position further on.
    // The older tags have a box of whole numbers and take the position from the layer header;
    // kTagOldText also lacks the perspective values.
    if (tag == kTagText) {
        data->boxSize.x = s.readDouble();
        data->boxSize.y = s.readDouble();
    } else {
        data->boxSize.x = double(s.readU32());
        data->boxSize.y = double(s.readU32());
    }
    readTransform(s, data->xform, tag != kTagOldText);
    if (tag == kTagText) {
        data->position.x = s.readDouble();
        data->position.y = s.readDouble();
    } else {
        data->position = DPoint{double(l->offset.x), double(l->offset.y)};
    }
    const double dpiX = s.readDouble();
    const double dpiY = s.readDouble();
    data->SetDPI(dpiX, dpiY);
    data->antialias = s.readU8() != 0;
    r.base = s.pos();
    auto* layer = new TextLayer;
    Layer::ptr_t owner(layer);
    applyLayerHeader(*layer, *l);
    QTextDocument& document = *data->document;
    // Undo is off while the document is filled, so that loading the font and HTML does not become
    // a step the user can undo.
    document.setUndoRedoEnabled(false);
    if (const RecordEntry* e = r.first(kTagFont)) {
        auto w = r.open(*e);
        QFont font = readFont(*w);
        // The default font serves text without formatting of its own, so underline and strike-out
        // are taken off it and left to the HTML.
        font.setUnderline(false);
        font.setStrikeOut(false);
        // Smoothing follows the layer's antialias flag from the header, which overrides the flag
        // kept in the font block.
        const auto strategy = QFont::StyleStrategy(data->antialias ? QFont::PreferAntialias | QFont::PreferQuality
                                                                   : QFont::NoAntialias | QFont::PreferQuality);
        if (font.styleStrategy() != strategy)
            font.setStyleStrategy(strategy);
        document.setDefaultFont(font);
    }
    if (const RecordEntry* e = r.first(kTagRichText)) {
        auto w = r.open(*e);
        document.setHtml(readTextHtml(*w));
    }
    document.setUndoRedoEnabled(true);
    // The text is wrapped to the box only when both sides are positive; a box of 300 by 0 sets no
    // width.
    if (data->boxSize.x > 0 && data->boxSize.y > 0)
        document.setTextWidth(data->boxSize.x);
    if (const RecordEntry* e = r.first(kTagWarp)) {
        auto w = r.open(*e);
        readTextWarp(*w, data->warp);
        if (data->IsWarped())
            data->UpdateWarpOutline();
    }
    readLayerMask(st, *layer, r, 0.0);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    data->pixels = blankPlane(*st.doc);
    layer->SetData(holder);
    // The offset comes from the text data just read: a warped text is placed at the origin of its
    // warped outline, any other at its position.
    const DPoint at = data->IsWarped() ? data->WarpedOrigin() : data->position;
    layer->SetOffset(at.x, at.y);
    insertLayer(st, layer, parent, l->selected);
}

void readTextOnPathLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t tag, std::uint32_t parent)
{
    RecordReader r = beginRecord(s);
    OrvikLayerRef l = readLayerHeader(s);
    TextOnPathLayer::DataPtr holder = TextOnPathLayer::DataPtr::make();
    TextOnPathLayer::sDataHolder* data = holder.data();
    // Both older forms begin with the id of a shapes layer and have two more doubles after the
    // resolution, which are read and dropped. The current form has neither and keeps its path in a
    // block.
    const bool older = tag != kTagTextOnPath;
    std::uint32_t shapesId = 0;
    if (older)
        shapesId = s.readU32();
    data->resolutionX = s.readDouble();
    data->resolutionY = s.readDouble();
    if (older) {
        s.readDouble();
        s.readDouble();
    }
    data->fontFamily = readNativeString(s);
    data->fontSize = s.readU32();
    data->weight = s.readU32();
    data->italic = s.readU8() != 0;
    // This form has a bare colour here in place of the full fill and stroke that the other two
    // store after the spacing values.
    if (tag == kTagOldTextOnPath)
        data->fill.color = readColor(s);
    data->capitalization = s.readU32();
    data->verticalAlignment = s.readU32();
    data->direction = s.readU32();
    data->renderFlag = s.readU8() != 0;
    data->alignment = s.readU32();
    data->pathOffset = std::int32_t(s.readU32());
    data->baselineOffset = std::int32_t(s.readU32());
    data->letterSpacing = std::int32_t(s.readU32());
    if (tag != kTagOldTextOnPath) {
        readShapeFill(s, data->fill);
        readShapeStroke(s, data->stroke);
    }
    // Older forms hold no start and end, so the defaults of the data holder stay.
    if (tag == kTagTextOnPath) {
        data->start = s.readDouble();
        data->end = s.readDouble();
    }
    r.base = s.pos();
    auto* layer = new TextOnPathLayer;
    Layer::ptr_t owner(layer);
    applyLayerHeader(*layer, *l);
    readFillBlocks(r, data->fill);
    if (const RecordEntry* e = r.first(kTagText6)) {
        auto w = r.open(*e);
        data->text = readNativeString(*w);
    }
    if (const RecordEntry* e = r.first(kTagPath)) {
        auto w = r.open(*e);
        DocPath::ptr_t path(new DocPath);
        readPathBody(*w, *path.detach());
        layer->path = path;
    }
    readLayerMask(st, *layer, r, 0.0);
    readVectorMask(*layer, r);
    readLayerEffects(*layer, r);
    data->plane = blankPlane(*st.doc);
    layer->textData = holder;
    const std::uint32_t id = insertLayer(st, layer, parent, l->selected);
    // The shapes layer may not have been read yet, so the link is only noted, as text under
    // "/TMP". Text layer 12 following shapes layer 7 adds "12/7;" to whatever links are already
    // there. resolvePathLinks turns the notes into paths.
    if (shapesId != 0) {
        MetaData::ptr_t meta = st.doc->GetMetaData();
        if (!meta)
            meta = MetaData::ptr_t(new MetaData);
        MetaDataSection* tmp = meta.detach()->SectionForEdit("/TMP").detach();
        const QString links = tmp->GetValue("PathLayerIds").toString();
        tmp->SetValue("PathLayerIds", links + QStringLiteral("%1/%2;").arg(id).arg(shapesId));
        st.doc->SetMetaData(meta);
    }
}

// Turns the links noted by readTextOnPathLayer into paths held by the text layers. It needs both
// layers of each link in the tree, so it must run after the layers have been inserted. Without
// noted links it changes nothing.
void resolvePathLinks(DocumentData& doc)
{
    MetaData::ptr_t meta = doc.GetMetaData();
    if (!meta || !meta->GetSection("/TMP") || !meta->GetSection("/TMP")->HasValue("PathLayerIds"))
        return;
    const QString links = meta->GetSection("/TMP")->GetValue("PathLayerIds").toString();
    for (const QString& part : links.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Without a slash the index is -1, and left(-1) and mid(0) both return the whole part,
        // which may well parse as a number. The test for slash < 0 below is what rejects it.
        const int slash = part.indexOf(QLatin1Char('/'));
        bool ok1 = false, ok2 = false;
        const std::uint32_t t = part.left(slash).toUInt(&ok1);
        const std::uint32_t w = part.mid(slash + 1).toUInt(&ok2);
        Layer::ptr_t& textSlot = doc.RootForEdit().detach()->FindLayerForEdit(t);
        Layer::ptr_t& shapesSlot = doc.RootForEdit().detach()->FindLayerForEdit(w);
        // The kind tests must come before the static_casts below, which rely on them: a link to a
        // layer of another kind counts as damage.
        if (slash < 0 || !ok1 || !ok2 || !textSlot || !shapesSlot || textSlot->GetKind() != Layer::KindTextOnPath ||
            shapesSlot->GetKind() != Layer::KindShapes)
            layerDamaged();
        auto* shapes = static_cast<ShapesLayer*>(shapesSlot.detach());
        auto* text = static_cast<TextOnPathLayer*>(textSlot.detach());
        DocPath::ptr_t path(new DocPath);
        DocPath* p = path.detach();
        p->name = shapes->GetName();
        p->data = DocPath::DataPtr::make();
        // Without shape data the new path keeps its empty default data, and the text layer still
        // gets a path object.
        if (const ShapesLayer::sDataHolder* sd = shapes->shapeData.get()) {
            p->data.data()->paths = sd->paths;
            p->data.data()->params = sd->params;
            p->data.data()->position = sd->position;
        }
        p->UpdateData();
        text->path = path;
        TextOnPathLayer::sDataHolder* td = holderOf(text->textData);
        td->plane = blankPlane(doc);
        // The plane was just replaced by one without pixels, so the text has to be drawn again
        // from the new path.
        td->needsRender = true;
        // Clears the Visible bit alone and keeps the other flags. The shapes layer stays in the
        // document but is hidden, since the text now carries the path itself.
        shapes->SetFlags(shapes->GetFlags() & ~std::uint32_t(Layer::Visible));
    }
    MetaData* m = meta.detach();
    // With the value gone, a second call returns at the first test and does not build the paths
    // again.
    m->SectionForEdit("/TMP").detach()->RemoveValue("PathLayerIds");
    doc.SetMetaData(meta);
}

// ---- writers ----

int writeShapesHeader(BaseReadWrite& s, const OrvikLayerStruct& l, const ShapesLayer::sDataHolder& d)
{
    return writeLayerHeader(s, l) + writeShapeFill(s, d.fill) + writeShapeStroke(s, d.stroke);
}

// The order and types must match the kTagText branches of readTextLayer. After the common layer
// header come 101 bytes: twelve doubles, one float and one flag.
int writeTextHeader(BaseReadWrite& s, const OrvikLayerStruct& l, const TextLayer::sDataHolder& d)
{
    int n = writeLayerHeader(s, l);
    n += s.writeDouble(d.boxSize.x);
    n += s.writeDouble(d.boxSize.y);
    n += s.writeFloat(d.xform.angle);
    n += s.writeDouble(d.xform.scaleX);
    n += s.writeDouble(d.xform.scaleY);
    n += s.writeDouble(d.xform.shearX);
    n += s.writeDouble(d.xform.shearY);
    n += s.writeDouble(d.xform.perspectiveX);
    n += s.writeDouble(d.xform.perspectiveY);
    n += s.writeDouble(d.position.x);
    n += s.writeDouble(d.position.y);
    n += s.writeDouble(d.dpi.x);
    n += s.writeDouble(d.dpi.y);
    return n + s.writeU8(d.antialias ? 1 : 0);
}

// Mirrors the kTagTextOnPath form in readTextOnPathLayer: no shapes id, no extra doubles, full
// fill and stroke, and start and end last. The signed offsets are stored as their u32 bit pattern.
int writeTextOnPathHeader(BaseReadWrite& s, const OrvikLayerStruct& l, const TextOnPathLayer::sDataHolder& d)
{
    int n = writeLayerHeader(s, l);
    n += s.writeDouble(d.resolutionX);
    n += s.writeDouble(d.resolutionY);
    n += writeNativeString(s, d.fontFamily);
    n += s.writeU32(d.fontSize);
    n += s.writeU32(d.weight);
    n += s.writeU8(d.italic ? 1 : 0);
    n += s.writeU32(d.capitalization);
    n += s.writeU32(d.verticalAlignment);
    n += s.writeU32(d.direction);
    n += s.writeU8(d.renderFlag ? 1 : 0);
    n += s.writeU32(d.alignment);
    n += s.writeU32(std::uint32_t(d.pathOffset));
    n += s.writeU32(std::uint32_t(d.baselineOffset));
    n += s.writeU32(std::uint32_t(d.letterSpacing));
    n += writeShapeFill(s, d.fill);
    n += writeShapeStroke(s, d.stroke);
    n += s.writeDouble(d.start);
    return n + s.writeDouble(d.end);
}

int writeShapesBlocks(BaseReadWrite& s, const ShapesLayer::sDataHolder& d, EntryList& entries)
{
    int n = writeFillBlocks(s, d.fill, entries);
    const int len = writePathGeometry(s, d.position, d.params, d.paths.get());
    // Listed whatever the length, so a reader finds block 38 and does not go looking for the older
    // tags.
    entries.push_back({kTagShapeData, std::uint64_t(len)});
    return n + len;
}

int writeTextBlocks(BaseReadWrite& s, const TextLayer::sDataHolder& d, EntryList& entries)
{
    int len = writeFont(s, d.document->defaultFont());
    addEntry(entries, kTagFont, std::uint64_t(len));
    int n = len;
    len = writeTextHtml(s, d.document->toHtml());
    addEntry(entries, kTagRichText, std::uint64_t(len));
    n += len;
    // An inactive warp gets no block, and a reader that finds none keeps the default warp.
    if (d.warp.IsActive()) {
        len = writeTextWarp(s, d.warp);
        addEntry(entries, kTagWarp, std::uint64_t(len));
        n += len;
    }
    return n;
}

int writeTextOnPathBlocks(BaseReadWrite& s, const TextOnPathLayer::sDataHolder& d, const DocPath* path, EntryList& entries)
{
    int n = writeFillBlocks(s, d.fill, entries);
    int len = writeNativeString(s, d.text);
    addEntry(entries, kTagText6, std::uint64_t(len));
    n += len;
    // A layer without a path gets no path block and is read back with its path unset. The text
    // block above is written even for an empty text.
    if (path) {
        len = writePathBody(s, *path);
        addEntry(entries, kTagPath, std::uint64_t(len));
        n += len;
    }
    return n;
}

// Chooses the header by the record's tag. The casts rely on the tag agreeing with the layer's real
// class, and a tag other than kTagShapes or kTagText is taken as text on a path.
int writeShapesTextHeader(BaseReadWrite& s, const OrvikLayerStruct& l)
{
    static const ShapesLayer::sDataHolder kShapes;
    static const TextOnPathLayer::sDataHolder kOnPath;
    switch (l.tag) {
    case kTagShapes: {
        const auto& layer = static_cast<const ShapesLayer&>(*l.layer);
        return writeShapesHeader(s, l, layer.shapeData ? *layer.shapeData : kShapes);
    }
    case kTagText: {
        const auto& layer = static_cast<const TextLayer&>(*l.layer);
        // Default text data owns a QTextDocument, so it is made for this call; a static one would
        // live on after the application object is gone.
        if (!layer.textData)
            return writeTextHeader(s, l, TextLayer::sDataHolder());
        return writeTextHeader(s, l, *layer.textData);
    }
    default: {
        const auto& layer = static_cast<const TextOnPathLayer&>(*l.layer);
        return writeTextOnPathHeader(s, l, layer.textData ? *layer.textData : kOnPath);
    }
    }
}

// Must see the same layer data as writeShapesTextHeader, because the two halves depend on each
// other: a fill written as a gradient there needs its blocks 31 and 32 from here. The same
// defaults are used for layers without data.
int writeShapesTextBlocks(BaseReadWrite& s, const OrvikLayerStruct& l, EntryList& entries)
{
    static const ShapesLayer::sDataHolder kShapes;
    static const TextOnPathLayer::sDataHolder kOnPath;
    switch (l.tag) {
    case kTagShapes: {
        const auto& layer = static_cast<const ShapesLayer&>(*l.layer);
        return writeShapesBlocks(s, layer.shapeData ? *layer.shapeData : kShapes, entries);
    }
    case kTagText: {
        const auto& layer = static_cast<const TextLayer&>(*l.layer);
        if (!layer.textData)
            return writeTextBlocks(s, TextLayer::sDataHolder(), entries);
        return writeTextBlocks(s, *layer.textData, entries);
    }
    default: {
        const auto& layer = static_cast<const TextOnPathLayer&>(*l.layer);
        return writeTextOnPathBlocks(s, layer.textData ? *layer.textData : kOnPath, layer.path.get(), entries);
    }
    }
}

} // namespace Orvik::Document::FileFormat

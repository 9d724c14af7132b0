// Tagged blocks of layer records: the placed layer block, vector mask flags
// and empty masks, descriptor damage that drops one block and nothing more,
// engine data inside descriptors that cannot be parsed, and the descriptor
// trees of blocks that psd-tools writes.

#include "PsdTestSupport.h"
#include "support/FileBytes.h"
#include "support/WorkspaceRender.h"

#include "document/ActiveLayers.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "fileformats/psd/PsdDescriptor.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace PsdTest;
using Orvik::Document::Layer;

namespace {
namespace blocks {

// Builds signature, key, 32-bit length and body. The length is the exact body size and no padding
// is added, so a block that follows starts right after the body, even at an odd offset.
QByteArray taggedBlock(const char* key, const QByteArray& body)
{
    QByteArray b("8BIM");
    // Takes four bytes from the pointer whatever the string's length, so a key must have at least
    // four characters.
    b.append(key, 4);
    be32(b, std::uint32_t(body.size()));
    return b + body;
}

// A descriptor key or class ID: four characters stored with length 0.
QByteArray descriptorKey(const QByteArray& k)
{
    QByteArray b;
    // Other lengths are written as they are: warpStyle gets 9 and then its nine characters. An
    // empty key would also write 0 but leave no characters after it, which reads as a
    // four-character key, so callers pass a real one.
    be32(b, k.size() == 4 ? 0u : std::uint32_t(k.size()));
    return b + k;
}

// An object with an empty display name and the given items.
QByteArray descriptor(const char* cls, const std::vector<QByteArray>& items)
{
    // These four zero bytes are the length of the display name, which makes it empty. The class ID
    // and the item count follow, and the items come already encoded as key, type and value.
    QByteArray b(4, '\0');
    b += descriptorKey(cls);
    be32(b, std::uint32_t(items.size()));
    for (const QByteArray& i : items)
        b += i;
    return b;
}

// Puts a 32-bit byte count in front of the bytes. It wraps the raw data items of descriptors as
// well as the nested sections of a layer record.
QByteArray counted(const QByteArray& bytes)
{
    QByteArray b;
    be32(b, std::uint32_t(bytes.size()));
    return b + bytes;
}

// 2×2 layers of raw channels (-1, 0, 1, 2), named, each with its blocks.
QByteArray layeredPsd(const std::vector<std::pair<QByteArray, QByteArray>>& layers)
{
    // The format stores the records of the layers first and then their channel data in the same
    // order, so the two are gathered apart in one pass and joined at the end.
    QByteArray info, data;
    be16(info, std::uint32_t(layers.size()));
    for (const auto& [name, tagged] : layers) {
        // The rectangle is stored as top, left, bottom, right: 0, 0, 2, 2.
        info += QByteArray::fromHex("00000000000000000000000200000002");
        be16(info, 4);
        for (int id : {-1, 0, 1, 2}) {
            // The cast turns the transparency channel's -1 into 65535, the two bytes FF FF that
            // the file holds.
            be16(info, std::uint16_t(id));
            // Six bytes per channel: two for the compression code 0 (raw) and four for the 2×2
            // samples. This must match what is added to the data below, or the channels after it
            // are read out of step.
            be32(info, 6);
            // Transparency is 255 throughout; channels 0, 1 and 2 hold 40, 80 and 120, so swapped
            // channels would differ.
            data += QByteArray(2, '\0') + QByteArray(4, char(id == -1 ? 255 : 40 * (id + 1)));
        }
        info += "8BIMnorm";
        // Opacity 255, clipping 0, flags 8 and a filler byte. The hidden bit, 2, is not set in the
        // flags, so the layer is visible.
        info += QByteArray::fromHex("ff000800");
        // The name has a one-byte length, and length and text together are padded to a multiple of
        // four: "placed" takes 7 bytes and gets one zero, "odd" takes 4 and gets none.
        QByteArray pascal = char(name.size()) + name;
        pascal += QByteArray((4 - pascal.size() % 4) % 4, '\0');
        // The extra data of a record, in the format's order: an empty layer mask section, eight
        // bytes of blending ranges, the name, then the tagged blocks up to the end of the counted
        // length.
        info += counted(QByteArray(4, '\0') + counted(QByteArray::fromHex("0000ffff0000ffff")) + pascal + tagged);
    }
    PsdContent s;
    s.width = 4;
    s.height = 4;
    // The merged image is three planes of four rows of four samples, a flat 127. It has to be
    // there for a whole file, though the tests here look at the layers.
    s.rows.assign(3, std::vector<QByteArray>(4, QByteArray(4, '\x7f')));
    // The four zero bytes after the counted layer info are the length of an empty global mask
    // section.
    s.layerSection = counted(info + data) + QByteArray(4, '\0');
    return buildPsd(s);
}

// The list runs from the top layer down while the file stores the bottom one first, so the last
// record written is at index 0. The reference points into the document and must not outlive it.
const std::vector<Layer::ptr_t>& topLayers(const Doc& d)
{
    return d.doc()->RootGroup()->Children();
}

// Warnings of the file format category while it lives.
class FormatWarnings {
public:
    // Qt's message handler is one function for the whole process, so the lines are cleared first
    // and two of these objects should not overlap. The old handler is kept to be put back.
    FormatWarnings() { s_Lines.clear(), m_Previous = qInstallMessageHandler(&FormatWarnings::handle); }
    ~FormatWarnings() { qInstallMessageHandler(m_Previous); }
    static QStringList s_Lines;

private:
    // Has to be static because Qt takes a plain function pointer, which is also why the lines are
    // static. Messages that do not match are swallowed: nothing is passed on to the previous
    // handler.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // The category pointer is tested before it is turned into a byte array and compared by its
        // text.
        if (type == QtWarningMsg && context.category && QByteArray(context.category) == "lib.ff")
            s_Lines << text;
    }
    QtMessageHandler m_Previous;
};
QStringList FormatWarnings::s_Lines;

// Integers and doubles share the six-digit %.6g form, so 16 and 16.0 both give "16" and 8.5 gives
// "8.5". The Python script formats its numbers and booleans the same way, which lets the two lists
// be compared as text.
QString valueText(const QVariant& v)
{
    switch (v.type()) {
    case QVariant::Bool:
        return v.toBool() ? "true" : "false";
    case QVariant::Double:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return QString::asprintf("%.6g", v.toDouble());
    default:
        return v.toString();
    }
}

// "path=value" lines of a tree, its own name left out, values joined by commas.
void flatten(const ContainerNode& c, const QString& path, QStringList& out)
{
    // The node's own values come before those of its children. That is tree order, not sorted
    // order, so the tests sort the lines before they compare them.
    for (const DataNode::ptr_t& d : c.dataNodes()) {
        QStringList values;
        for (const QVariant& v : d->values())
            values << valueText(v);
        // Names are kept as they are, trailing spaces included: a four-character key such as "one
        // " shows up as "/null/one =7".
        out << path + '/' + QString::fromLatin1(d->name()) + '=' + values.join(',');
    }
    for (const ContainerNode::ptr_t& child : c.children())
        flatten(*child, path + '/' + QString::fromLatin1(child->name()), out);
}

// Path records of one closed triangle, points as fractions of the document.
QByteArray trianglePath()
{
    // Every path record is 26 bytes, a two-byte selector and 24 bytes of data. Selector 6 is the
    // fill rule, and it is the part that remains when a test cuts the data to 26 bytes.
    QByteArray b = QByteArray::fromHex("0006") + QByteArray(24, '\0');
    // Selector 0 opens a closed subpath and the 3 is its number of knots, which must agree with
    // the points in the loop below.
    b += QByteArray::fromHex("00000003") + QByteArray(22, '\0');
    for (auto [x, y] : {std::pair<double, double>{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}}) {
        b += QByteArray::fromHex("0002");
        // A knot has an incoming control point, an anchor and an outgoing control point. Writing
        // the same point three times gives straight edges.
        for (int k = 0; k < 3; ++k) {
            // Vertical comes before horizontal, both as fixed point with 24 fraction bits: 0.25
            // becomes 4194304, or 00400000 in hex.
            be32(b, std::uint32_t(std::int32_t(y * 16777216.0)));
            be32(b, std::uint32_t(std::int32_t(x * 16777216.0)));
        }
    }
    return b;
}

} // namespace blocks
} // namespace

// Walks the fields of the block through the record reader and compares the flattened tree, then
// damages the same bytes in two places and expects the whole load to be refused.
TEST(PsdLayerBlocks, PlacedLayerBlockFillsItsTree)
{
    using namespace blocks;
    const auto placed = [](std::uint32_t type, const QByteArray& warp) {
        QByteArray b("plcL");
        be32(b, 3);
        // A length byte of 5 and the five characters of uid-7. The explicit size of 6 counts both.
        b += QByteArray("\x05uid-7", 6);
        // Page number, total pages, anti-alias policy and layer type, in the order the block
        // stores them. The first three have different values so that a mix-up would show in the
        // tree.
        for (std::uint32_t v : {2u, 4u, 16u, type})
            be32(b, v);
        // Four corners as x, y pairs, clockwise from the top left of an 8.5 by 6 box. The half
        // checks that fractions survive.
        for (double d : {0.0, 0.0, 8.5, 0.0, 8.5, 6.0, 0.0, 6.0})
            b += dbl(d);
        be32(b, 0);
        // The descriptor version, 16, stands right before the warp descriptor.
        be32(b, 16);
        return b + warp;
    };
    const QByteArray warp = descriptor("warp", {descriptorKey("warpStyle") + "enum" + descriptorKey("warpStyle") + descriptorKey("warpNone")});
    const QByteArray cont = taggedBlock("lnsr", "cont");
    // Types 1 to 3 have names; 0 and 7 lie on either side of that range and must both read as
    // Unknown without failing the block.
    for (auto [type, name] : {std::pair<std::uint32_t, const char*>{1, "Vector"}, {2, "Raster"}, {3, "Image stack"},
                              {0, "Unknown"}, {7, "Unknown"}}) {
        SCOPED_TRACE(type);
        // The three zero bytes belong to the block's stated length but come after the warp
        // descriptor. The reader must go on from the block's end and not from where the descriptor
        // stopped, or it would miss the lnsr block.
        const Read got =
            readRecords(layeredPsd({{"placed", taggedBlock("PlLd", placed(type, warp) + QByteArray(3, '\0')) + cont}}));
        ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
        ASSERT_EQ(got.records.size(), 1u);
        const PsdLayerRecord& r = got.records[0];
        EXPECT_EQ(r.nameSource, psdCode("cont")) << "the block after it";
        ASSERT_TRUE(r.placedLayer);
        EXPECT_EQ(r.placedLayer->name(), "0");
        QStringList lines;
        flatten(*r.placedLayer, "", lines);
        lines.sort();
        EXPECT_EQ(lines.join('\n').toStdString(), QStringList({"/Anti alias policy=16", "/Page number=2",
                                                               QString("/Placed layer type=") + name,
                                                               "/Total pages=4", "/Transformation=0,0,8.5,0,8.5,6,0,6",
                                                               "/Unique ID=uid-7", "/warp/warpStyle/warpStyle=warpNone"})
                                                      .join('\n')
                                                      .toStdString());
    }

    // Its descriptor running past the block is damage; its fields cut short too.
    QByteArray overlong = placed(2, warp);
    // Removes the last four characters of warpNone while its stored length still says 8. The
    // block's own length is computed after the cut and is right, so it is the descriptor that runs
    // over.
    overlong.chop(4);
    // Twenty bytes hold the signature, version, ID and page number, then end two bytes into the
    // total page count.
    for (const QByteArray& body : {overlong, placed(2, warp).left(20)}) {
        Doc o;
        loadDoc(layeredPsd({{"placed", taggedBlock("PlLd", body)}}), o);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, "Damaged file!");
    }
}

// An item of unknown type has no known size, so the reader cannot step over it to the next item.
// It has to give up the descriptor and go on after the block's length, and the blocks and the
// layer behind it must still read as usual.
TEST(PsdLayerBlocks, UnknownItemDropsItsBlockAndTheNextIsRead)
{
    using namespace blocks;
    QByteArray color = descriptor("RGBC", {descriptorKey("Rd  ") + "doub" + dbl(255)});
    QByteArray soco;
    be32(soco, 16);
    // The unknown item comes before a valid colour. The colour is lost too, since nothing says
    // where it starts.
    soco += descriptor("null", {descriptorKey("what") + "Xyz!" + QByteArray(8, '\0'), descriptorKey("Clr ") + "Objc" + color});
    QByteArray lfx2;
    // This block has its own version, 0, ahead of the descriptor version 16.
    be32(lfx2, 0);
    be32(lfx2, 16);
    lfx2 += descriptor("null", {descriptorKey("Scl ") + "UntF#Prc" + dbl(100)});
    // Installed before the records are read. The document load further down also runs under it,
    // but the count is checked before that.
    FormatWarnings warnings;
    const QByteArray file = layeredPsd({{"odd", taggedBlock("SoCo", soco) + taggedBlock("lnsr", "cont") + taggedBlock("lfx2", lfx2)},
                                        {"next", taggedBlock("lnsr", "shap")}});
    const Read got = readRecords(file);
    ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    ASSERT_EQ(got.records.size(), 2u);
    const PsdLayerRecord& r = got.records[0];
    ASSERT_TRUE(r.solidColor);
    // The tree exists, which shows that the block was seen, but holds nothing of the descriptor.
    EXPECT_TRUE(r.solidColor->children().empty()) << "the block's tree is dropped";
    EXPECT_EQ(r.nameSource, psdCode("cont"));
    ASSERT_TRUE(r.objectEffects);
    ASSERT_EQ(r.objectEffects->children().size(), 1u);
    EXPECT_EQ(r.objectEffects->children()[0]->name(), "null");
    EXPECT_EQ(got.records[1].nameSource, psdCode("shap"));
    EXPECT_EQ(got.records[1].name, "next");
    // One warning for the one bad block, and it must name the block's key so that a user's log can
    // be traced to it.
    ASSERT_EQ(warnings.s_Lines.size(), 1) << warnings.s_Lines.join('\n').toStdString();
    EXPECT_TRUE(warnings.s_Lines[0].contains("SoCo")) << warnings.s_Lines[0].toStdString();

    Doc o;
    loadDoc(file, o);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(topLayers(o).size(), 2u);
    // The first record is the bottom layer, so with two layers "odd" is at index 1.
    EXPECT_EQ(topLayers(o)[1]->GetName(), "odd");
}

TEST(PsdLayerBlocks, VectorMaskFlagsAndEmptyPaths)
{
    using namespace blocks;
    // A version of 3, the flags, then the path records.
    const auto vmsk = [](std::uint32_t flags, const QByteArray& paths) {
        QByteArray b;
        be32(b, 3);
        be32(b, flags);
        return taggedBlock("vmsk", b + paths);
    };
    struct Case {
        std::uint32_t flags;
        bool linked;
        bool enabled;
    };
    // Bit 2 unlinks the mask and bit 4 disables it, so flags 0 means linked and enabled, and 6
    // neither. The four rows cover each combination.
    const std::vector<Case> cases = {{0, true, true}, {2, false, true}, {4, true, false}, {6, false, false}};
    std::vector<std::pair<QByteArray, QByteArray>> layers;
    for (const Case& c : cases)
        layers.push_back({QByteArray::number(c.flags), vmsk(c.flags, trianglePath())});
    // Path records holding no path: a fill rule alone.
    layers.push_back({"empty", vmsk(0, trianglePath().left(26))});
    Doc o;
    loadDoc(layeredPsd(layers), o);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const std::vector<Layer::ptr_t>& top = topLayers(o);
    // One layer per case and the one named "empty", which was added last and is therefore on top.
    ASSERT_EQ(top.size(), cases.size() + 1);
    EXPECT_EQ(top[0]->GetName(), "empty");
    // Without a path there is no mask at all: no mask object, no link flag and no mask channel to
    // blend, even though its flags of 0 would otherwise mean linked and enabled.
    EXPECT_FALSE(top[0]->GetVectorMask());
    EXPECT_FALSE(top[0]->GetFlags() & Layer::VectorMaskLinked);
    EXPECT_FALSE(top[0]->GetBlendChannels().contains(Orvik::DataStorage::kChVMask));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Turns the file order round: with five layers, case 0 is at index 4 and case 3 at index
        // 1, just below "empty".
        const Layer& l = *top[top.size() - 1 - i];
        SCOPED_TRACE(l.GetName().toStdString());
        ASSERT_TRUE(l.GetVectorMask());
        EXPECT_EQ(bool(l.GetFlags() & Layer::VectorMaskLinked), cases[i].linked);
        // A disabled mask keeps its path, as the check above requires, but its channel is left out
        // of blending.
        EXPECT_EQ(l.GetBlendChannels().contains(Orvik::DataStorage::kChVMask), cases[i].enabled);
    }
}

// Engine data has its own syntax inside a counted item. When parsing it fails, the reader can
// still go on at the item's end, so each of the two bad items is followed by a plain number that
// must come through.
TEST(PsdLayerBlocks, EngineDataThatFailsResumesAfterItsLength)
{
    using namespace blocks;
    QByteArray deep;
    // Opens 200 dictionaries, one inside the other, and closes none. The depth is what this item
    // tests.
    for (int i = 0; i < 200; ++i)
        deep += "<< /a ";
    QByteArray after;
    be32(after, 7);
    // The first data item stops inside an array: its counted length is right for the bytes given,
    // but the text has no closing brackets.
    const QByteArray bytes =
        descriptor("null", {descriptorKey("Cut ") + "tdta" + counted("<< /A 1 /L [ 1 2"), descriptorKey("one ") + "long" + after,
                            descriptorKey("Deep") + "tdta" + counted(deep), descriptorKey("two ") + "doub" + dbl(2.5)});
    ContainerNode::ptr_t root = makeContainerNode("root");
    // The reader is given a bare pointer and a size, so the bytes must stay alive and unchanged
    // while it works.
    DescriptorReader reader(bytes.constData(), std::size_t(bytes.size()));
    ASSERT_NO_THROW(reader.readObject(*root));
    // Ending exactly at the last byte shows that neither failed item moved the reading position
    // off course.
    EXPECT_EQ(reader.pos(), std::size_t(bytes.size()));
    // What came before the cut stays; nesting past the cap leaves nothing.
    QStringList lines;
    flatten(*root, "", lines);
    lines.sort();
    // A was complete before the cut and stays; the unfinished array L gives no line, and neither
    // does Deep.
    EXPECT_EQ(lines.join(' ').toStdString(), "/null/Cut /A=1 /null/one =7 /null/two =2.5");
}

namespace {
namespace blocks {

// psd-tools writes a one-layer file with effect, fill, stroke, gradient and
// placed layer blocks, and a second whose layer has an unknown blend key;
// it reads the first back and prints its trees as "path=value" lines.
const char* const kPsdToolsBlocks = R"py(
import sys, types
from psd_tools import PSDImage
from psd_tools.constants import Tag, Compression
from psd_tools.psd.layer_and_mask import (LayerInfo, LayerRecords, LayerRecord, ChannelInfo,
                                          ChannelImageData, ChannelDataList, ChannelData)
from psd_tools.psd.descriptor import (Descriptor, DescriptorBlock, DescriptorBlock2, UnitFloat,
                                      Enumerated, Bool, Double, Integer, String, List)
from psd_tools.psd.tagged_blocks import PlacedLayerData, TaggedBlock
from psd_tools.terminology import Unit

def obj(cls, kind=Descriptor, **items):
    d = kind(classID=cls)
    for k, v in items.items():
        d[k.encode()] = v
    return d

def rgb(r, g, b):
    return obj(b'RGBC', **{'Rd  ': Double(r), 'Grn ': Double(g), 'Bl  ': Double(b)})

def layer(name, key):
    channels, data = [], ChannelDataList()
    for cid, v in ((-1, 255), (0, 200), (1, 100), (2, 50)):
        c = ChannelData(Compression.RAW, bytes([v]) * 48)
        data.append(c)
        channels.append(ChannelInfo(cid, c._length))
    r = LayerRecord(top=1, left=2, bottom=7, right=10, channel_info=channels, name=name)
    r.blend_mode = types.SimpleNamespace(value=key)
    return r, data

def save(path, r, c):
    psd = PSDImage.new('RGB', (12, 8))
    psd._record.layer_and_mask_information.layer_info = LayerInfo(
        layer_count=1, layer_records=LayerRecords([r]), channel_image_data=ChannelImageData([c]))
    with open(path, 'wb') as f:
        psd._record.write(f)

pct = lambda v: UnitFloat(unit=Unit.Percent, value=v)
r, c = layer('fx', b'norm')
blocks = {
    Tag.OBJECT_BASED_EFFECTS_LAYER_INFO: obj(b'null', DescriptorBlock2, **{
        'Scl ': pct(100.0), 'masterFXSwitch': Bool(True),
        'DrSh': obj(b'DrSh', **{'enab': Bool(True), 'Md  ': Enumerated(typeID=b'BlnM', enum=b'Mltp'),
                                'Clr ': rgb(10.0, 20.0, 30.5), 'Opct': pct(75.0),
                                'lagl': UnitFloat(unit=Unit.Angle, value=120.0),
                                'Dstn': UnitFloat(unit=Unit.Pixels, value=5.0)})}),
    Tag.SOLID_COLOR_SHEET_SETTING: obj(b'null', DescriptorBlock, **{'Clr ': rgb(255.0, 128.0, 0.0)}),
    Tag.VECTOR_STROKE_DATA: obj(b'strokeStyle', DescriptorBlock, **{
        'strokeStyleVersion': Integer(2), 'strokeEnabled': Bool(True), 'fillEnabled': Bool(False),
        'strokeStyleLineWidth': UnitFloat(unit=Unit.Pixels, value=3.0),
        'strokeStyleLineDashSet': List([UnitFloat(unit=Unit._None, value=4.0), UnitFloat(unit=Unit._None, value=2.0)]),
        'strokeStyleContent': obj(b'solidColorLayer', **{'Clr ': rgb(0.0, 0.0, 255.0)})}),
    Tag.GRADIENT_FILL_SETTING: obj(b'null', DescriptorBlock, **{
        'Angl': UnitFloat(unit=Unit.Angle, value=90.0), 'Type': Enumerated(typeID=b'GrdT', enum=b'Lnr '),
        'Grad': obj(b'Grdn', **{'Nm  ': String('Two'), 'GrdF': Enumerated(typeID=b'GrdF', enum=b'CstS'),
            'Intr': Double(4096.0),
            'Clrs': List([obj(b'Clrt', **{'Clr ': rgb(v, v, v), 'Type': Enumerated(typeID=b'Clry', enum=b'UsrS'),
                                          'Lctn': Integer(at), 'Mdpn': Integer(50)}) for v, at in ((0.0, 0), (255.0, 4096))]),
            'Trns': List([obj(b'TrnS', **{'Opct': pct(100.0), 'Lctn': Integer(0), 'Mdpn': Integer(50)})])})}),
    Tag.PLACED_LAYER2: PlacedLayerData(uuid='uid-1', page=1, total_pages=3, anti_alias=16, layer_type=2,
        transform=(0.0, 0.0, 8.0, 0.0, 8.0, 6.0, 0.0, 6.0),
        warp=obj(b'warp', DescriptorBlock2, **{'warpStyle': Enumerated(typeID=b'warpStyle', enum=b'warpNone'),
                                               'warpValue': Double(0.0)})),
}
for key, data in blocks.items():
    r.tagged_blocks[key] = TaggedBlock(key=key, data=data)
save(sys.argv[1] + '/blocks.psd', r, c)
r, c = layer('odd key', b'zzzz')
r.opacity = 128
save(sys.argv[1] + '/unknown-key.psd', r, c)

# The older effect records, through psd-tools' own classes (16.16 values).
from psd_tools.constants import EffectOSType, BlendMode
from psd_tools.psd.effects_layer import EffectsLayer, CommonStateInfo, ShadowInfo, SolidFillInfo, Color
r, c = layer('legacy', b'norm')
fx = EffectsLayer(version=0, items=[
    (EffectOSType.COMMON_STATE, CommonStateInfo(version=0, visible=1)),
    (EffectOSType.SOLID_FILL, SolidFillInfo(version=2, blend_mode=BlendMode.SCREEN, color=Color(values=[0, 0, 65535, 0]),
                                             opacity=128, enabled=1, native_color=Color(values=[0, 0, 65535, 0]))),
    (EffectOSType.DROP_SHADOW, ShadowInfo(version=2, blur=8 << 16, intensity=0, angle=120 << 16, distance=7 << 16,
                                          color=Color(values=[65535, 32896, 0, 0]), blend_mode=BlendMode.MULTIPLY,
                                          enabled=1, use_global_angle=0, opacity=191,
                                          native_color=Color(values=[65535, 32896, 0, 0])))])
r.tagged_blocks[Tag.EFFECTS_LAYER] = TaggedBlock(key=Tag.EFFECTS_LAYER, data=fx)
save(sys.argv[1] + '/legacy.psd', r, c)

def raw(k):
    return (k.value if hasattr(k, 'value') else k).decode('latin-1')
num = lambda v: '%.6g' % v
def walk(path, v, out):
    if isinstance(v, Descriptor):
        walk_object(path, v, out)
    elif isinstance(v, List):
        for i, x in enumerate(v):
            walk(path + '/' + str(i), x, out)
    elif isinstance(v, UnitFloat):
        out.append('%s/%s=%s' % (path, raw(v.unit), num(v.value)))
    elif isinstance(v, Enumerated):
        out.append('%s/%s=%s' % (path, raw(v.typeID), raw(v.enum)))
    elif isinstance(v, Bool):
        out.append('%s=%s' % (path, 'true' if v.value else 'false'))
    elif isinstance(v, String):
        out.append('%s=%s' % (path, v.value.rstrip('\x00')))
    else:
        out.append('%s=%s' % (path, num(v.value)))
def walk_object(path, d, out):
    for k, v in d.items():
        walk(path + '/' + raw(d.classID) + '/' + raw(k), v, out)
read = PSDImage.open(sys.argv[1] + '/blocks.psd')[0].tagged_blocks
out = []
for key in ('lfx2', 'SoCo', 'vstk', 'GdFl', 'PlLd'):
    data = read.get_data(key.encode())
    if key == 'PlLd':
        out += ['PlLd/Unique ID=' + data.uuid, 'PlLd/Page number=%d' % data.page,
                'PlLd/Total pages=%d' % data.total_pages, 'PlLd/Anti alias policy=%d' % data.anti_alias,
                'PlLd/Placed layer type=' + {1: 'Vector', 2: 'Raster', 3: 'Image stack'}.get(data.layer_type.value, 'Unknown'),
                'PlLd/Transformation=' + ','.join(num(x) for x in data.transform)]
        data = data.warp
    walk_object(key, data, out)
print('\n'.join(out))
)py";

} // namespace blocks
} // namespace

// Compares our trees with the ones psd-tools reads from the same file, line by line, then loads
// the three files it wrote as documents and checks the effects, opacity, position and pixels
// against the numbers in the script.
TEST(PsdLayerBlocks, PsdToolsBlocksGiveTheTreesItReads)
{
    using namespace blocks;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script finds the folder for its files in argv[1], the first argument after the code
    // given to -c.
    const std::optional<QByteArray> out = OrvikTest::runOutput("/usr/bin/python3", {"-c", kPsdToolsBlocks, dir.path()}, 60000);
    ASSERT_TRUE(out);
    QStringList theirs = QString::fromUtf8(*out).split('\n', Qt::SkipEmptyParts);
    // Both lists are sorted by the same QString order, so the order in which either program walks
    // its tree does not matter.
    theirs.sort();
    // A script that printed little or nothing must not pass for agreement, so a fair number of
    // lines is required first.
    ASSERT_GT(theirs.size(), 40);

    const auto bytesOf = [&](const char* name) { return OrvikTest::expectFileBytes(dir.filePath(name)); };
    const QByteArray file = bytesOf("blocks.psd");
    const Read got = readRecords(file);
    ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    ASSERT_EQ(got.records.size(), 1u);
    const PsdLayerRecord& r = got.records[0];
    QStringList ours;
    // The keys are the path prefixes the script prints, and the trees are held by pointer to the
    // record's own members. A missing tree stops the test before it is dereferenced.
    for (auto [key, tree] : {std::pair<const char*, const ContainerNode::ptr_t*>{"lfx2", &r.objectEffects},
                             {"SoCo", &r.solidColor},
                             {"vstk", &r.strokeStyle},
                             {"GdFl", &r.gradientFill},
                             {"PlLd", &r.placedLayer}}) {
        ASSERT_TRUE(*tree) << key;
        flatten(**tree, key, ours);
    }
    ours.sort();
    EXPECT_EQ(ours.join('\n').toStdString(), theirs.join('\n').toStdString());

    Doc o;
    loadDoc(file, o);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(topLayers(o).size(), 1u);
    EXPECT_EQ(topLayers(o)[0]->GetName(), "fx");

    using Orvik::Document::ColorOverlay;
    using Orvik::Document::DropShadow;
    using Orvik::Document::LayerEffect;
    // The object-based drop shadow psd-tools wrote.
    ASSERT_EQ(topLayers(o)[0]->GetEffects().size(), 1u);
    // The cast is not checked at run time. It relies on the script having written a drop shadow as
    // the one effect of this layer.
    const auto& shadow = static_cast<const DropShadow&>(*topLayers(o)[0]->GetEffects()[0]);
    EXPECT_EQ(shadow.params.combiner->mode, 11);
    EXPECT_FLOAT_EQ(shadow.params.combiner->opacity, 0.75f);
    EXPECT_EQ(shadow.params.angle, 120);
    EXPECT_EQ(shadow.params.distance, 5);
    // The blue value 30.5 must keep its fraction; rounded to 8 bits it would be off by about
    // 0.002, well past the tolerance.
    EXPECT_NEAR(shadow.params.colour.values[2], 30.5 / 255, 1e-6);
    // Its older records: the shadow comes before the overlay, values in 16.16.
    Doc legacy;
    loadDoc(bytesOf("legacy.psd"), legacy);
    ASSERT_TRUE(legacy.ok) << legacy.error.toStdString();
    const auto& fx = topLayers(legacy)[0]->GetEffects();
    // The script writes three records, but the common state describes the effects as a whole and
    // adds none of its own.
    ASSERT_EQ(fx.size(), 2u);
    // The script stores the solid fill ahead of the shadow, so this order is set by the reader and
    // not by the file. The type is checked before the cast below.
    ASSERT_EQ(fx[0]->GetType(), LayerEffect::TypeDropShadow);
    const auto& old = static_cast<const DropShadow&>(*fx[0]).params;
    // The script stores 8 << 16, and the upper 16 bits are the whole number.
    EXPECT_EQ(old.size, 8);
    EXPECT_EQ(old.distance, 7);
    EXPECT_EQ(old.angle, 120);
    EXPECT_EQ(old.combiner->mode, 11);
    EXPECT_NEAR(old.combiner->opacity, 191 / 255.0, 1e-6);
    // Colours here are 16-bit: 32896 is 128 * 257, so 32896 / 65535 equals 128 / 255.
    EXPECT_NEAR(old.colour.values[1], 128 / 255.0, 1e-3);
    EXPECT_EQ(fx[1]->GetType(), LayerEffect::TypeColorOverlay);
    EXPECT_EQ(static_cast<const ColorOverlay&>(*fx[1]).params.combiner->mode, 21);
    EXPECT_FALSE(topLayers(legacy)[0]->GetFlags() & Layer::EffectsDisabled);

    // The edited key reads as Normal; the rest of the record is read in step.
    Doc odd;
    loadDoc(bytesOf("unknown-key.psd"), odd);
    ASSERT_TRUE(odd.ok) << odd.error.toStdString();
    ASSERT_EQ(topLayers(odd).size(), 1u);
    const Layer& l = *topLayers(odd)[0];
    EXPECT_EQ(l.GetName(), "odd key");
    EXPECT_EQ(l.GetCombiner()->mode, 2);
    // Opacity comes right after the blend key in the record, so getting 128 back shows that the
    // unknown key was passed over at its full width.
    EXPECT_NEAR(l.GetCombiner()->opacity, 128 / 255.0, 1e-6);
    EXPECT_EQ(l.GetOffset().x, 2.0);
    EXPECT_EQ(l.GetOffset().y, 1.0);
    // The record's rectangle runs from 2 to 10 across and from 1 to 7 down, which gives 8 by 6, or
    // 48 samples in a channel.
    ASSERT_EQ(l.GetPixels()->size(), (ISize{8, 6}));
    EXPECT_EQ(samples(*l.GetPixels(), 2)[0], 200);
    // Index 47 is the last of the 48 samples, so the channel data was read through to its end.
    EXPECT_EQ(samples(*l.GetPixels(), 4)[47], 50);
}

// GIMP's layered file in Normal modes (perceptual compositing: its legacy
// modes) composites as GIMP's own export of what it shows.
TEST(PsdLayerPeers, NormalLayersCompositeAsGimpExportsThem)
{
    using namespace blocks;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString psd = dir.filePath("normal.psd"), png = dir.filePath("normal.png");
    // The PSD is saved before the visible result is made into a new layer, and that layer goes to
    // the PNG alone. The PSD thus keeps the separate layers, with a group, a mask, partial
    // opacities and a hidden layer for us to composite.
    const QString script = QStringLiteral(
        "(let* ((img (car (gimp-image-new 16 12 RGB)))\n"
        "       (bottom (car (gimp-layer-new img 16 12 RGBA-IMAGE \"bottom\" 100 LAYER-MODE-NORMAL-LEGACY)))\n"
        "       (grp (car (gimp-layer-group-new img)))\n"
        "       (child (car (gimp-layer-new img 7 5 RGBA-IMAGE \"child\" 70 LAYER-MODE-NORMAL-LEGACY)))\n"
        "       (top (car (gimp-layer-new img 9 7 RGBA-IMAGE \"top\" 60 LAYER-MODE-NORMAL-LEGACY)))\n"
        "       (hidden (car (gimp-layer-new img 4 4 RGBA-IMAGE \"hidden\" 100 LAYER-MODE-NORMAL-LEGACY))))\n"
        "  (gimp-image-insert-layer img bottom 0 -1)\n"
        "  (gimp-context-set-foreground '(32 64 96))\n"
        "  (gimp-drawable-fill bottom FILL-FOREGROUND)\n"
        "  (gimp-image-insert-layer img grp 0 -1)\n"
        "  (gimp-layer-set-mode grp LAYER-MODE-NORMAL-LEGACY)\n"
        "  (gimp-image-insert-layer img child grp -1)\n"
        "  (gimp-context-set-foreground '(200 100 50))\n"
        "  (gimp-drawable-fill child FILL-FOREGROUND)\n"
        "  (gimp-layer-set-offsets child 2 1)\n"
        "  (gimp-image-insert-layer img top 0 -1)\n"
        "  (gimp-context-set-foreground '(250 250 10))\n"
        "  (gimp-drawable-fill top FILL-FOREGROUND)\n"
        "  (gimp-layer-set-offsets top 5 3)\n"
        "  (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 6 4 4 3)\n"
        "  (gimp-layer-add-mask top (car (gimp-layer-create-mask top ADD-MASK-SELECTION)))\n"
        "  (gimp-selection-none img)\n"
        "  (gimp-image-insert-layer img hidden 0 -1)\n"
        "  (gimp-drawable-fill hidden FILL-FOREGROUND)\n"
        "  (gimp-item-set-visible hidden FALSE)\n"
        "  (file-psd-save RUN-NONINTERACTIVE img bottom \"%1\" \"%1\" 0 0)\n"
        "  (let ((shown (car (gimp-layer-new-from-visible img img \"shown\"))))\n"
        "    (file-png-save-defaults RUN-NONINTERACTIVE img shown \"%2\" \"%2\")))\n")
                               .arg(psd, png);
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    const QImage shown = QImage(png).convertToFormat(QImage::Format_RGBA8888);
    // An image that could not be read is null and has size 0 by 0, so a missing PNG stops the test
    // here and not in the pixel loop.
    ASSERT_EQ(shown.size(), QSize(16, 12));
    QFile f(psd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Doc o;
    loadDoc(f.readAll(), o);
    ASSERT_TRUE(o.ok) << o.error.toStdString();

    const PixelPlane ours = Orvik::TestSupport::renderAsWorkspace(o.list.current());
    ASSERT_EQ(ours.size(), (ISize{16, 12}));
    // Red, green, blue and alpha planes, in the same order as the four values taken from each PNG
    // pixel below.
    const std::vector<std::uint8_t> channels[4] = {samples(ours, 2), samples(ours, 3), samples(ours, 4),
                                                   samples(ours, 13)};
    int worst = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = shown.pixel(x, y);
            const int theirs[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            for (int c = 0; c < 4; ++c) {
                // Keeps the largest difference of any channel, so a wrong composite gives one
                // failure with its size and not hundreds of lines.
                worst = std::max(worst, std::abs(int(channels[c][std::size_t(y * 16 + x)]) - theirs[c]));
            }
        }
    // One level of difference is allowed for rounding, as the two programs blend partial opacities
    // separately.
    EXPECT_LE(worst, 1);
    // The layers above the bottom one show: not everything is its colour.
    EXPECT_NE(qRed(shown.pixel(3, 2)), 32);
    // At (3, 2) the child shows at 70 percent over the bottom, red about 150. At (7, 5) the mask,
    // open from 6 to 9 across and 4 to 6 down, also lets the top layer through, which gives about
    // 210.
    EXPECT_NE(qRed(shown.pixel(7, 5)), qRed(shown.pixel(3, 2)));
}

// Layered files both ways: GIMP's read layer by layer against psd-tools'
// reading of the same file (names, boxes, opacity, fill, visibility, blend
// keys, masks, pixels) and our composite against the flatten it stored;
// ours read by psd-tools, GIMP and ImageMagick; the resolution, profile and
// Exif resources as exiftool reads them.

#include "PsdTestSupport.h"
#include "support/WorkspaceRender.h"

#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace PsdTest;
using Orvik::Document::Layer;
using Orvik::Document::LayerGroup;

namespace {

// psd-tools' reading: every record bottom first (a group before its
// children), samples as integers at the file's depth (masks at 8 bits, as
// ours are), the composite it makes itself and
// the merged image the writer stored.
const char* const kSweepScript = R"(
import sys, json
from psd_tools import PSDImage
from psd_tools.constants import Tag
psd = PSDImage.open(sys.argv[1])
scale = 255.0 if psd.depth == 8 else 65535.0
def ints(a, to=None):
    return [int(round(float(v) * (to or scale))) for v in a.ravel()]
layers = []
for layer in psd.descendants():
    item = {'name': layer.name, 'group': layer.is_group(), 'visible': layer.visible,
            'opacity': layer.opacity, 'mode': str(layer.blend_mode).split('.')[-1],
            'bbox': list(layer.bbox), 'mask': None,
            'fill': layer.tagged_blocks.get_data(Tag.BLEND_FILL_OPACITY, 255) if layer.tagged_blocks else 255}
    if layer.has_mask():
        m = layer.mask
        item['mask'] = {'bbox': list(m.bbox), 'color': m.background_color, 'disabled': bool(m.disabled),
                        'px': ints(layer.numpy('mask'), 255.0) if m.width and m.height else []}
    if not layer.is_group() and layer.width and layer.height:
        item['px'] = ints(layer.numpy())
    layers.append(item)
flat = 'L' if psd.channels < 3 else 'RGB'
def pil(img):
    return [int(v) for v in __import__('numpy').asarray(img.convert(flat)).ravel()]
colours = 1 if psd.channels < 3 else 3
print(json.dumps({'layers': layers, 'merged': ints(psd.numpy()[..., :colours]),
                  'composite': pil(psd.composite(ignore_preview=True))}))
)";

// The format's keys as psd-tools names them, and our codes for them.
int modeCode(const QString& name)
{
    // Built once, on the first call, and kept for the later ones. The numbers are the codes
    // LayerCombiner holds in mode, so a changed code there has to be changed here too.
    static const QMap<QString, int> codes = {
        {"NORMAL", 2},       {"DISSOLVE", 3},     {"DARKEN", 10},       {"MULTIPLY", 11},
        {"COLOR_BURN", 12},  {"LINEAR_BURN", 13}, {"DARKER_COLOR", 14}, {"LIGHTEN", 20},
        {"SCREEN", 21},      {"COLOR_DODGE", 22}, {"LINEAR_DODGE", 23}, {"LIGHTER_COLOR", 24},
        {"OVERLAY", 30},     {"SOFT_LIGHT", 31},  {"HARD_LIGHT", 32},   {"LINEAR_LIGHT", 33},
        {"VIVID_LIGHT", 34}, {"PIN_LIGHT", 35},   {"HARD_MIX", 36},     {"DIFFERENCE", 40},
        {"EXCLUSION", 41},   {"SUBTRACT", 42},    {"DIVIDE", 43},       {"HUE", 51},
        {"SATURATION", 52},  {"COLOR", 53},       {"LUMINOSITY", 54},   {"PASS_THROUGH", 1}};
    // A key missing from the table gives -1, which matches none of the codes above. The comparison
    // in compareLayers then fails and prints the key instead of passing quietly.
    return codes.value(name, -1);
}

// Our layers in psd-tools' order.
void flatten(const LayerGroup& group, std::vector<const Layer*>& out)
{
    // Children() holds the topmost layer first, so walking it backwards gives the bottom-first
    // order of the psd-tools list. A group goes in ahead of its children, since compareLayers
    // pairs the two lists by index alone.
    const auto& kids = group.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // The list holds bare pointers into the tree: the document has to outlive it.
        out.push_back(it->data());
        if ((*it)->IsGroup())
            flatten(static_cast<const LayerGroup&>(**it), out);
    }
}

// Interleaved samples of the given channels.
std::vector<int> interleaved(const PixelPlane& plane, const std::vector<int>& ids)
{
    // Both depths are widened to int, so the same comparison serves 8-bit and 16-bit planes and no
    // caller has to branch on the sample type.
    std::vector<std::vector<int>> planes;
    for (int id : ids) {
        std::vector<int> v;
        // The type is asked channel by channel, because samples16 and samples each read one width.
        if (plane.getChannel(id)->type() == Orvik::DataStorage::kTypeUInt16)
            for (std::uint16_t s : samples16(plane, id))
                v.push_back(s);
        else
            for (std::uint8_t s : samples(plane, id))
                v.push_back(s);
        planes.push_back(v);
    }
    // Pixel by pixel, the channels in the order of ids: {2, 3, 4} over two pixels gives 2, 3, 4 of
    // the first and then 2, 3, 4 of the second. planes[0] sets the length, so ids must not be
    // empty; a plane without pixels gives an empty list.
    std::vector<int> out;
    for (std::size_t i = 0; i < planes[0].size(); ++i)
        for (const auto& p : planes)
            out.push_back(p[i]);
    return out;
}

// Low byte first, as convert writes it under "-endian LSB": the bytes 0x34 0x12 give 0x1234, or
// 4660. Going through uint8_t matters because char may be signed, and a byte of 0xFF would
// otherwise spread its sign over the upper bits.
int rd16le(const QByteArray& b, int at)
{
    return std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8);
}

// The largest absolute difference between samples at the same index. Two empty lists differ by 0.
int worstDifference(const std::vector<int>& a, const QJsonArray& b)
{
    // Lists of different length count as a difference of 2^30, far above the tolerances used here,
    // so a wrong size fails the caller's check and the loop below can't run past the shorter list.
    if (int(a.size()) != b.size())
        return 1 << 30;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[int(i)].toInt()));
    return worst;
}

// The two readings to compare. theirs is the JSON the Python script prints, with its keys layers,
// merged and composite; ours is either a document loaded from the file or, in the test of our own
// files, the very document the file was saved from.
struct Sweep {
    QJsonObject theirs;
    Doc ours;
};

// GIMP's file made by the script body (img is the image, bottom its first
// layer), read by psd-tools and by us.
void gimpSweep(const QTemporaryDir& dir, const QString& name, const QString& body, Sweep& s)
{
    // The ASSERT macros below leave this function but not the test that called it. Callers have to
    // look at HasFatalFailure() before they use s, which may be only half filled.
    const QString path = dir.filePath(name);
    // body has two parts divided by its first '|': the let* bindings, then the statements that use
    // them. The three arguments are put in together, so a percent sign in the body or the path is
    // not taken for a further marker.
    const QString script =
        QStringLiteral("(let* (%1) %2 (file-psd-save RUN-NONINTERACTIVE img bottom \"%3\" \"%3\" 1 0))")
            .arg(body.section('|', 0, 0), body.section('|', 1), path);
    // Text coming back from GIMP is taken as a failure and shown in the message.
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    const QByteArray json = runPeer("/usr/bin/python3", {"-c", kSweepScript, path});
    // Output that is no JSON, such as nothing at all from a script that stopped, parses to a null
    // document whose object is empty. The next check catches that.
    s.theirs = QJsonDocument::fromJson(json).object();
    ASSERT_FALSE(s.theirs.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    loadDoc(f.readAll(), s.ours);
    ASSERT_TRUE(s.ours.ok) << s.ours.error.toStdString();
}

// Layer for layer against psd-tools; colour ids are the document's.
void compareLayers(const Sweep& s, const std::vector<int>& ids)
{
    // These pointers belong to the document in s, which stays alive for the whole comparison.
    std::vector<const Layer*> ours;
    flatten(*s.ours.doc()->RootGroup(), ours);
    const QJsonArray theirs = s.theirs["layers"].toArray();
    // Fatal, because the loop indexes ours by the position in theirs.
    ASSERT_EQ(int(ours.size()), theirs.size());
    for (int i = 0; i < theirs.size(); ++i) {
        const QJsonObject o = theirs[i].toObject();
        const Layer& l = *ours[std::size_t(i)];
        SCOPED_TRACE(o["name"].toString().toStdString());
        EXPECT_EQ(l.GetName(), o["name"].toString());
        EXPECT_EQ(l.IsGroup(), o["group"].toBool());
        EXPECT_EQ(bool(l.GetFlags() & Layer::Visible), o["visible"].toBool());
        // We hold opacity as a fraction and the file holds a byte. Half a step is the most that
        // rounding can move it, and the extra 0.01 leaves room for float error: 0.6 is 153 and 0.7
        // is 178.5, for which either 178 or 179 passes.
        EXPECT_NEAR(l.GetCombiner()->opacity * 255.0, o["opacity"].toDouble(), 0.51);
        EXPECT_NEAR(l.GetCombiner()->fillOpacity * 255.0, o["fill"].toDouble(), 0.51);
        EXPECT_EQ(l.GetCombiner()->mode, modeCode(o["mode"].toString()))
            << o["mode"].toString().toStdString();
        const QJsonValue mask = o["mask"];
        // The script gives None for a layer without a mask, which arrives as a JSON null and not
        // as an object. Fatal, since the block below dereferences our mask.
        ASSERT_EQ(bool(l.GetMask()), mask.isObject());
        if (mask.isObject()) {
            const QJsonObject m = mask.toObject();
            // Bit 14 of the blend channels says whether the mask takes part in blending. A
            // disabled mask keeps its samples and its place and has only this bit clear.
            EXPECT_EQ(bool(l.GetBlendChannels().bits() & (1u << 14)), !m["disabled"].toBool());
            const QJsonArray box = m["bbox"].toArray();
            // The boxes are left, top, right, bottom, with right and bottom just past the last
            // pixel, so plain subtraction gives the size.
            const int mw = box[2].toInt() - box[0].toInt(), mh = box[3].toInt() - box[1].toInt();
            const int color = m["color"].toInt();
            const QJsonArray px = m["px"].toArray();
            ASSERT_EQ(px.size(), mw * mh);
            // Ours may reach further where the default colour holds.
            const Orvik::DataStorage::DataChannel& ch = *l.GetMask();
            // One byte a sample whatever the depth of the document, as masks are kept at 8 bits.
            // The rows lie one after another without padding, which the index y * width + x below
            // counts on.
            std::vector<std::uint8_t> v(std::size_t(ch.width() * ch.height()));
            Orvik::DataStorage::getData(ch, ch.rect(), v.data(), 0);
            const int ox = int(l.GetMaskOffset().x), oy = int(l.GetMaskOffset().y);
            int wrong = 0;
            for (int y = 0; y < ch.height(); ++y)
                for (int x = 0; x < ch.width(); ++x) {
                    // From a position in our mask to the document by adding our offset, then into
                    // their box by taking off its corner. With ours starting at x = 3 and theirs
                    // at 4, our first column gives dx = -1: outside their box, where the default
                    // colour is expected.
                    const int dx = x + ox - box[0].toInt(), dy = y + oy - box[1].toInt();
                    const bool inside = dx >= 0 && dy >= 0 && dx < mw && dy < mh;
                    wrong +=
                        v[std::size_t(y * ch.width() + x)] != (inside ? px[dy * mw + dx].toInt() : color);
                }
            EXPECT_EQ(wrong, 0);
            // Our box must enclose theirs on all four sides. The loop above walks our samples
            // alone, so a part of their mask that ours lacked would go unnoticed without these
            // checks.
            EXPECT_LE(ox, box[0].toInt());
            EXPECT_LE(oy, box[1].toInt());
            EXPECT_GE(ox + ch.width(), box[2].toInt());
            EXPECT_GE(oy + ch.height(), box[3].toInt());
        }
        // The mask, flags and combiner of a group are compared above; what follows needs pixels,
        // which the script gives for plain layers only.
        if (l.IsGroup())
            continue;
        const QJsonArray box = o["bbox"].toArray();
        const PixelPlane& p = *l.GetPixels();
        // The script leaves px out for a layer without area, so there is nothing to compare for
        // one but its emptiness, which the else branch checks.
        if (box[2].toInt() > box[0].toInt()) {
            EXPECT_EQ(l.GetOffset().x, box[0].toInt());
            EXPECT_EQ(l.GetOffset().y, box[1].toInt());
            EXPECT_EQ(p.width(), box[2].toInt() - box[0].toInt());
            EXPECT_EQ(p.height(), box[3].toInt() - box[1].toInt());
            // A layer without transparency comes without its alpha there.
            const QJsonArray px = o["px"].toArray();
            // The sample count tells which case this is. A 24 by 16 RGB layer has 1152 samples
            // without alpha and 1536 with it. In the first case our own alpha, channel 13, must be
            // full throughout; in the second it is compared as the last sample of each pixel.
            std::vector<int> withAlpha = ids;
            if (px.size() != p.width() * p.height() * int(ids.size()))
                withAlpha.push_back(13);
            else
                for (int a : interleaved(p, {13}))
                    ASSERT_EQ(a, p.getChannel(13)->type() == Orvik::DataStorage::kTypeUInt16 ? 65535 : 255);
            // Zero tolerance at the depth of the file: these samples are stored and not computed,
            // so no rounding excuses a difference. A wrong count fails here as well.
            EXPECT_EQ(worstDifference(interleaved(p, withAlpha), px), 0);
        } else {
            // One side of zero is enough, because a layer with a width but no height holds no
            // pixels either.
            EXPECT_TRUE(p.width() == 0 || p.height() == 0);
        }
    }
}

// Our composite against the merged image the file holds (at its depth) and
// psd-tools' own composite (8 bits); tolerances in 8-bit steps.
void compareComposite(const Sweep& s, const std::vector<int>& ids, int merged, int composite)
{
    const PixelPlane shown = Orvik::TestSupport::renderAsWorkspace(s.ours.doc());
    std::vector<int> ours = interleaved(shown, ids);
    // The depth is taken from the first of the ids; the others are expected to share it.
    const bool deep = shown.getChannel(ids[0])->type() == Orvik::DataStorage::kTypeUInt16;
    // One 8-bit step is 257 steps of 16 bits, as 65535 / 255 = 257, so the tolerance is scaled up
    // for deep files. A tolerance of 0 stays exact at both depths.
    EXPECT_LE(worstDifference(ours, s.theirs["merged"].toArray()), deep ? merged * 257 : merged);
    // psd-tools' composite comes as 8 bits, so ours is scaled down, rounding to the nearest: 128
    // becomes 0, 129 becomes 1 and 65535 becomes 255. The product stays below 17 million and fits
    // an int. The merged image has to be compared first, as this overwrites the deep samples.
    if (deep)
        for (int& v : ours)
            v = (v * 255 + 32767) / 65535;
    EXPECT_LE(worstDifference(ours, s.theirs["composite"].toArray()), composite);
}

// The bindings and statements gimpSweep divides at the '|'. There must be exactly one, because the
// 16-bit run replaces that character wherever it stands. %2 completes the layer types: RGB gives
// RGB-IMAGE and RGBA-IMAGE, GRAY gives GRAY-IMAGE and GRAYA-IMAGE. "bottom" alone has no alpha.
// "off" covers x from -4 to 6 and y from 11 to 19, past the left and bottom edges of the 24 by 16
// canvas; "deep", from (20, -2) to (26, 3), passes the right and top ones.
const QString kSweepLayers = QStringLiteral(
    "(img (car (gimp-image-new 24 16 %1)))"
    "(bottom (car (gimp-layer-new img 24 16 %2-IMAGE \"bottom\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(off (car (gimp-layer-new img 10 8 %2A-IMAGE \"off\" 70 LAYER-MODE-NORMAL-LEGACY)))"
    "(outer (car (gimp-layer-group-new img)))"
    "(inner (car (gimp-layer-group-new img)))"
    "(deep (car (gimp-layer-new img 6 5 %2A-IMAGE \"deep\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(hg (car (gimp-layer-group-new img)))"
    "(hchild (car (gimp-layer-new img 4 4 %2A-IMAGE \"hchild\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(masked (car (gimp-layer-new img 8 6 %2A-IMAGE \"masked\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(white (car (gimp-layer-new img 7 5 %2A-IMAGE \"white\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(dis (car (gimp-layer-new img 8 6 %2A-IMAGE \"dismask\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(uni (car (gimp-layer-new img 5 5 %2A-IMAGE \"Ébauche — une très longue couche ✓\" 100 "
    "LAYER-MODE-NORMAL-LEGACY)))"
    "(hid (car (gimp-layer-new img 4 4 %2A-IMAGE \"hidden\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "(clear (car (gimp-layer-new img 4 4 %2A-IMAGE \"clear\" 100 LAYER-MODE-NORMAL-LEGACY)))"
    "|"
    "(gimp-image-insert-layer img bottom 0 -1)"
    "(gimp-context-set-foreground '(32 64 96))"
    "(gimp-drawable-fill bottom FILL-FOREGROUND)"
    "(gimp-image-select-rectangle img CHANNEL-OP-REPLACE 5 3 9 7)"
    "(gimp-context-set-foreground '(230 120 40))"
    "(gimp-drawable-edit-fill bottom FILL-FOREGROUND)"
    "(gimp-selection-none img)"
    "(gimp-image-insert-layer img off 0 -1)"
    "(gimp-context-set-foreground '(200 30 90))"
    "(gimp-drawable-fill off FILL-FOREGROUND)"
    "(gimp-layer-set-offsets off -4 11)"
    "(gimp-item-set-name outer \"outer\")"
    "(gimp-image-insert-layer img outer 0 -1)"
    "(gimp-layer-set-opacity outer 80)"
    "(gimp-layer-set-mode outer LAYER-MODE-NORMAL-LEGACY)"
    "(gimp-item-set-name inner \"inner\")"
    "(gimp-image-insert-layer img inner outer -1)"
    "(gimp-item-set-expanded inner FALSE)"
    "(gimp-layer-set-mode inner LAYER-MODE-NORMAL-LEGACY)"
    "(gimp-image-insert-layer img deep inner -1)"
    "(gimp-context-set-foreground '(10 150 60))"
    "(gimp-drawable-fill deep FILL-FOREGROUND)"
    "(gimp-layer-set-offsets deep 20 -2)"
    "(gimp-item-set-name hg \"hgroup\")"
    "(gimp-image-insert-layer img hg 0 -1)"
    "(gimp-image-insert-layer img hchild hg -1)"
    "(gimp-drawable-fill hchild FILL-FOREGROUND)"
    "(gimp-item-set-visible hg FALSE)"
    "(gimp-image-insert-layer img masked 0 -1)"
    "(gimp-context-set-foreground '(240 200 20))"
    "(gimp-drawable-fill masked FILL-FOREGROUND)"
    "(gimp-layer-set-offsets masked 3 2)"
    "(gimp-layer-add-mask masked (car (gimp-layer-create-mask masked ADD-MASK-BLACK)))"
    "(gimp-image-select-rectangle img CHANNEL-OP-REPLACE 4 3 3 2)"
    "(gimp-context-set-foreground '(255 255 255))"
    "(gimp-drawable-edit-fill (car (gimp-layer-get-mask masked)) FILL-FOREGROUND)"
    "(gimp-selection-none img)"
    "(gimp-image-insert-layer img white 0 -1)"
    "(gimp-context-set-foreground '(20 220 220))"
    "(gimp-drawable-fill white FILL-FOREGROUND)"
    "(gimp-layer-set-offsets white 15 1)"
    "(gimp-layer-add-mask white (car (gimp-layer-create-mask white ADD-MASK-WHITE)))"
    "(gimp-image-select-rectangle img CHANNEL-OP-REPLACE 16 2 2 2)"
    "(gimp-context-set-foreground '(0 0 0))"
    "(gimp-drawable-edit-fill (car (gimp-layer-get-mask white)) FILL-FOREGROUND)"
    "(gimp-selection-none img)"
    "(gimp-image-insert-layer img dis 0 -1)"
    "(gimp-context-set-foreground '(240 200 20))"
    "(gimp-drawable-fill dis FILL-FOREGROUND)"
    "(gimp-layer-set-offsets dis 12 8)"
    "(gimp-layer-add-mask dis (car (gimp-layer-create-mask dis ADD-MASK-BLACK)))"
    "(gimp-layer-set-apply-mask dis FALSE)"
    "(gimp-image-insert-layer img uni 0 -1)"
    "(gimp-context-set-foreground '(90 90 250))"
    "(gimp-drawable-fill uni FILL-FOREGROUND)"
    "(gimp-layer-set-offsets uni 1 9)"
    "(gimp-layer-set-opacity uni 45)"
    "(gimp-image-insert-layer img hid 0 -1)"
    "(gimp-drawable-fill hid FILL-FOREGROUND)"
    "(gimp-item-set-visible hid FALSE)"
    "(gimp-image-insert-layer img clear 0 -1)"
    "(gimp-drawable-fill clear FILL-TRANSPARENT)");

} // namespace

// Offsets past every edge, nested and hidden groups, a collapsed group, a
// group's opacity, black and white masks partly painted, a disabled mask,
// a long Unicode name, hidden and clear layers, in RGB and grey, 8 and 16
// bits.
TEST(PsdPeerSweep, GimpLayeredFilesReadAsPsdToolsReadsThem)
{
    // Holds the files of all three rows and is removed with them when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        bool grey;
        bool deep;
    };
    for (const Row row : {Row{false, false}, Row{true, false}, Row{false, true}}) {
        const bool grey = row.grey;
        SCOPED_TRACE(testing::Message() << (grey ? "grey" : "rgb") << (row.deep ? " 16" : " 8"));
        Sweep s;
        // Both markers get the same word: it is the image type of gimp-image-new and the first
        // part of the layer types.
        QString body = kSweepLayers.arg(grey ? "GRAY" : "RGB", grey ? "GRAY" : "RGB");
        // The '|' is put back, with the conversion as the first statement behind it. The image is
        // therefore at 16 bits before the first layer is inserted or filled.
        if (row.deep)
            body.replace('|', "|(gimp-image-convert-precision img PRECISION-U16-GAMMA)");
        // The two flags print as 0 or 1, so the rows get file names of their own: gimp-0-0,
        // gimp-1-0 and gimp-0-1.
        gimpSweep(dir, QStringLiteral("gimp-%1-%2.psd").arg(grey).arg(row.deep), body, s);
        // A failed ASSERT inside gimpSweep has only left that function. Going on would read a
        // document that may not have loaded.
        if (HasFatalFailure())
            return;
        // Element type -2 stands for 16-bit samples and -1 for 8-bit ones.
        EXPECT_EQ(s.ours.doc()->GetElementType(), row.deep ? -2 : -1);
        // Channel 1 is grey and 2, 3, 4 are the colours of an RGB document; alpha, 13, is added by
        // compareLayers where the peer reports it.
        const std::vector<int> ids = grey ? std::vector<int>{1} : std::vector<int>{2, 3, 4};
        compareLayers(s, ids);
        // One 8-bit step is allowed against GIMP's stored flatten as well as against psd-tools,
        // since each of them rounds its own blending.
        compareComposite(s, ids, 1, 1);
        // The collapsed group stays collapsed, the open one open.
        std::vector<const Layer*> ours;
        // The script doesn't print whether a group is collapsed, so compareLayers can't see it,
        // and the flag is checked here against what the GIMP script set.
        flatten(*s.ours.doc()->RootGroup(), ours);
        for (const Layer* l : ours) {
            if (l->GetName() == QStringLiteral("inner"))
                EXPECT_TRUE(l->GetFlags() & Layer::Collapsed);
            if (l->GetName() == QStringLiteral("outer"))
                EXPECT_FALSE(l->GetFlags() & Layer::Collapsed);
        }
    }
}

namespace {

using namespace Orvik::Document;

// Makes a plane whose samples tell where they belong. The value depends on the pixel, the channel
// and the seed, so swapped channels, shifted rows or mixed-up layers show as differences. Pixel 1
// of channel 2 with seed 1 is 7 + 62 + 13 = 82.
PlanePtr patternPlane(ChannelSet channels, int type, ISize size, int seed)
{
    PlanePtr plane(new PixelPlane(channels, type, size));
    for (int id : channels) {
        // A byte buffer for both depths, with two bytes a sample at 16 bits.
        std::vector<std::uint8_t> v(std::size_t(size.width * size.height) * (type == -2 ? 2 : 1));
        for (int i = 0; i < size.width * size.height; ++i) {
            // Alpha is full everywhere, so the layers cover what lies below them except where
            // opacity, fill or a mask lets it through.
            const int value = id == 13 ? 255 : (i * 7 + id * 31 + seed * 13) % 256;
            if (type == -2) {
                // 82 becomes 82 * 257 + 1 = 21075, or 0x5253. Without the seed both bytes would be
                // equal, and a reader that lost or doubled the high byte could still pass. A value
                // of 255 plus the seed wraps round to a small number, which does no harm because
                // both sides compare the same plane. Alpha gets no seed, so that it stays exactly
                // 65535.
                const std::uint16_t s = std::uint16_t(value * 257 + (id == 13 ? 0 : seed));
                std::memcpy(&v[std::size_t(i) * 2], &s, 2);
            } else {
                v[std::size_t(i)] = std::uint8_t(value);
            }
        }
        fillChannel(*plane.data(), id, v);
    }
    return plane;
}

// Wraps a layer fresh from new in the shared pointer, so callers neither keep nor delete it. The
// number returned is what sweepDocument passes as parent to put later layers inside a group.
std::uint32_t addLayer(DocumentData& doc, Layer* layer, std::uint32_t parent = 0)
{
    Layer::ptr_t p(layer);
    return doc.AddLayer(p, parent, 0, LayerGroup::Above);
}

// A raster layer with what the comparisons need. compareLayers dereferences the combiner, so each
// layer gets one, here with its default settings; a caller wanting others replaces it afterwards.
RasterLayer* pixels(const QString& name, const PlanePtr& plane, IPoint offset)
{
    auto* l = new RasterLayer;
    l->SetName(name);
    l->SetPixels(plane);
    l->SetOffset(offset);
    // The plane's channels don't include bit 14, so a mask added later counts as disabled until a
    // caller sets that bit.
    l->SetBlendChannels(plane->getChannels(Orvik::DataStorage::kAllChannelsMask));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    return l;
}

// The counterpart of pixels for a group. It has no plane to take the blend channels from, so the
// caller names them.
LayerGroup* groupOf(const QString& name, ChannelSet channels)
{
    auto* g = new LayerGroup;
    g->SetName(name);
    g->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    g->SetBlendChannels(channels);
    return g;
}

// An 8-bit mask whose samples rise by 9 and wrap at 256. Size 5 by 4 from base 10 runs from 10 to
// 181; 8 by 6 from base 0 passes 255 at sample 29, which holds 261 - 256 = 5.
ChannelPtr maskOf(ISize size, int base)
{
    ChannelPtr mask(new Orvik::DataStorage::DataChannel(size, -1));
    std::vector<std::uint8_t> m(std::size_t(size.width * size.height));
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::uint8_t(base + 9 * int(i));
    Orvik::DataStorage::setData(*mask.data(), mask->rect(), m.data(), 0);
    return mask;
}

// Every structure the sweep reads, made in our document.
DocumentData* sweepDocument(bool grey, int type)
{
    // One bit for each channel id: 0x2002 is grey (1) with alpha (13), 0x201C is 2, 3 and 4 with
    // alpha.
    const ChannelSet layerChannels(grey ? 0x2002 : 0x201C);
    auto* doc = new DocumentData;
    doc->SetChannels(layerChannels);
    doc->SetElementType(type);
    doc->SetSize(24, 16);
    // The layers take the seeds 1 to 9 in turn, so no two patterned layers share their samples and
    // a swap of two would show.
    addLayer(*doc, pixels(QStringLiteral("bottom"), patternPlane(layerChannels, type, {24, 16}, 1), {0, 0}));
    // Two layers cross the canvas between them on all sides: this one spans x from -4 to 6 and y
    // from 11 to 19, "right" spans x from 21 to 27 and y from -2 to 2.
    addLayer(*doc, pixels(QStringLiteral("off"), patternPlane(layerChannels, type, {10, 8}, 2), {-4, 11}));
    addLayer(*doc, pixels(QStringLiteral("right"), patternPlane(layerChannels, type, {6, 4}, 3), {21, -2}));
    // A layer with no pixels at all, which takes compareLayers through its empty branch.
    addLayer(*doc,
             pixels(QStringLiteral("empty"), PlanePtr(new PixelPlane(layerChannels, type, {0, 0})), {0, 0}));
    // The number is kept because "inner" goes into this group, and the number of "inner" in turn
    // takes "deep".
    const std::uint32_t outer = addLayer(*doc, groupOf(QStringLiteral("outer"), layerChannels));
    LayerGroup* inner = groupOf(QStringLiteral("inner"), layerChannels);
    // Added to the flags already there. Setting Collapsed alone would drop the others, visibility
    // among them.
    inner->SetFlags(inner->GetFlags() | Layer::Collapsed);
    const std::uint32_t in = addLayer(*doc, inner, outer);
    RasterLayer* deep = pixels(QStringLiteral("deep"), patternPlane(layerChannels, type, {6, 5}, 4), {2, 3});
    // Opacity and fill differ on purpose: 0.6 is stored as 153 and 0.4 as 102, so a mix-up of the
    // two fields shows in compareLayers. Mode 21 is the SCREEN of modeCode. The combiner is filled
    // in before the layer takes it over.
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.detach()->SetMode(21);
    c.detach()->SetOpacity(0.6f);
    c.detach()->SetFillOpacity(0.4f);
    deep->SetCombiner(c);
    addLayer(*doc, deep, in);
    LayerGroup* hidden = groupOf(QStringLiteral("hgroup"), layerChannels);
    hidden->SetVisible(false);
    const std::uint32_t hg = addLayer(*doc, hidden);
    addLayer(*doc, pixels(QStringLiteral("hchild"), patternPlane(layerChannels, type, {4, 4}, 5), {1, 1}),
             hg);
    RasterLayer* masked =
        pixels(QStringLiteral("masked"), patternPlane(layerChannels, type, {8, 6}, 6), {3, 2});
    // The mask covers x from 6 to 11 and y from 4 to 8, a part of the layer's 3 to 11 and 2 to 8.
    // Its box and its offset therefore have to survive on their own and can't be taken from the
    // layer.
    masked->SetMask(maskOf({5, 4}, 10));
    masked->SetMaskOffset(IPoint{6, 4});
    // Turns the mask on; the channels set by pixels() leave it off.
    masked->SetBlendChannels(ChannelSet(masked->GetBlendChannels().bits() | (1u << 14)));
    addLayer(*doc, masked);
    RasterLayer* dis =
        pixels(QStringLiteral("dismask"), patternPlane(layerChannels, type, {8, 6}, 7), {12, 8});
    // The bit 14 set for "masked" is left clear here, which makes this the disabled mask that must
    // keep its samples.
    dis->SetMask(maskOf({8, 6}, 0));
    dis->SetMaskOffset(IPoint{12, 8});
    addLayer(*doc, dis);
    RasterLayer* uni = pixels(QStringLiteral("Ébauche — une très longue couche ✓"),
                              patternPlane(layerChannels, type, {5, 5}, 8), {1, 9});
    // A fill just under full, as read from a file, is stored again.
    LayerCombiner::ptr_t nearly(new LayerCombiner);
    // One step below full. The comparison allows 0.51 of a step, so a file that came back with 255
    // instead of 254 would fail.
    nearly.detach()->SetFillOpacity(254.0f / 255.0f);
    uni->SetCombiner(nearly);
    addLayer(*doc, uni);
    RasterLayer* hid = pixels(QStringLiteral("hidden"), patternPlane(layerChannels, type, {4, 4}, 9), {0, 0});
    hid->SetVisible(false);
    addLayer(*doc, hid);
    // The caller takes the document over; both tests' uses hand it straight to listOf.
    return doc;
}

// A layered save as the application makes it: the composite as the merged
// image.
QByteArray saveWithComposite(const DocumentList& list)
{
    // A local, passed by address below; it has to live until saveDocument returns.
    const PixelPlane plane = Orvik::TestSupport::renderAsWorkspace(list.current());
    QString error;
    const QByteArray bytes = saveDocument(list, 0, 1, &error, &plane);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The caller checks for an empty result itself before going on.
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    return bytes;
}

} // namespace

// Our files with the same structures, 8 and 16 bits, RGB and grey: psd-tools
// reads every layer as we made it and composites them as we do; GIMP opens
// them with our names, offsets, visibility and opacity; ImageMagick's
// merged image is ours.
TEST(PsdPeerSweep, OurLayeredFilesReadInPeersAsMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool grey : {false, true})
        for (int type : {-1, -2}) {
            SCOPED_TRACE(testing::Message() << (grey ? "grey " : "rgb ") << type);
            // The type is negated to keep a second minus out of the name: ours-0-1.psd is 8-bit
            // RGB and ours-1-2.psd is 16-bit grey. The GIMP part below opens files by these names.
            const QString path = dir.filePath(QStringLiteral("ours-%1-%2.psd").arg(grey).arg(-type));
            Sweep s;
            // Here ours is the document as made and not one read back, so compareLayers holds the
            // peer's reading against what we meant to write.
            s.ours.list = listOf(sweepDocument(grey, type));
            const QByteArray file = saveWithComposite(s.ours.list);
            ASSERT_FALSE(file.isEmpty());
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(file);
            }
            s.theirs =
                QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kSweepScript, path})).object();
            ASSERT_FALSE(s.theirs.isEmpty());
            const std::vector<int> ids = grey ? std::vector<int>{1} : std::vector<int>{2, 3, 4};
            compareLayers(s, ids);
            // The merged image is our own composite stored as it was, so it must match exactly.
            // psd-tools' composite is computed afresh and gets one step.
            compareComposite(s, ids, 0, 1);
            // Read back by us as made.
            Sweep back;
            // The same peer reading against our reloaded document. Together with the comparison
            // above, the made, the saved and the reread layers are held to one list.
            back.theirs = s.theirs;
            loadDoc(file, back.ours);
            ASSERT_TRUE(back.ours.ok) << back.ours.error.toStdString();
            compareLayers(back, ids);
            // ImageMagick's first image is the merged one.
            const QByteArray merged =
                runPeer("convert", {path + "[0]", "-depth", "8", grey ? "gray:-" : "rgb:-"});
            // Brought down to 8 bits with the same rounding as in compareComposite, because
            // convert was asked for that depth.
            std::vector<int> shown = interleaved(Orvik::TestSupport::renderAsWorkspace(s.ours.doc()), ids);
            if (type == -2)
                for (int& v : shown)
                    v = (v * 255 + 32767) / 65535;
            // Fatal, since the loop below reads merged by the index of shown.
            ASSERT_EQ(merged.size(), int(shown.size()));
            int worst = 0;
            // The bytes go through uint8_t first; where char is signed, 200 would otherwise read
            // as -56.
            for (std::size_t i = 0; i < shown.size(); ++i)
                worst = std::max(worst, std::abs(int(std::uint8_t(merged[int(i)])) - shown[i]));
            // One step, as the two sides round from 16 bits on their own.
            EXPECT_LE(worst, 1);
        }
    // GIMP opens them with our tree: names, offsets, visibility, opacity.
    const QString listing = dir.filePath("gimp.txt");
    // walk prints one line per layer: name, x, y, visible, opacity, group flag, divided by '|'.
    // For a group it then calls itself on the children, so they follow their group directly.
    // Script-Fu procedures return lists, hence car for a first result and cadr for a second, such
    // as the y offset. The let stays open here and is closed where the script ends.
    QString script = QStringLiteral("(let ((port (open-output-file \"%1\")))"
                                    " (define (walk items) (for-each (lambda (l)"
                                    "  (display (car (gimp-item-get-name l)) port) (display \"|\" port)"
                                    "  (display (car (gimp-drawable-offsets l)) port) (display \"|\" port)"
                                    "  (display (cadr (gimp-drawable-offsets l)) port) (display \"|\" port)"
                                    "  (display (car (gimp-item-get-visible l)) port) (display \"|\" port)"
                                    "  (display (car (gimp-layer-get-opacity l)) port) (display \"|\" port)"
                                    "  (display (car (gimp-item-is-group l)) port) (newline port)"
                                    "  (if (= 1 (car (gimp-item-is-group l))) (walk (vector->list (cadr "
                                    "(gimp-item-get-children l))))))"
                                    "  items))")
                         .arg(listing);
    // Two of the four files, chosen to cover both colour types and both depths. They are listed
    // one after the other into the same port.
    for (const char* name : {"ours-0-1.psd", "ours-1-2.psd"})
        script += QStringLiteral(" (walk (vector->list (cadr (gimp-image-get-layers"
                                 " (car (gimp-file-load RUN-NONINTERACTIVE \"%1\" \"%1\"))))))")
                      .arg(dir.filePath(name));
    // Closing the port flushes the listing before we read it; the last parenthesis ends the let.
    script += " (close-output-port port))";
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    QFile f(listing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The listing ends in a line break, whose empty tail would otherwise count as a line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Ours top first, each group before its children, as GIMP lists them.
    std::vector<const Layer*> made;
    // One 8-bit RGB document stands for both files, because names, offsets, visibility and opacity
    // in sweepDocument depend on neither colour nor depth. list has to stay in scope, as made
    // points into its document.
    const DocumentList list = listOf(sweepDocument(false, -1));
    const DocumentData* doc = list.current();
    // A std::function, so that the lambda can call itself by name. It walks the children forwards,
    // the reverse of flatten.
    std::function<void(const LayerGroup&)> topFirst = [&](const LayerGroup& g) {
        for (const auto& l : g.Children()) {
            made.push_back(l.data());
            if (l->IsGroup())
                topFirst(static_cast<const LayerGroup&>(*l));
        }
    };
    topFirst(*doc->RootGroup());
    // Thirteen layers in two files make 26 lines.
    ASSERT_EQ(lines.size(), int(made.size()) * 2) << lines.join('\n').toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList o = lines[i].split('|');
        const Layer& l = *made[std::size_t(i) % made.size()];
        SCOPED_TRACE(lines[i].toStdString());
        // Six fields, which holds because no layer name contains a '|'.
        ASSERT_EQ(o.size(), 6);
        EXPECT_EQ(o[0], l.GetName());
        EXPECT_EQ(o[5] == "1", l.IsGroup());
        EXPECT_EQ(o[3] == "1", bool(l.GetFlags() & Layer::Visible));
        // GIMP gives opacity in percent, so our 0.6 is compared with 60; half a percent covers the
        // rounding to a byte in the file.
        EXPECT_NEAR(o[4].toDouble(), l.GetCombiner()->opacity * 100.0, 0.5);
        // groupOf sets no offset on a group, so there is no position of ours to hold GIMP's
        // against.
        if (!l.IsGroup()) {
            EXPECT_EQ(o[1].toInt(), int(l.GetOffset().x));
            EXPECT_EQ(o[2].toInt(), int(l.GetOffset().y));
        }
    }
}

// The resolution resource holds pixels per inch whatever unit it displays
// (16.16 fixed point): exiftool reads it so, with the unit, the profile and
// the Exif resolution; ours reads the same values back.
TEST(PsdPeerSweep, ResolutionProfileAndExifAsExiftoolReadsThem)
{
    struct Row {
        // Different for x and y, so that the two can't be swapped unseen.
        double x, y;
        unsigned unit;
        const char* tags[4];
    };
    // The first row is in pixels per centimetre: 118 * 2.54 = 299.72 and 59 * 2.54 = 149.86 pixels
    // per inch. The second is in inches already and passes unchanged. Unit 3 is centimetres and 2
    // inches, as in Exif.
    const Row rows[] = {{118.0,
                         59.0,
                         3u,
                         {"[Photoshop] XResolution: 299.72", "[Photoshop] DisplayedUnitsX: cm",
                          "[Photoshop] YResolution: 149.86", "[IFD0] ResolutionUnit: cm"}},
                        {300.0,
                         150.0,
                         2u,
                         {"[Photoshop] XResolution: 300", "[Photoshop] DisplayedUnitsX: inches",
                          "[Photoshop] YResolution: 150", "[IFD0] ResolutionUnit: inches"}}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        // 0x1C is channels 2, 3 and 4: plain RGB without alpha.
        PixelPlane plane(ChannelSet(0x1C), -1, ISize{6, 4});
        MetaData::ptr_t meta(new MetaData);
        // Here std is the metadata section and not the namespace. Its values have to be set before
        // savePlane reads meta.
        auto std = meta.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", row.x);
        std->SetValue("YResolution", row.y);
        std->SetValue("ResolutionUnit", row.unit);
        std->SetValue("Make", QStringLiteral("Maker"));
        const QByteArray file = savePlane(plane, SaveChoices(), meta);
        // Both rows use this name; opening it for writing empties it, so nothing of the first row
        // remains in the second.
        const QString path = dir.filePath("meta.psd");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // The switches shape the text the checks look for: "-s -s" prints bare tag names without
        // padding, "-G1" puts the group in brackets, "-a" keeps duplicates and "-validate" adds
        // the verdict.
        const QString tags = QString::fromUtf8(
            runPeer("exiftool", {"-s", "-s", "-G1", "-a", "-validate", "-warning", "-Photoshop:all",
                                 "-IFD0:all", "-ICC_Profile:ProfileDescription", path}));
        for (const char* tag : row.tags)
            EXPECT_TRUE(tags.contains(QString::fromUtf8(tag))) << tag << "\n" << tags.toStdString();
        // The test passes no profile to savePlane, so the one found here is put in by the save
        // itself.
        EXPECT_TRUE(tags.contains("[ICC_Profile] ProfileDescription: sRGB")) << tags.toStdString();
        EXPECT_TRUE(tags.contains("[IFD0] Make: Maker")) << tags.toStdString();
        EXPECT_TRUE(tags.contains("[ExifTool] Validate: OK")) << tags.toStdString();
        const Loaded l = loadPlane(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // Back in the unit of the row: 118 and not 299.72 for the first. The trip through 16.16
        // fixed point loses far less than 0.01.
        EXPECT_NEAR(l.meta->GetSection("/STD")->GetValue("XResolution").toDouble(), row.x, 0.01);
        EXPECT_NEAR(l.meta->GetSection("/STD")->GetValue("YResolution").toDouble(), row.y, 0.01);
        EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("ResolutionUnit").toUInt(), row.unit);
        ASSERT_TRUE(l.profile);
    }
}

// ImageMagick's layered files (its first image the merged one, then a layer
// each): 16-bit RGB stored raw, 16-bit CMYK and 8-bit grey run-length
// coded, each layer where identify places it with the samples convert
// decodes from it.
TEST(PsdPeerSweep, ImageMagickDeepRawCmykAndGreyLayersReadAsItDecodesThem)
{
    struct Row {
        const char* name;
        QStringList make;
        const char* raw;
        int depth;
        std::vector<int> ids;
    };
    // "-page" gives the position of the image made after it. The first layer is 5 by 4 at (3, 2);
    // the second is 7 by 5 at (-2, 9) and so crosses the left and bottom edges of the 16 by 12
    // canvas.
    const QStringList layers = {"-page", "+3+2", "(", "-size", "5x4", "gradient:#ff8000-#0080ff", ")",
                                "-page", "-2+9", "(", "-size", "7x5", "gradient:#00c0ff-#402010", ")"};
    // ids names our channels in the order in which the raw format interleaves its samples: 2, 3, 4
    // for rgb, 5 to 8 for cmyk and 1 for gray.
    const Row rows[] = {{"rgb16.psd",
                         QStringList{"-size", "16x12", "gradient:#204060-#c08040", "-depth", "16"} + layers +
                             QStringList{"-compress", "None"},
                         "rgb",
                         16,
                         {2, 3, 4}},
                        {"cmyk16.psd",
                         QStringList{"-size", "16x12", "gradient:#204060-#c08040", "-depth", "16"} + layers +
                             QStringList{"-colorspace", "CMYK", "-compress", "RLE"},
                         "cmyk",
                         16,
                         {5, 6, 7, 8}},
                        {"grey8.psd",
                         QStringList{"-size", "16x12", "gradient:#204060-#c08040", "-depth", "8"} + layers +
                             QStringList{"-colorspace", "Gray", "-compress", "RLE"},
                         "gray",
                         8,
                         {1}}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        // The result isn't looked at here. If no file was made, identify lists no images and the
        // count below stops the test.
        runPeer("convert", row.make + QStringList{path});
        const QStringList lines =
            QString::fromUtf8(runPeer("identify", {"-format", "%w|%h|%X|%Y|%z\n", path}))
                .split('\n', Qt::SkipEmptyParts);
        // The merged image and two layers.
        ASSERT_EQ(lines.size(), 3) << lines.join(';').toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Doc d;
        loadDoc(f.readAll(), d);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(d.doc()->GetElementType(), row.depth == 16 ? -2 : -1);
        std::vector<const Layer*> ours;
        flatten(*d.doc()->RootGroup(), ours);
        ASSERT_EQ(ours.size(), 2u);
        // Starts at 1 to pass over the merged image, so image i is our layer i - 1. The file keeps
        // its layers bottom first, as flatten lists them.
        for (int i = 1; i < 3; ++i) {
            const QStringList o = lines[i].split('|');
            const Layer& l = *ours[std::size_t(i - 1)];
            SCOPED_TRACE(i);
            EXPECT_EQ(o[4].toInt(), row.depth);
            EXPECT_EQ(l.GetPixels()->width(), o[0].toInt());
            EXPECT_EQ(l.GetPixels()->height(), o[1].toInt());
            // identify prints offsets with their sign, "+3" or "-2", and toInt takes both.
            EXPECT_EQ(int(l.GetOffset().x), o[2].toInt());
            EXPECT_EQ(int(l.GetOffset().y), o[3].toInt());
            // The layer alone, as headerless samples at the depth of the file and low byte first,
            // ready for rd16le.
            const QByteArray raw = runPeer(
                "convert", {QStringLiteral("%1[%2]").arg(path).arg(i), "-depth", QString::number(row.depth),
                            "-endian", "LSB", QStringLiteral("%1:-").arg(QString::fromLatin1(row.raw))});
            const std::vector<int> mine = interleaved(*l.GetPixels(), row.ids);
            // In bytes: the 5 by 4 layer takes 120 as 16-bit RGB, 160 as 16-bit CMYK and 20 as
            // 8-bit grey. Fatal, since the loop reads raw by position.
            ASSERT_EQ(raw.size(), int(mine.size()) * row.depth / 8);
            int worst = 0;
            for (std::size_t k = 0; k < mine.size(); ++k) {
                const int theirs =
                    row.depth == 16 ? int(rd16le(raw, int(k) * 2)) : int(std::uint8_t(raw[int(k)]));
                worst = std::max(worst, std::abs(theirs - mine[k]));
            }
            // Both sides decode the same stored samples, so nothing is left to rounding.
            EXPECT_EQ(worst, 0);
        }
    }
}

namespace {

// GIMP's modes that store a key of their own, each layer over its own cell
// of a gradient: the key psd-tools names and the largest 8-bit difference
// of our composite from psd-tools' in that cell.
// psd-tools takes hue and saturation through its own saturation rule and
// vivid light as a hard mix; those cells are checked against the published
// formulas instead (W3C Compositing and Blending's non-separable modes,
// vivid light as colour burn below half and dodge above).
struct ModeCell {
    // The part after "LAYER-MODE-" in GIMP's constant, used as the layer's name too.
    const char* gimp;
    const char* key;
    int tolerance;
    char formula = 0; // 'h', 's' or 'v': our own reference
};

using Rgb = std::array<double, 3>;

// The weights add up to 1, so adding the same amount to the three channels moves the luminosity by
// just that amount. setLum relies on it.
double lum(const Rgb& c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

Rgb clipColor(Rgb c)
{
    // l, n and x are taken before the loop and must not be worked out again as the channels
    // change. Neither division is by zero: setLum gives a luminosity from 0 to 1, so l lies above
    // a negative n and below an x over 1.
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

// Shifts the colour to luminosity l, then clips. (0, 0, 0.5) has 0.055; for l = 0.4 the shift is
// 0.345 and gives (0.345, 0.345, 0.845), which needs no clipping.
Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    return clipColor(c);
}

double sat(const Rgb& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the colour so that its lowest channel is 0 and its highest s, with the middle one in
// proportion: (0.2, 0.8, 0.5) with s = 0.3 gives (0, 0.3, 0.15).
Rgb setSat(const Rgb& c, double s)
{
    // Sorts the channel numbers and not the values, so the results can go back to their own
    // channels. Ties may fall either way: a middle equal to the highest comes out as s as well.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return c[std::size_t(a)] < c[std::size_t(b)]; });
    const double lo = c[std::size_t(order[0])], mid = c[std::size_t(order[1])], hi = c[std::size_t(order[2])];
    Rgb out{0, 0, 0};
    // A grey has no spread to stretch. It stays at zero, which also avoids dividing by zero.
    if (hi > lo) {
        out[std::size_t(order[1])] = (mid - lo) * s / (hi - lo);
        out[std::size_t(order[2])] = s;
    }
    return out;
}

// b is the backdrop and s the layer. Burn: b = 0.8, s = 0.25 gives 1 - 0.2 / 0.5 = 0.6. Dodge: b =
// 0.4, s = 0.75 gives 0.4 / 0.5 = 0.8. At s = 0.5 the backdrop comes back unchanged.
double vivid(double b, double s)
{
    if (s <= 0.5) {
        const double s2 = 2 * s;
        // The order of the tests settles the corner: a white backdrop stays white even under a
        // black layer, where the division would be by zero.
        return b >= 1 ? 1 : s2 <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s2);
    }
    const double s2 = 2 * (s - 0.5);
    // The mirror image: a black backdrop stays black even under a full layer, and the test of s2
    // keeps the divisor above zero.
    return b <= 0 ? 0 : s2 >= 1 ? 1 : std::min(1.0, b / (1 - s2));
}

Rgb blendFormula(char formula, const Rgb& b, const Rgb& s)
{
    // Hue comes from the layer, saturation and luminosity from the backdrop. Luminosity is set
    // last, because setSat changes it.
    if (formula == 'h')
        return setLum(setSat(s, sat(b)), lum(b));
    // The saturation of the layer on the backdrop's hue and luminosity.
    if (formula == 's')
        return setLum(setSat(b, sat(s)), lum(b));
    // Whatever is not 'h' or 's' ends here, channel by channel; the table uses just 'v' besides
    // them.
    return Rgb{vivid(b[0], s[0]), vivid(b[1], s[1]), vivid(b[2], s[2])};
}

} // namespace

TEST(PsdPeerSweep, GimpBlendModesCompositeAsPsdToolsOrThePublishedFormulas)
{
    // Rows without a letter are held to psd-tools' composite. The position in this table sets a
    // mode's cell, its colours and its place in the layer list.
    const ModeCell cells[] = {{"NORMAL-LEGACY", "NORMAL", 1},
                              {"MULTIPLY-LEGACY", "MULTIPLY", 1},
                              {"SCREEN-LEGACY", "SCREEN", 1},
                              {"OVERLAY", "OVERLAY", 1},
                              {"DIFFERENCE-LEGACY", "DIFFERENCE", 1},
                              {"ADDITION-LEGACY", "LINEAR_DODGE", 1},
                              {"SUBTRACT-LEGACY", "SUBTRACT", 1},
                              {"DARKEN-ONLY-LEGACY", "DARKEN", 1},
                              {"LIGHTEN-ONLY-LEGACY", "LIGHTEN", 1},
                              {"HSV-HUE-LEGACY", "HUE", 1, 'h'},
                              {"HSV-SATURATION-LEGACY", "SATURATION", 1, 's'},
                              {"HSL-COLOR-LEGACY", "COLOR", 1},
                              {"HSV-VALUE-LEGACY", "LUMINOSITY", 1},
                              {"DIVIDE-LEGACY", "DIVIDE", 1},
                              {"DODGE-LEGACY", "COLOR_DODGE", 1},
                              {"BURN-LEGACY", "COLOR_BURN", 1},
                              {"HARDLIGHT-LEGACY", "HARD_LIGHT", 1},
                              {"SOFTLIGHT-LEGACY", "SOFT_LIGHT", 1},
                              {"LINEAR-LIGHT", "LINEAR_LIGHT", 1},
                              {"VIVID-LIGHT", "VIVID_LIGHT", 1, 'v'},
                              {"PIN-LIGHT", "PIN_LIGHT", 1},
                              {"HARD-MIX", "HARD_MIX", 1},
                              {"EXCLUSION", "EXCLUSION", 1},
                              {"LINEAR-BURN", "LINEAR_BURN", 1},
                              {"LUMA-DARKEN-ONLY", "DARKER_COLOR", 1},
                              {"LUMA-LIGHTEN-ONLY", "LIGHTER_COLOR", 1}};
    // The 26 modes fill five rows of six cells, the last one partly: (26 + 5) / 6 = 5. The canvas
    // is 24 by 20.
    constexpr int kCell = 4, kColumns = 6;
    const int n = int(std::size(cells));
    const int w = kCell * kColumns, h = kCell * ((n + kColumns - 1) / kColumns);
    QString vars = QStringLiteral("(img (car (gimp-image-new %1 %2 RGB)))"
                                  "(bottom (car (gimp-layer-new img %1 %2 RGB-IMAGE \"bottom\" 100 "
                                  "LAYER-MODE-NORMAL-LEGACY)))")
                       .arg(w)
                       .arg(h);
    QString body =
        QStringLiteral("(gimp-image-insert-layer img bottom 0 -1)"
                       "(gimp-context-set-foreground '(20 200 90))"
                       "(gimp-context-set-background '(230 40 160))"
                       "(gimp-drawable-edit-gradient-fill bottom GRADIENT-LINEAR 0 FALSE 1 0 TRUE 0 0 %1 %2)")
            .arg(w)
            .arg(h);
    for (int i = 0; i < n; ++i) {
        // The bindings l0, l1 and so on, one layer per mode. At 70 percent the backdrop shows
        // through, so the mixing by opacity is tested along with the mode.
        vars += QStringLiteral("(l%1 (car (gimp-layer-new img %2 %2 RGBA-IMAGE \"%3\" 70 LAYER-MODE-%3)))")
                    .arg(i)
                    .arg(kCell)
                    .arg(QString::fromLatin1(cells[i].gimp));
        // The colours move with i so that the cells differ, and the background is the foreground
        // with its channels rotated. For the last cell, i = 25, they are 240, 45 and 195; from i =
        // 27 the first would leave the range of a byte. Cell 7 lies in column 1 of row 1, at (4,
        // 4).
        body +=
            QStringLiteral("(gimp-image-insert-layer img l%1 0 -1)"
                           "(gimp-context-set-foreground '(%2 %3 %4))"
                           "(gimp-context-set-background '(%4 %2 %3))"
                           "(gimp-drawable-edit-gradient-fill l%1 GRADIENT-LINEAR 0 FALSE 1 0 TRUE 0 0 %5 %5)"
                           "(gimp-layer-set-offsets l%1 %6 %7)")
                .arg(i)
                .arg(40 + 8 * i)
                .arg(220 - 7 * i)
                .arg(120 + 3 * i)
                .arg(kCell)
                .arg(i % kColumns * kCell)
                .arg(i / kColumns * kCell);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Sweep s;
    gimpSweep(dir, "modes.psd", vars + "|" + body, s);
    if (HasFatalFailure())
        return;
    // Entry 0 is the gradient at the bottom, so the layer of cell i is entry i + 1 here and in
    // ours.
    const QJsonArray theirs = s.theirs["layers"].toArray();
    ASSERT_EQ(theirs.size(), n + 1);
    std::vector<const Layer*> ours;
    flatten(*s.ours.doc()->RootGroup(), ours);
    ASSERT_EQ(int(ours.size()), n + 1);
    const std::vector<int> shown =
        interleaved(Orvik::TestSupport::renderAsWorkspace(s.ours.doc()), {2, 3, 4});
    const QJsonArray composite = s.theirs["composite"].toArray();
    // Checked before the loops index the composite by position.
    ASSERT_EQ(composite.size(), w * h * 3);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cells[i].gimp);
        const QJsonObject o = theirs[i + 1].toObject();
        EXPECT_EQ(o["mode"].toString(), QString::fromLatin1(cells[i].key));
        EXPECT_EQ(ours[std::size_t(i + 1)]->GetCombiner()->mode, modeCode(QString::fromLatin1(cells[i].key)));
        // The bottom and the layer as psd-tools reads them (RGB, then RGBA).
        const QJsonArray under = theirs[0].toObject()["px"].toArray();
        const QJsonArray over = o["px"].toArray();
        // Taken as the byte read from the file and not as 0.7, so its rounding doesn't count as a
        // blending difference.
        const double opacity = o["opacity"].toDouble() / 255.0;
        int worst = 0;
        // x and y are positions on the canvas: for cell 7 both run from 4 to 7.
        for (int y = i / kColumns * kCell; y < (i / kColumns + 1) * kCell; ++y)
            for (int x = i % kColumns * kCell; x < (i % kColumns + 1) * kCell; ++x) {
                Rgb want;
                if (cells[i].formula) {
                    // The layer's samples start at its own corner, so they need the position
                    // within the cell, while the bottom layer is read at canvas positions.
                    const int lx = x - i % kColumns * kCell, ly = y - i / kColumns * kCell;
                    // Inside this block s is the colour of the layer and hides the Sweep of the
                    // same name.
                    Rgb b, s;
                    for (int c = 0; c < 3; ++c) {
                        // The bottom has three samples a pixel and the layer four, its alpha last;
                        // hence the different strides.
                        b[std::size_t(c)] = under[(y * w + x) * 3 + c].toInt() / 255.0;
                        s[std::size_t(c)] = over[(ly * kCell + lx) * 4 + c].toInt() / 255.0;
                    }
                    // The backdrop is opaque, so the blended colour simply replaces the share a of
                    // it.
                    const double a = opacity * over[(ly * kCell + lx) * 4 + 3].toInt() / 255.0;
                    const Rgb mixed = blendFormula(cells[i].formula, b, s);
                    for (int c = 0; c < 3; ++c)
                        want[std::size_t(c)] =
                            255.0 * (b[std::size_t(c)] * (1 - a) + mixed[std::size_t(c)] * a);
                }
                for (int c = 0; c < 3; ++c) {
                    const int at = (y * w + x) * 3 + c;
                    const double ref = cells[i].formula ? want[std::size_t(c)] : composite[at].toInt();
                    // The formula isn't rounded, so half a step is let off before counting: a
                    // difference up to 0.5 counts 0, up to 1.5 counts 1. Against psd-tools' whole
                    // numbers the count is the plain difference.
                    worst = std::max(worst, int(std::ceil(std::abs(shown[std::size_t(at)] - ref) - 0.5)));
                }
            }
        EXPECT_LE(worst, cells[i].tolerance);
    }
}

// The XMP packet of a save as exiftool reads it, its Unicode intact, and
// as ours reads it back.
TEST(PsdPeerSweep, XmpPacketAsExiftoolReadsIt)
{
    // The name is given as UTF-8 bytes and its literal is cut before "code", because a hex escape
    // takes in as many hex digits as follow and "\xAFc" would swallow the c.
    const QByteArray packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                              "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                              "<dc:creator><rdf:Seq><rdf:li>Ann "
                              "\xC3\x9Cn\xC3\xAF"
                              "code</rdf:li></rdf:Seq></dc:creator></rdf:Description>"
                              "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    MetaData::ptr_t meta(new MetaData);
    // Has to come before the save, which takes its metadata from meta.
    meta.detach()->SectionForEdit("/XMP").detach()->SetValue("XMLPacket", packet);
    PixelPlane plane(ChannelSet(0x1C), -1, ISize{6, 4});
    const QByteArray file = savePlane(plane, SaveChoices(), meta);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("xmp.psd");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const QString tags = QString::fromUtf8(
        runPeer("exiftool", {"-s", "-s", "-G1", "-a", "-validate", "-warning", "-XMP:all", path}));
    // exiftool decodes the packet itself, so this shows that the bytes survived as UTF-8.
    EXPECT_TRUE(tags.contains(QStringLiteral("[XMP-dc] Creator: Ann Ünïcode"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("[ExifTool] Validate: OK"))) << tags.toStdString();
    const Loaded l = loadPlane(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // Fatal, because the next check dereferences the section.
    ASSERT_TRUE(l.meta->GetSection("/XMP"));
    // Looks for the name's bytes within the packet and doesn't ask for the whole packet to be
    // equal.
    EXPECT_TRUE(l.meta->GetSection("/XMP")
                    ->GetValue("XMLPacket")
                    .toByteArray()
                    .contains("Ann \xC3\x9Cn\xC3\xAF"
                              "code"));
}

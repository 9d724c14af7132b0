// Layered files of GIMP read layer by layer against psd-tools' reading of
// the same file (names, boxes, opacity, visibility, blend keys, masks,
// pixels), and our composite of them against GIMP's own flatten.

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

#include <cmath>

using namespace PsdTest;
using Orvik::Document::Layer;
using Orvik::Document::LayerGroup;

namespace {

// psd-tools' reading: every record bottom first (a group before its
// children), samples as 0..255 integers, the composite it makes itself and
// the merged image the writer stored.
const char* const kSweepScript = R"(
import sys, json
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
scale = 255.0 if psd.depth == 8 else 65535.0
def ints(a):
    return [int(round(float(v) * scale)) for v in a.ravel()]
layers = []
for layer in psd.descendants():
    item = {'name': layer.name, 'group': layer.is_group(), 'visible': layer.visible,
            'opacity': layer.opacity, 'mode': str(layer.blend_mode).split('.')[-1],
            'bbox': list(layer.bbox), 'mask': None}
    if layer.has_mask():
        m = layer.mask
        item['mask'] = {'bbox': list(m.bbox), 'color': m.background_color, 'disabled': bool(m.disabled),
                        'px': ints(layer.numpy('mask')) if m.width and m.height else []}
    if not layer.is_group() and layer.width and layer.height:
        item['px'] = ints(layer.numpy())
    layers.append(item)
flat = 'L' if psd.channels < 3 else 'RGB'
def pil(img):
    return [int(v) for v in __import__('numpy').asarray(img.convert(flat)).ravel()]
print(json.dumps({'layers': layers, 'merged': pil(psd.topil()),
                  'composite': pil(psd.composite(ignore_preview=True))}))
)";

// The format's keys as psd-tools names them, and our codes for them.
int modeCode(const QString& name)
{
    static const QMap<QString, int> codes = {
        {"NORMAL", 2},         {"DISSOLVE", 3},      {"DARKEN", 10},       {"MULTIPLY", 11},   {"COLOR_BURN", 12},
        {"LINEAR_BURN", 13},   {"DARKER_COLOR", 14}, {"LIGHTEN", 20},      {"SCREEN", 21},     {"COLOR_DODGE", 22},
        {"LINEAR_DODGE", 23},  {"LIGHTER_COLOR", 24}, {"OVERLAY", 30},     {"SOFT_LIGHT", 31}, {"HARD_LIGHT", 32},
        {"LINEAR_LIGHT", 33},  {"VIVID_LIGHT", 34},  {"PIN_LIGHT", 35},    {"HARD_MIX", 36},   {"DIFFERENCE", 40},
        {"EXCLUSION", 41},     {"SUBTRACT", 42},     {"DIVIDE", 43},       {"HUE", 51},        {"SATURATION", 52},
        {"COLOR", 53},         {"LUMINOSITY", 54},   {"PASS_THROUGH", 1}};
    return codes.value(name, -1);
}

// Our layers in psd-tools' order.
void flatten(const LayerGroup& group, std::vector<const Layer*>& out)
{
    const auto& kids = group.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        out.push_back(it->data());
        if ((*it)->IsGroup())
            flatten(static_cast<const LayerGroup&>(**it), out);
    }
}

// Interleaved samples of the given channels.
std::vector<int> interleaved(const PixelPlane& plane, const std::vector<int>& ids)
{
    std::vector<std::vector<int>> planes;
    for (int id : ids) {
        std::vector<int> v;
        if (plane.getChannel(id)->type() == Orvik::DataStorage::kTypeUInt16)
            for (std::uint16_t s : samples16(plane, id))
                v.push_back(s);
        else
            for (std::uint8_t s : samples(plane, id))
                v.push_back(s);
        planes.push_back(v);
    }
    std::vector<int> out;
    for (std::size_t i = 0; i < planes[0].size(); ++i)
        for (const auto& p : planes)
            out.push_back(p[i]);
    return out;
}

int worstDifference(const std::vector<int>& a, const QJsonArray& b)
{
    if (int(a.size()) != b.size())
        return 1 << 30;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[int(i)].toInt()));
    return worst;
}

struct Sweep {
    QJsonObject theirs;
    Doc ours;
};

// GIMP's file made by the script body (img is the image, bottom its first
// layer), read by psd-tools and by us.
void gimpSweep(const QTemporaryDir& dir, const QString& name, const QString& body, Sweep& s)
{
    const QString path = dir.filePath(name);
    const QString script =
        QStringLiteral("(let* (%1) %2 (file-psd-save RUN-NONINTERACTIVE img bottom \"%3\" \"%3\" 1 0))")
            .arg(body.section('|', 0, 0), body.section('|', 1), path);
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    const QByteArray json = runPeer("/usr/bin/python3", {"-c", kSweepScript, path});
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
    std::vector<const Layer*> ours;
    flatten(*s.ours.doc()->RootGroup(), ours);
    const QJsonArray theirs = s.theirs["layers"].toArray();
    ASSERT_EQ(int(ours.size()), theirs.size());
    for (int i = 0; i < theirs.size(); ++i) {
        const QJsonObject o = theirs[i].toObject();
        const Layer& l = *ours[std::size_t(i)];
        SCOPED_TRACE(o["name"].toString().toStdString());
        EXPECT_EQ(l.GetName(), o["name"].toString());
        EXPECT_EQ(l.IsGroup(), o["group"].toBool());
        EXPECT_EQ(bool(l.GetFlags() & Layer::Visible), o["visible"].toBool());
        EXPECT_NEAR(l.GetCombiner()->opacity * 255.0, o["opacity"].toDouble(), 0.01);
        EXPECT_EQ(l.GetCombiner()->mode, modeCode(o["mode"].toString())) << o["mode"].toString().toStdString();
        const QJsonValue mask = o["mask"];
        ASSERT_EQ(bool(l.GetMask()), mask.isObject());
        if (mask.isObject()) {
            const QJsonObject m = mask.toObject();
            EXPECT_EQ(bool(l.GetBlendChannels().bits() & (1u << 14)), !m["disabled"].toBool());
            const QJsonArray box = m["bbox"].toArray();
            const int mw = box[2].toInt() - box[0].toInt(), mh = box[3].toInt() - box[1].toInt();
            const int color = m["color"].toInt();
            const QJsonArray px = m["px"].toArray();
            ASSERT_EQ(px.size(), mw * mh);
            // Ours may reach further where the default colour holds.
            const Orvik::DataStorage::DataChannel& ch = *l.GetMask();
            std::vector<std::uint8_t> v(std::size_t(ch.width() * ch.height()));
            Orvik::DataStorage::getData(ch, ch.rect(), v.data(), 0);
            const int ox = int(l.GetMaskOffset().x), oy = int(l.GetMaskOffset().y);
            int wrong = 0;
            for (int y = 0; y < ch.height(); ++y)
                for (int x = 0; x < ch.width(); ++x) {
                    const int dx = x + ox - box[0].toInt(), dy = y + oy - box[1].toInt();
                    const bool inside = dx >= 0 && dy >= 0 && dx < mw && dy < mh;
                    wrong += v[std::size_t(y * ch.width() + x)] != (inside ? px[dy * mw + dx].toInt() : color);
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_LE(ox, box[0].toInt());
            EXPECT_LE(oy, box[1].toInt());
            EXPECT_GE(ox + ch.width(), box[2].toInt());
            EXPECT_GE(oy + ch.height(), box[3].toInt());
        }
        if (l.IsGroup())
            continue;
        const QJsonArray box = o["bbox"].toArray();
        const PixelPlane& p = *l.GetPixels();
        if (box[2].toInt() > box[0].toInt()) {
            EXPECT_EQ(l.GetOffset().x, box[0].toInt());
            EXPECT_EQ(l.GetOffset().y, box[1].toInt());
            EXPECT_EQ(p.width(), box[2].toInt() - box[0].toInt());
            EXPECT_EQ(p.height(), box[3].toInt() - box[1].toInt());
            // A layer without transparency comes without its alpha there.
            const QJsonArray px = o["px"].toArray();
            std::vector<int> withAlpha = ids;
            if (px.size() != p.width() * p.height() * int(ids.size()))
                withAlpha.push_back(13);
            else
                for (int a : interleaved(p, {13}))
                    ASSERT_EQ(a, 255);
            EXPECT_EQ(worstDifference(interleaved(p, withAlpha), px), 0);
        } else {
            EXPECT_TRUE(p.width() == 0 || p.height() == 0);
        }
    }
}

// Our composite against the merged image GIMP stored and psd-tools'
// composite; tolerance in 8-bit steps.
void compareComposite(const Sweep& s, const std::vector<int>& ids, int merged, int composite)
{
    const PixelPlane shown = Orvik::TestSupport::renderAsWorkspace(s.ours.doc());
    const std::vector<int> ours = interleaved(shown, ids);
    EXPECT_LE(worstDifference(ours, s.theirs["merged"].toArray()), merged);
    if (composite >= 0)
        EXPECT_LE(worstDifference(ours, s.theirs["composite"].toArray()), composite);
}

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
    "(uni (car (gimp-layer-new img 5 5 %2A-IMAGE \"Ébauche — une très longue couche ✓\" 100 LAYER-MODE-NORMAL-LEGACY)))"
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
// a long Unicode name, hidden and clear layers, in RGB and grey.
TEST(PsdPeerSweep, GimpLayeredFilesReadAsPsdToolsReadsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "rgb");
        Sweep s;
        gimpSweep(dir, grey ? "grey.psd" : "rgb.psd",
                  kSweepLayers.arg(grey ? "GRAY" : "RGB", grey ? "GRAY" : "RGB"), s);
        if (HasFatalFailure())
            return;
        const std::vector<int> ids = grey ? std::vector<int>{1} : std::vector<int>{2, 3, 4};
        compareLayers(s, ids);
        compareComposite(s, ids, 1, 1);
        // The collapsed group stays collapsed, the open one open.
        std::vector<const Layer*> ours;
        flatten(*s.ours.doc()->RootGroup(), ours);
        for (const Layer* l : ours) {
            if (l->GetName() == QStringLiteral("inner"))
                EXPECT_TRUE(l->GetFlags() & Layer::Collapsed);
            if (l->GetName() == QStringLiteral("outer"))
                EXPECT_FALSE(l->GetFlags() & Layer::Collapsed);
        }
    }
}

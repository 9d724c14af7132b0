// Random GIMP documents drawn from seeds, all made by one GIMP batch: each
// exported as a layered PSD and, flattened, as TIFF, PNG, BMP and WebP
// (GIMP's TGA export fails in batch mode), with raw dumps of every layer,
// every mask and the flattened picture as GIMP holds them. Ours reads each
// file: the PSD's tree, names, offsets, opacity, visibility, masks, modes
// and pixels against the dumps, its merged image, its composite and every
// flat file against GIMP's flattened picture.

#include "PsdTestSupport.h"
#include "support/FileBytes.h"
#include "support/WorkspaceRender.h"

#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

using namespace PsdTest;
using Orvik::Document::Layer;
using Orvik::Document::LayerGroup;

namespace {

enum class Base { Rgb, Grey, Indexed };
enum class Depth { U8, U16, F32 };

// GIMP's modes that export with a key of their own and our code for it.
// Same: GIMP's arithmetic for it is the format's over an opaque backdrop
// (its legacy modes clip to the backdrop's alpha). The others are not taken
// as shared (GIMP's HSV components, its soft light and overlay, its edges
// of burn, dodge and divide, its non-legacy modes in their own blend
// space): a document with one of them shown compares its layers' pixels,
// not its composite.
struct Mode {
    const char* gimp;
    int code;
    bool same;
};
const Mode kModes[] = {{"NORMAL-LEGACY", 2, true},
                       {"MULTIPLY-LEGACY", 11, true},
                       {"SCREEN-LEGACY", 21, true},
                       {"DIFFERENCE-LEGACY", 40, true},
                       {"ADDITION-LEGACY", 23, true},
                       {"SUBTRACT-LEGACY", 42, true},
                       {"DARKEN-ONLY-LEGACY", 10, true},
                       {"LIGHTEN-ONLY-LEGACY", 20, true},
                       {"OVERLAY", 30, false},
                       {"HSV-HUE-LEGACY", 51, false},
                       {"HSV-SATURATION-LEGACY", 52, false},
                       {"HSL-COLOR-LEGACY", 53, false},
                       {"HSV-VALUE-LEGACY", 54, false},
                       {"DIVIDE-LEGACY", 43, false},
                       {"DODGE-LEGACY", 22, false},
                       {"BURN-LEGACY", 12, false},
                       {"HARDLIGHT-LEGACY", 32, false},
                       {"SOFTLIGHT-LEGACY", 31, false},
                       {"LINEAR-LIGHT", 33, false},
                       {"VIVID-LIGHT", 34, false},
                       {"PIN-LIGHT", 35, false},
                       {"HARD-MIX", 36, false},
                       {"EXCLUSION", 41, false},
                       {"LINEAR-BURN", 13, false},
                       {"LUMA-DARKEN-ONLY", 14, false},
                       {"LUMA-LIGHTEN-ONLY", 24, false}};

// Names past Latin-1, one outside the basic plane (a surrogate pair).
const char* const kNames[] = {"plain", "Ébauche ✓", "層 レイヤー", "Ω αβγ", "🎨 peinture", "naïve — café"};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Item {
    QString name;
    bool group = false;
    int parent = -1; // index of the group, -1 at the top
    int x = 0, y = 0, w = 1, h = 1;
    bool alpha = true;
    int opacity = 255; // in 255ths
    int mode = 0;      // into kModes
    bool passThrough = false;
    bool visible = true;
    bool collapsed = false;
    int mask = 0; // 0 none, 1 on, 2 disabled, 3 applied into the alpha (not on groups)
    int colours[6] = {};
    Rect gradient; // from its corner to the opposite one
    Rect hole;     // cleared (w 0: none)
    bool featherHole = false;
    Rect maskRect; // black in a white mask (w 0: a grey gradient instead)
};

struct GimpDoc {
    std::uint32_t seed = 0;
    int w = 1, h = 1;
    Base base = Base::Rgb;
    Depth depth = Depth::U8;
    bool opaqueBottom = true;
    int psdCompression = 0;
    int tiffCompression = 0;
    bool pngInterlace = false;
    int bmpFormat = 3;
    bool bmpRle = false;
    std::vector<Item> items; // made in this order; items[0] is the bottom layer
    QString stem;

    QString file(const QString& suffix) const { return stem + suffix; }
    // Layers and masks side by side in a few dumps (GIMP starts its raw
    // exporter once per file), where that copies the samples exactly.
    bool laidOut() const { return depth != Depth::F32; }
    int depthOf(int i) const
    {
        int n = 0;
        for (int p = items[std::size_t(i)].parent; p >= 0; p = items[std::size_t(p)].parent)
            ++n;
        return n;
    }
    bool shown(int i) const
    {
        for (int p = i; p >= 0; p = items[std::size_t(p)].parent)
            if (!items[std::size_t(p)].visible)
                return false;
        return true;
    }
    // Every shown layer in a mode whose arithmetic GIMP shares with ours.
    bool compositeComparable() const
    {
        if (base == Base::Indexed) // flattened by GIMP's export
            return false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (!shown(int(i)))
                continue;
            // GIMP fades a translucent pass-through group its own way; ours
            // goes halfway between the backdrop and the children on it.
            if (it.group && it.passThrough && it.opacity < 255)
                return false;
            if (it.group)
                continue;
            if (!kModes[it.mode].same || (it.mode != 0 && !opaqueBottom))
                return false;
        }
        return true;
    }
    // GIMP's flattening applies a legacy group's disabled mask; its own
    // projection (the PSD's merged image) does not, nor do we.
    bool flatAppliesDisabledMask() const
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].group && !items[i].passThrough && items[i].mask == 2 && shown(int(i)))
                return true;
        return false;
    }
};

// A rectangle inside both the canvas and a w x h layer at the origin (a
// selection outside the canvas would be empty, and an empty selection
// means the whole drawable to GIMP).
Rect insideRect(std::mt19937& r, int cw, int ch, int w, int h)
{
    const int iw = std::min(cw, w), ih = std::min(ch, h);
    Rect out;
    if (iw < 1 || ih < 1)
        return out;
    out.w = 1 + int(r() % unsigned(iw));
    out.h = 1 + int(r() % unsigned(ih));
    out.x = int(r() % unsigned(iw - out.w + 1));
    out.y = int(r() % unsigned(ih - out.h + 1));
    return out;
}

GimpDoc randomDoc(std::uint32_t seed, const QString& dir)
{
    std::mt19937 r(seed);
    // Drawn apart, so that what came later leaves the documents before it.
    std::mt19937 later(seed * 7919u + 1u);
    const auto uni = [&](int lo, int hi) { return lo + int(r() % unsigned(hi - lo + 1)); };
    GimpDoc d;
    d.seed = seed;
    d.stem = QDir(dir).filePath(QStringLiteral("s%1").arg(seed));
    // ORVIK_GIMP_SCALE (hunting) makes canvases larger, past tile edges.
    const int scale = std::max(1, qEnvironmentVariableIntValue("ORVIK_GIMP_SCALE"));
    d.w = uni(6, 40) * scale;
    d.h = uni(5, 32) * scale;
    const int b = uni(0, 9);
    d.base = b < 6 ? Base::Rgb : b < 8 ? Base::Grey : Base::Indexed;
    const int p = uni(0, 9);
    d.depth = d.base == Base::Indexed || p < 5 ? Depth::U8 : p < 8 ? Depth::U16 : Depth::F32;
    d.opaqueBottom = uni(0, 3) != 0;
    d.psdCompression = uni(0, 1);
    d.tiffCompression = uni(0, 3);
    d.pngInterlace = uni(0, 1);
    d.bmpRle = uni(0, 1);
    const auto colours = [&](Item& it) {
        for (int& c : it.colours)
            c = uni(0, 255);
    };
    Item bottom;
    bottom.name = QStringLiteral("bottom");
    bottom.w = d.w;
    bottom.h = d.h;
    bottom.alpha = !d.opaqueBottom;
    colours(bottom);
    bottom.gradient = Rect{uni(0, d.w - 1), uni(0, d.h - 1), uni(0, d.w - 1), uni(0, d.h - 1)};
    if (bottom.alpha) {
        bottom.hole = insideRect(r, d.w, d.h, d.w, d.h);
        bottom.featherHole = uni(0, 1);
    }
    d.items.push_back(bottom);
    const int n = uni(2, 8);
    for (int i = 1; i <= n; ++i) {
        Item it;
        // GIMP converts only images without groups to indexed.
        it.group = uni(0, 4) == 0 && d.base != Base::Indexed;
        std::vector<int> parents = {-1};
        for (std::size_t k = 0; k < d.items.size(); ++k)
            if (d.items[k].group && d.depthOf(int(k)) < 2)
                parents.push_back(int(k));
        it.parent = parents[r() % parents.size()];
        it.name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[r() % std::size(kNames)])).arg(i);
        it.visible = uni(0, 6) != 0;
        it.opacity = uni(0, 2) == 0 ? 255 : uni(0, 255);
        if (it.group) {
            it.collapsed = uni(0, 1);
            it.passThrough = uni(0, 3) == 0;
            it.mask = int(later() % 4) / 2 ? int(later() % 2) + 1 : 0;
            if (it.mask)
                it.maskRect = insideRect(later, d.w, d.h, d.w, d.h);
            d.items.push_back(it);
            continue;
        }
        it.w = uni(1, d.w + 8);
        it.h = uni(1, d.h + 8);
        it.x = uni(-it.w / 2 - 3, d.w - it.w / 2 + 3);
        it.y = uni(-it.h / 2 - 3, d.h - it.h / 2 + 3);
        it.alpha = uni(0, 4) != 0;
        it.mode = it.parent < 0 && uni(0, 1) ? uni(0, int(std::size(kModes)) - 1) : 0;
        colours(it);
        it.gradient = Rect{uni(0, it.w - 1), uni(0, it.h - 1), uni(0, it.w - 1), uni(0, it.h - 1)};
        if (it.alpha && uni(0, 1)) {
            it.hole = insideRect(r, d.w, d.h, it.w, it.h);
            it.featherHole = uni(0, 1);
        }
        const int m = uni(0, 5);
        it.mask = m < 2 ? 0 : m < 4 ? 1 : m == 4 ? 2 : (it.alpha ? 3 : 1);
        if (it.mask && uni(0, 1))
            it.maskRect = insideRect(r, d.w, d.h, it.w, it.h);
        d.items.push_back(it);
    }
    return d;
}

QString quoted(const QString& s)
{
    QString out = s;
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

// The script that makes one document, dumps it and exports it.
QString scriptOf(const GimpDoc& d)
{
    const char* base = d.base == Base::Grey ? "GRAY" : "RGB";
    const char* precision = d.depth == Depth::U8    ? "PRECISION-U8-GAMMA"
                            : d.depth == Depth::U16 ? "PRECISION-U16-GAMMA"
                                                    : "PRECISION-FLOAT-GAMMA";
    QString s = QStringLiteral("(let* ((img (car (gimp-image-new-with-precision %1 %2 %3 %4)))")
                    .arg(d.w)
                    .arg(d.h)
                    .arg(base)
                    .arg(precision);
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        if (it.group)
            s += QStringLiteral("(l%1 (car (gimp-layer-group-new img)))").arg(i);
        else
            s += QStringLiteral(
                     "(l%1 (car (gimp-layer-new img %2 %3 %4%5-IMAGE %6 100 LAYER-MODE-NORMAL-LEGACY)))")
                     .arg(i)
                     .arg(it.w)
                     .arg(it.h)
                     .arg(base)
                     .arg(it.alpha ? "A" : "")
                     .arg(quoted(it.name));
    }
    s += ")";
    const auto select = [&](const Rect& rc, bool feather) {
        return QStringLiteral("(gimp-context-set-feather %1)(gimp-context-set-feather-radius 3 3)"
                              "(gimp-image-select-rectangle img CHANNEL-OP-REPLACE %2 %3 %4 %5)")
            .arg(feather ? "TRUE" : "FALSE")
            .arg(rc.x)
            .arg(rc.y)
            .arg(rc.w)
            .arg(rc.h);
    };
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        const QString parent = it.parent < 0 ? QStringLiteral("0") : QStringLiteral("l%1").arg(it.parent);
        if (it.group) {
            s += QStringLiteral("(gimp-item-set-name l%1 %2)(gimp-image-insert-layer img l%1 %3 0)"
                                "(gimp-layer-set-mode l%1 LAYER-MODE-%4)(gimp-item-set-expanded l%1 %5)")
                     .arg(i)
                     .arg(quoted(it.name))
                     .arg(parent)
                     .arg(it.passThrough ? "PASS-THROUGH" : "NORMAL-LEGACY")
                     .arg(it.collapsed ? "FALSE" : "TRUE");
            continue;
        }
        s += QStringLiteral(
                 "(gimp-image-insert-layer img l%1 %2 0)"
                 "(gimp-context-set-foreground '(%3 %4 %5))(gimp-context-set-background '(%6 %7 %8))"
                 "(gimp-drawable-edit-gradient-fill l%1 GRADIENT-LINEAR 0 FALSE 1 0 FALSE %9 %10 %11 %12)")
                 .arg(i)
                 .arg(parent)
                 .arg(it.colours[0])
                 .arg(it.colours[1])
                 .arg(it.colours[2])
                 .arg(it.colours[3])
                 .arg(it.colours[4])
                 .arg(it.colours[5])
                 .arg(it.gradient.x)
                 .arg(it.gradient.y)
                 .arg(it.gradient.w)
                 .arg(it.gradient.h);
        if (it.hole.w > 0)
            s += select(it.hole, it.featherHole) +
                 QStringLiteral("(gimp-drawable-edit-clear l%1)(gimp-selection-none img)").arg(i);
        if (it.mask) {
            s += QStringLiteral("(gimp-layer-add-mask l%1 (car (gimp-layer-create-mask l%1 ADD-MASK-WHITE)))")
                     .arg(i);
            if (it.maskRect.w > 0)
                s +=
                    select(it.maskRect, it.colours[0] % 2) +
                    QStringLiteral("(gimp-context-set-foreground '(0 0 0))"
                                   "(gimp-drawable-edit-fill (car (gimp-layer-get-mask l%1)) FILL-FOREGROUND)"
                                   "(gimp-selection-none img)")
                        .arg(i);
            else
                s += QStringLiteral(
                         "(gimp-context-set-foreground '(%2 %2 %2))(gimp-context-set-background '(%3 %3 %3))"
                         "(gimp-drawable-edit-gradient-fill (car (gimp-layer-get-mask l%1)) "
                         "GRADIENT-LINEAR 0 FALSE 1 0 FALSE 0 0 %4 %5)")
                         .arg(i)
                         .arg(it.colours[1])
                         .arg(it.colours[4])
                         .arg(it.w)
                         .arg(it.h);
            if (it.mask == 2)
                s += QStringLiteral("(gimp-layer-set-apply-mask l%1 FALSE)").arg(i);
            if (it.mask == 3)
                s += QStringLiteral("(gimp-layer-remove-mask l%1 MASK-APPLY)").arg(i);
        }
    }
    s += "(gimp-context-set-feather FALSE)";
    // Offsets, opacity, modes and visibility last, so that the painting
    // above stays in layer coordinates and visible.
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        if (!it.group)
            s += QStringLiteral("(gimp-layer-set-offsets l%1 %2 %3)(gimp-layer-set-mode l%1 LAYER-MODE-%4)")
                     .arg(i)
                     .arg(it.x)
                     .arg(it.y)
                     .arg(kModes[it.mode].gimp);
        s += QStringLiteral("(gimp-layer-set-opacity l%1 %2)(gimp-item-set-visible l%1 %3)")
                 .arg(i)
                 .arg(it.opacity * 100.0 / 255.0, 0, 'f', 10)
                 .arg(it.visible ? "TRUE" : "FALSE");
    }
    // A group's mask once its children are in place (it covers them).
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        if (!it.group || !it.mask)
            continue;
        s += QStringLiteral("(gimp-layer-add-mask l%1 (car (gimp-layer-create-mask l%1 ADD-MASK-WHITE)))")
                 .arg(i);
        if (it.maskRect.w > 0)
            s += select(it.maskRect, false) +
                 QStringLiteral("(gimp-context-set-foreground '(0 0 0))"
                                "(gimp-drawable-edit-fill (car (gimp-layer-get-mask l%1)) FILL-FOREGROUND)"
                                "(gimp-selection-none img)")
                     .arg(i);
        if (it.mask == 2)
            s += QStringLiteral("(gimp-layer-set-apply-mask l%1 FALSE)").arg(i);
    }
    if (d.base == Base::Indexed)
        s += "(gimp-image-convert-indexed img CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 24 FALSE FALSE "
             "\"\")";
    // The layers' and masks' dumps hold them side by side in item order.
    QString layers, masks;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        if (it.group && it.mask)
            s += QStringLiteral("(orvik-where img l%1 %2)")
                     .arg(i)
                     .arg(quoted(d.file(QStringLiteral(".m%1.txt").arg(i))));
        if (!it.group) {
            layers += QStringLiteral(" l%1").arg(i);
            if (!d.laidOut())
                s += QStringLiteral("(orvik-dump-one img l%1 %2)")
                         .arg(i)
                         .arg(quoted(d.file(QStringLiteral(".l%1.raw").arg(i))));
        }
        if (it.mask == 1 || it.mask == 2) {
            masks += QStringLiteral(" l%1").arg(i);
            if (!d.laidOut())
                s += QStringLiteral("(orvik-dump-mask-one img l%1 %2)")
                         .arg(i)
                         .arg(quoted(d.file(QStringLiteral(".m%1.raw").arg(i))));
        }
    }
    if (d.laidOut())
        s += QStringLiteral("(orvik-dump img (list%1) %2)").arg(layers).arg(quoted(d.file(".layers.raw")));
    if (d.laidOut() && !masks.isEmpty())
        s += QStringLiteral("(orvik-dump-mask img (list%1) %2)").arg(masks).arg(quoted(d.file(".masks.raw")));
    const QString psd = quoted(d.file(".psd"));
    s +=
        QStringLiteral("(file-psd-save RUN-NONINTERACTIVE img l0 %1 %1 %2 0)").arg(psd).arg(d.psdCompression);
    // GIMP's own flattening: the visible layers merged, the rest dropped.
    s += QStringLiteral("(let* ((f (car (gimp-image-duplicate img)))"
                        " (m (car (gimp-image-merge-visible-layers f CLIP-TO-IMAGE))))"
                        "(gimp-layer-resize-to-image-size m)"
                        "(for-each (lambda (k) (if (not (= k m)) (gimp-image-remove-layer f k)))"
                        " (vector->list (cadr (gimp-image-get-layers f))))"
                        "(file-raw-save RUN-NONINTERACTIVE f m %1 %1)"
                        "(file-tiff-save RUN-NONINTERACTIVE f m %2 %2 %3)"
                        "(file-png-save2 RUN-NONINTERACTIVE f m %4 %4 %5 9 0 0 0 0 0 0 1)")
             .arg(quoted(d.file(".flat.raw")))
             .arg(quoted(d.file(".tif")))
             .arg(d.tiffCompression)
             .arg(quoted(d.file(".png")))
             .arg(d.pngInterlace ? 1 : 0);
    if (d.depth == Depth::U8) {
        s += QStringLiteral("(file-bmp-save2 RUN-NONINTERACTIVE f m %1 %1 %2 0 %3)")
                 .arg(quoted(d.file(".bmp")))
                 .arg(d.bmpRle ? 1 : 0)
                 .arg(d.opaqueBottom ? 3 : 4);
        if (d.base == Base::Rgb)
            s += QStringLiteral("(file-webp-save RUN-NONINTERACTIVE f m %1 %1 0 1 100 100 0 0 0 0 0 0 0 0 0)")
                     .arg(quoted(d.file(".webp")));
    }
    s += "(gimp-image-delete f))(gimp-image-delete img))";
    return s;
}

// Drawables' own pixels as GIMP holds them, exported raw: side by side at
// the top of one image of their type (orvik-dump, orvik-dump-mask), each
// pasted in normal mode in the image's own space over a clear strip, which
// copies its samples as they are except the colour of clear pixels: below,
// a second strip of the layers made opaque first (their alpha moved into a
// mask) holds that. Float samples move by an ulp through those composites:
// there each drawable is copied alone into an image of its size (its mask
// dropped, shown, normal, opaque) and exported (orvik-dump-one).
// A mask holds linear values: pasted into a linear grey image (precision
// code less 50) they stay as they are.
const char* const kDumpFunctions =
    "(define (orvik-strip srcs)"
    " (let ((w 0) (h 0))"
    "  (for-each (lambda (s) (set! w (+ w (car (gimp-drawable-width s))))"
    "   (set! h (max h (car (gimp-drawable-height s))))) srcs)"
    "  (list w h)))"
    "(define (orvik-paste c src x y space)"
    " (gimp-edit-copy src)"
    " (let ((f (car (gimp-edit-paste c FALSE))))"
    "  (gimp-layer-set-offsets f x y)"
    "  (gimp-layer-set-mode f LAYER-MODE-NORMAL)"
    "  (gimp-layer-set-blend-space f space)"
    "  (gimp-layer-set-composite-space f space)"
    "  (gimp-floating-sel-anchor f)))"
    "(define (orvik-dump img srcs path)"
    " (let* ((size (orvik-strip srcs)) (base (car (gimp-image-base-type img))) (x 0)"
    "  (d (car (gimp-image-new-with-precision (car size) (* 2 (cadr size)) base"
    "   (car (gimp-image-get-precision img)))))"
    "  (c (car (gimp-layer-new d (car size) (* 2 (cadr size)) (+ (* 2 base) 1) \"l\" 100"
    "   LAYER-MODE-NORMAL-LEGACY))))"
    " (if (= base INDEXED)"
    "  (let ((map (gimp-image-get-colormap img))) (gimp-image-set-colormap d (car map) (cadr map))))"
    " (gimp-image-insert-layer d c 0 -1)"
    " (for-each (lambda (src) (let ((k (car (gimp-layer-new-from-drawable src d))))"
    "  (gimp-image-insert-layer d k 0 -1)"
    "  (if (not (= -1 (car (gimp-layer-get-mask k)))) (gimp-layer-remove-mask k MASK-DISCARD))"
    "  (orvik-paste c k x 0 LAYER-COLOR-SPACE-RGB-PERCEPTUAL)"
    "  (gimp-layer-create-mask k ADD-MASK-ALPHA-TRANSFER)"
    "  (orvik-paste c k x (cadr size) LAYER-COLOR-SPACE-RGB-PERCEPTUAL)"
    "  (gimp-image-remove-layer d k)"
    "  (set! x (+ x (car (gimp-drawable-width src)))))) srcs)"
    " (file-raw-save RUN-NONINTERACTIVE d c path path)"
    " (gimp-image-delete d)))"
    "(define (orvik-dump-mask img srcs path)"
    " (let* ((masks (map (lambda (s) (car (gimp-layer-get-mask s))) srcs)) (size (orvik-strip masks)) (x 0)"
    "  (d (car (gimp-image-new-with-precision (car size) (cadr size) GRAY"
    "   (- (car (gimp-image-get-precision img)) 50))))"
    "  (c (car (gimp-layer-new d (car size) (cadr size) GRAY-IMAGE \"m\" 100 LAYER-MODE-NORMAL-LEGACY))))"
    " (gimp-image-insert-layer d c 0 -1)"
    " (for-each (lambda (m) (orvik-paste c m x 0 LAYER-COLOR-SPACE-RGB-LINEAR)"
    "  (set! x (+ x (car (gimp-drawable-width m))))) masks)"
    " (file-raw-save RUN-NONINTERACTIVE d c path path)"
    " (gimp-image-delete d)))"
    "(define (orvik-dump-one img src path)"
    " (let* ((d (car (gimp-image-new-with-precision (car (gimp-drawable-width src))"
    "  (car (gimp-drawable-height src)) (car (gimp-image-base-type img)) (car (gimp-image-get-precision "
    "img)))))"
    "  (c (car (gimp-layer-new-from-drawable src d))))"
    " (if (= (car (gimp-image-base-type img)) INDEXED)"
    "  (let ((map (gimp-image-get-colormap img))) (gimp-image-set-colormap d (car map) (cadr map))))"
    " (gimp-image-insert-layer d c 0 -1)"
    " (gimp-layer-set-offsets c 0 0)"
    " (if (not (= -1 (car (gimp-layer-get-mask c)))) (gimp-layer-remove-mask c MASK-DISCARD))"
    " (gimp-item-set-visible c TRUE) (gimp-layer-set-opacity c 100) (gimp-layer-set-mode c "
    "LAYER-MODE-NORMAL-LEGACY)"
    " (file-raw-save RUN-NONINTERACTIVE d c path path)"
    " (gimp-image-delete d)))"
    "(define (orvik-dump-mask-one img src path)"
    " (let* ((mask (car (gimp-layer-get-mask src)))"
    "  (d (car (gimp-image-new-with-precision (car (gimp-drawable-width mask))"
    "  (car (gimp-drawable-height mask)) GRAY (- (car (gimp-image-get-precision img)) 50))))"
    "  (c (car (gimp-layer-new d (car (gimp-drawable-width mask)) (car (gimp-drawable-height mask))"
    "  GRAY-IMAGE \"m\" 100 LAYER-MODE-NORMAL-LEGACY))))"
    " (gimp-image-insert-layer d c 0 -1)"
    " (gimp-edit-copy mask)"
    " (gimp-floating-sel-anchor (car (gimp-edit-paste c FALSE)))"
    " (file-raw-save RUN-NONINTERACTIVE d c path path)"
    " (gimp-image-delete d)))"
    "(define (orvik-where img src path)"
    " (let ((mask (car (gimp-layer-get-mask src))) (port (open-output-file path)))"
    " (for-each (lambda (v) (display v port) (display \" \" port))"
    "  (list (car (gimp-drawable-offsets mask)) (cadr (gimp-drawable-offsets mask))"
    "   (car (gimp-drawable-width mask)) (car (gimp-drawable-height mask))))"
    " (close-output-port port)))";

// Samples of a dump or a plane on 0..1, interleaved in the given channel
// count.
struct Pixels {
    int w = 0, h = 0, channels = 0;
    std::vector<double> v;
    double at(int x, int y, int c) const { return v[std::size_t((y * w + x) * channels + c)]; }
};

int bytesOf(Depth depth)
{
    return depth == Depth::U8 ? 1 : depth == Depth::U16 ? 2 : 4;
}

Pixels pixelsOf(const QByteArray& b, Depth depth, int w, int h, const std::string& what)
{
    Pixels p;
    const int n = bytesOf(depth);
    const int channels = w * h ? b.size() / (w * h * n) : 0;
    // A dump that does not fit is reported here and compares as no picture
    // ("sizes differ") rather than being read past its end.
    if ((w * h && channels == 0) || b.size() != w * h * n * channels) {
        ADD_FAILURE() << what << ": " << b.size() << " bytes for " << w << "x" << h;
        return p;
    }
    p.w = w;
    p.h = h;
    p.channels = channels;
    for (int i = 0; i + n <= b.size(); i += n) {
        if (depth == Depth::U8) {
            p.v.push_back(std::uint8_t(b[i]) / 255.0);
        } else if (depth == Depth::U16) {
            std::uint16_t s;
            std::memcpy(&s, b.constData() + i, 2);
            p.v.push_back(s / 65535.0);
        } else {
            // Float modes may leave the range; our readers clamp to it.
            float s;
            std::memcpy(&s, b.constData() + i, 4);
            p.v.push_back(std::clamp(double(s), 0.0, 1.0));
        }
    }
    return p;
}

Pixels readDump(const QString& path, Depth depth, int w, int h)
{
    QByteArray bytes;
    if (!OrvikTest::readFileBytes(path, bytes)) {
        ADD_FAILURE() << "no dump " << path.toStdString();
        return Pixels();
    }
    return pixelsOf(bytes, depth, w, h, path.toStdString());
}

// Where a mask stands, as GIMP has it: x, y, w, h.
std::array<int, 4> maskPlace(const GimpDoc& d, int index)
{
    const Item& it = d.items[std::size_t(index)];
    if (!it.group)
        return {it.x, it.y, it.w, it.h};
    std::array<int, 4> out = {0, 0, 0, 0};
    const QStringList where =
        QString::fromLatin1(OrvikTest::fileBytes(d.file(QStringLiteral(".m%1.txt").arg(index))))
            .split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(where.size(), 4) << "mask place of " << index;
    for (int k = 0; k < 4 && k < where.size(); ++k)
        out[std::size_t(k)] = where[k].toInt();
    return out;
}

// One drawable's samples cut from a dump of several side by side (in item
// order, those that `in` takes) in `strips` strips one below the other, at
// the top of strip `strip`, as a dump of its own would hold them:
// `channels` of the dump's first ones.
QByteArray cutOut(const GimpDoc& d, const QString& path, const std::function<bool(int)>& in,
                  const std::function<std::array<int, 2>(int)>& sizeOf, int index, int channels, int strips = 1,
                  int strip = 0)
{
    int width = 0, height = 0, x = 0;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        if (!in(int(i)))
            continue;
        const std::array<int, 2> size = sizeOf(int(i));
        if (int(i) < index)
            x += size[0];
        width += size[0];
        height = std::max(height, size[1]);
    }
    const int top = height * strip;
    height *= strips;
    const std::array<int, 2> size = sizeOf(index);
    const QByteArray all = OrvikTest::fileBytes(path);
    const int n = bytesOf(d.depth);
    const int pixel = width * height ? all.size() / (width * height) : 0;
    if (all.isEmpty() || all.size() != pixel * width * height || pixel < channels * n) {
        ADD_FAILURE() << "dump " << path.toStdString() << " of " << all.size() << " bytes, not " << width << "x"
                      << height << " of at least " << channels << " channels";
        return QByteArray();
    }
    QByteArray out;
    out.reserve(size[0] * size[1] * channels * n);
    for (int y = 0; y < size[1]; ++y)
        for (int c = 0; c < size[0]; ++c)
            out.append(all.constData() + std::size_t(((top + y) * width + x + c) * pixel), channels * n);
    return out;
}

// A layer's dump: its colour and, where it has one, its alpha (the colour
// from the strip made opaque, which keeps it under clear pixels too).
Pixels layerDump(const GimpDoc& d, int index)
{
    const Item& it = d.items[std::size_t(index)];
    if (!d.laidOut())
        return readDump(d.file(QStringLiteral(".l%1.raw").arg(index)), d.depth, it.w, it.h);
    const int colour = d.base == Base::Rgb ? 3 : 1;
    const auto in = [&](int i) { return !d.items[std::size_t(i)].group; };
    const auto sizeOf = [&](int i) {
        return std::array<int, 2>{d.items[std::size_t(i)].w, d.items[std::size_t(i)].h};
    };
    QByteArray b = cutOut(d, d.file(".layers.raw"), in, sizeOf, index, colour + (it.alpha ? 1 : 0), 2, 0);
    if (it.alpha) {
        const QByteArray colours = cutOut(d, d.file(".layers.raw"), in, sizeOf, index, colour, 2, 1);
        const int n = bytesOf(d.depth);
        if (!b.isEmpty() && colours.size() * (colour + 1) == b.size() * colour)
            for (int i = 0; i < it.w * it.h; ++i)
                std::memcpy(b.data() + i * (colour + 1) * n, colours.constData() + i * colour * n,
                            std::size_t(colour * n));
    }
    return pixelsOf(b, d.depth, it.w, it.h, "layer " + std::to_string(index));
}

// A layer's or a group's mask dump, one grey channel.
Pixels maskDump(const GimpDoc& d, int index)
{
    const auto sizeOf = [&](int i) {
        const std::array<int, 4> place = maskPlace(d, i);
        return std::array<int, 2>{place[2], place[3]};
    };
    if (!d.laidOut()) {
        const std::array<int, 2> size = sizeOf(index);
        return readDump(d.file(QStringLiteral(".m%1.raw").arg(index)), d.depth, size[0], size[1]);
    }
    const QByteArray b = cutOut(
        d, d.file(".masks.raw"),
        [&](int i) { return d.items[std::size_t(i)].mask == 1 || d.items[std::size_t(i)].mask == 2; }, sizeOf,
        index, 1);
    const std::array<int, 2> size = sizeOf(index);
    return pixelsOf(b, d.depth, size[0], size[1], "mask " + std::to_string(index));
}

// A dump as red, green, blue and alpha: grey spread, indices through the
// palette GIMP wrote beside it.
Pixels rgbaOfDump(const Pixels& p, Base base, const QString& path)
{
    Pixels out;
    out.w = p.w;
    out.h = p.h;
    out.channels = 4;
    QByteArray palette;
    if (base == Base::Indexed) {
        QFile f(path + ".pal");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        palette = f.readAll();
    }
    const bool alpha = p.channels == (base == Base::Rgb ? 4 : 2);
    for (int i = 0; i < p.w * p.h; ++i) {
        const double* s = &p.v[std::size_t(i * p.channels)];
        if (base == Base::Indexed) {
            const int index = int(std::lround(s[0] * 255.0));
            for (int c = 0; c < 3; ++c)
                out.v.push_back(index * 3 + c < palette.size() ? std::uint8_t(palette[index * 3 + c]) / 255.0
                                                               : -1.0);
        } else if (base == Base::Grey) {
            out.v.insert(out.v.end(), {s[0], s[0], s[0]});
        } else {
            out.v.insert(out.v.end(), {s[0], s[1], s[2]});
        }
        out.v.push_back(alpha ? s[p.channels - 1] : 1.0);
    }
    return out;
}

double sampleOf(const Orvik::DataStorage::DataChannel& ch, const std::vector<std::uint8_t>& b, std::size_t i)
{
    if (ch.type() == Orvik::DataStorage::kTypeUInt8)
        return b[i] / 255.0;
    if (ch.type() == Orvik::DataStorage::kTypeUInt16) {
        std::uint16_t s;
        std::memcpy(&s, &b[i * 2], 2);
        return s / 65535.0;
    }
    float s;
    std::memcpy(&s, &b[i * 4], 4);
    return double(s);
}

// One of our planes as red, green, blue and alpha.
Pixels rgbaOfPlane(const PixelPlane& plane)
{
    Pixels out;
    out.w = plane.width();
    out.h = plane.height();
    out.channels = 4;
    const bool rgb = plane.hasChannel(2);
    const std::vector<int> ids = rgb ? std::vector<int>{2, 3, 4} : std::vector<int>{1, 1, 1};
    std::vector<std::vector<double>> planes;
    for (int id : {ids[0], ids[1], ids[2], 13}) {
        std::vector<double> v(std::size_t(out.w * out.h), 1.0);
        if (const DataChannel* ch = plane.getChannel(id)) {
            const std::vector<std::uint8_t> b = samples(plane, id);
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = sampleOf(*ch, b, i);
        } else if (id != 13) {
            ADD_FAILURE() << "no channel " << id;
        }
        planes.push_back(v);
    }
    for (int i = 0; i < out.w * out.h; ++i)
        for (int c = 0; c < 4; ++c)
            out.v.push_back(planes[std::size_t(c)][std::size_t(i)]);
    return out;
}

// The largest difference, alpha and colour premultiplied by it (colour of
// clear pixels is free, and an associated file keeps no more of it).
double worstRgba(const Pixels& ours, const Pixels& theirs, std::string* where = nullptr)
{
    if (ours.w != theirs.w || ours.h != theirs.h) {
        if (where)
            *where = "sizes differ";
        return 1e9;
    }
    double worst = 0;
    for (int y = 0; y < ours.h; ++y)
        for (int x = 0; x < ours.w; ++x) {
            const double ao = ours.at(x, y, 3), at = theirs.at(x, y, 3);
            if (at < 0) // left out
                continue;
            double d = std::abs(ao - at);
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(ours.at(x, y, c) * ao - theirs.at(x, y, c) * at));
            if (d > worst) {
                worst = d;
                if (where)
                    *where = QStringLiteral("(%1, %2): ours %3 %4 %5 %6, theirs %7 %8 %9 %10")
                                 .arg(x)
                                 .arg(y)
                                 .arg(ours.at(x, y, 0))
                                 .arg(ours.at(x, y, 1))
                                 .arg(ours.at(x, y, 2))
                                 .arg(ao)
                                 .arg(theirs.at(x, y, 0))
                                 .arg(theirs.at(x, y, 1))
                                 .arg(theirs.at(x, y, 2))
                                 .arg(at)
                                 .toStdString();
            }
        }
    return worst;
}

template <class Format> bool loadFlat(const QString& path, PixelPlane& plane, QString& error)
{
    Format format;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = "missing";
        return false;
    }
    ProfileRef profile;
    const bool ok = format.LoadPlane(&f, &plane, &profile, nullptr, nullptr, nullptr);
    error = format.m_LastError;
    return ok;
}

// One step of the file's depth, on 0..1.
double stepOf(Depth depth)
{
    return depth == Depth::U8 ? 1.0 / 255.0 : 1.0 / 65535.0;
}

// A layer's mask: whether it is there and on, where it stands (x, y,
// w, h as GIMP has it) and its samples (ours keep 8 bits).
void compareMask(const GimpDoc& d, const Layer& l, int index, int x, int y, int w, int h)
{
    const Item& it = d.items[std::size_t(index)];
    ASSERT_EQ(bool(l.GetMask()), it.mask == 1 || it.mask == 2);
    if (!l.GetMask())
        return;
    EXPECT_EQ(bool(l.GetBlendChannels().bits() & (1u << 14)), it.mask == 1);
    const DataChannel& ch = *l.GetMask();
    EXPECT_EQ(int(l.GetMaskOffset().x), x);
    EXPECT_EQ(int(l.GetMaskOffset().y), y);
    ASSERT_EQ(ch.width(), w);
    ASSERT_EQ(ch.height(), h);
    const Pixels mask = maskDump(d, index);
    ASSERT_EQ(mask.channels, 1);
    std::vector<std::uint8_t> m(std::size_t(ch.width() * ch.height()));
    Orvik::DataStorage::getData(ch, ch.rect(), m.data(), 0);
    double worst = 0;
    for (std::size_t i = 0; i < m.size(); ++i)
        worst = std::max(worst, std::abs(m[i] / 255.0 - mask.v[i]));
    EXPECT_LE(worst, 0.51 / 255.0);
}

void compareTree(const GimpDoc& d, const LayerGroup& group, int parent)
{
    std::vector<int> want;
    for (std::size_t i = 0; i < d.items.size(); ++i)
        if (d.items[i].parent == parent)
            want.push_back(int(i));
    const auto& kids = group.Children();
    ASSERT_EQ(kids.size(), want.size()) << "children of " << parent;
    for (std::size_t k = 0; k < want.size(); ++k) {
        const Item& it = d.items[std::size_t(want[k])];
        const Layer& l = *kids[kids.size() - 1 - k];
        SCOPED_TRACE(it.name.toStdString());
        EXPECT_EQ(l.GetName(), it.name);
        ASSERT_EQ(l.IsGroup(), it.group);
        EXPECT_EQ(bool(l.GetFlags() & Layer::Visible), it.visible);
        EXPECT_NEAR(l.GetCombiner()->opacity * 255.0, it.opacity, 0.51);
        EXPECT_EQ(l.GetCombiner()->mode, it.passThrough ? 1 : kModes[it.mode].code);
        if (it.group) {
            EXPECT_EQ(bool(l.GetFlags() & Layer::Collapsed), it.collapsed);
            if (it.mask) {
                const std::array<int, 4> where = maskPlace(d, want[k]);
                compareMask(d, l, want[k], where[0], where[1], where[2], where[3]);
            } else {
                EXPECT_FALSE(l.GetMask());
            }
            compareTree(d, static_cast<const LayerGroup&>(l), want[k]);
            continue;
        }
        EXPECT_EQ(int(l.GetOffset().x), it.x);
        EXPECT_EQ(int(l.GetOffset().y), it.y);
        const PixelPlane& p = *l.GetPixels();
        const Pixels theirs = rgbaOfDump(layerDump(d, want[k]), d.base,
                                         d.file(d.laidOut() ? QStringLiteral(".layers.raw")
                                                            : QStringLiteral(".l%1.raw").arg(want[k])));
        std::string where;
        // GIMP's float to 16 bits is not rounded to nearest: a step.
        const double step = d.depth == Depth::U8    ? 0.51 / 255.0
                            : d.depth == Depth::U16 ? 0.51 / 65535.0
                                                    : 1.01 / 65535.0;
        EXPECT_LE(worstRgba(rgbaOfPlane(p), theirs, &where), step) << where;
        EXPECT_EQ(p.hasChannel(13), true);
        compareMask(d, l, want[k], it.x, it.y, it.w, it.h);
    }
}

std::string describe(const GimpDoc& d)
{
    QString s = QStringLiteral("seed %1: %2x%3 %4 %5%6 psd-rle %7 tiff %8 png-interlace %9 bmp-rle %10%11\n")
                    .arg(d.seed)
                    .arg(d.w)
                    .arg(d.h)
                    .arg(d.base == Base::Rgb    ? "rgb"
                         : d.base == Base::Grey ? "grey"
                                                : "indexed")
                    .arg(d.depth == Depth::U8    ? "8"
                         : d.depth == Depth::U16 ? "16"
                                                 : "float")
                    .arg(d.opaqueBottom ? "" : " transparent")
                    .arg(d.psdCompression)
                    .arg(d.tiffCompression)
                    .arg(d.pngInterlace)
                    .arg(d.bmpRle)
                    .arg(d.compositeComparable() ? " composite compared" : "");
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        s += QStringLiteral("  %1 %2 in %3: %4 %5,%6 %7x%8 alpha %9 op %10 %11%12 mask %13\n")
                 .arg(i)
                 .arg(it.group ? "group" : "layer")
                 .arg(it.parent)
                 .arg(it.name)
                 .arg(it.x)
                 .arg(it.y)
                 .arg(it.w)
                 .arg(it.h)
                 .arg(it.alpha)
                 .arg(it.opacity)
                 .arg(it.group ? (it.passThrough ? "pass" : "norm") : kModes[it.mode].gimp)
                 .arg(it.visible ? "" : " hidden")
                 .arg(it.mask);
    }
    return s.toStdString();
}

// Every file of one document against GIMP's dumps.
void checkDocument(const GimpDoc& d)
{
    if (qEnvironmentVariableIsSet("ORVIK_GIMP_LIST"))
        std::cout << describe(d);
    SCOPED_TRACE(describe(d));
    const QString flatPath = d.file(".flat.raw");
    const Pixels flat = rgbaOfDump(readDump(flatPath, d.depth, d.w, d.h), d.base, flatPath);
    ASSERT_EQ(int(flat.v.size()), d.w * d.h * 4);
    const double step = stepOf(d.depth);
    // The layered PSD (16 bits for a float image; indexed ones flattened).
    const QByteArray psd = OrvikTest::fileBytes(d.file(".psd"));
    ASSERT_FALSE(psd.isEmpty());
    const Depth psdDepth = d.depth == Depth::F32 ? Depth::U16 : d.depth;
    // The merged image GIMP stored. Translucent colour goes over white and
    // back (a step premultiplied); GIMP's stored projection differs from
    // its flattening by a step where group masks are, and of a translucent
    // image by up to 1.4 steps at low alpha (psd-tools reads the file as we
    // do). Once a group has a mask, the projection GIMP stores lags its
    // flattening, psd-tools again reading the file as we do. An indexed
    // file has no transparency: GIMP drops it.
    const bool groupMask =
        std::any_of(d.items.begin(), d.items.end(), [](const Item& it) { return it.group && it.mask; });
    if ((d.base != Base::Indexed || d.opaqueBottom) && !groupMask) {
        SCOPED_TRACE("psd merged image");
        const Loaded l = loadPlane(psd, false);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        std::string where;
        const double tolerance = d.opaqueBottom ? stepOf(psdDepth) * 1.01 : 1.5 / 255.0;
        EXPECT_LE(worstRgba(rgbaOfPlane(l.plane), flat, &where), tolerance) << where;
    }
    Doc ours;
    loadDoc(psd, ours);
    ASSERT_TRUE(ours.ok) << ours.error.toStdString();
    if (d.base != Base::Indexed) {
        SCOPED_TRACE("psd layers");
        EXPECT_EQ(ours.doc()->GetElementType(), psdDepth == Depth::U8 ? -1 : -2);
        compareTree(d, *ours.doc()->RootGroup(), -1);
        if (d.compositeComparable()) {
            // GIMP's arithmetic rounds once per layer at 8 bits; ours too,
            // each its own way, and our masks keep 8 bits.
            // Where GIMP's flattening is off, against its projection.
            Pixels reference = flat;
            if (d.flatAppliesDisabledMask()) {
                const Loaded merged = loadPlane(psd, false);
                ASSERT_TRUE(merged.ok) << merged.error.toStdString();
                reference = rgbaOfPlane(merged.plane);
            }
            std::string where;
            const double worst =
                worstRgba(rgbaOfPlane(Orvik::TestSupport::renderAsWorkspace(ours.doc())), reference, &where);
            EXPECT_LE(worst, 2.01 / 255.0) << where;
        }
    }
    // The flat files.
    struct Flat {
        const char* suffix;
        bool (*load)(const QString&, PixelPlane&, QString&);
        Depth depth;
        bool made;
        // What of GIMP's alpha the file keeps.
        std::function<Pixels(const Pixels&)> alpha;
    };
    const Depth pngDepth = d.depth == Depth::U8 ? Depth::U8 : Depth::U16;
    const bool narrow = d.depth == Depth::U8;
    // A palette BMP keeps no alpha (GIMP writes the colours as they are,
    // clear pixels black, left out here); a palette PNG keeps alpha of 0 or
    // 255 only, GIMP's threshold is its own: pixels between are left out.
    const auto opaque = [](const Pixels& p) {
        Pixels out = p;
        for (std::size_t i = 3; i < out.v.size(); i += 4)
            out.v[i] = out.v[i] > 0 ? 1.0 : -1.0;
        return out;
    };
    const auto twoLevels = [](const Pixels& p) {
        Pixels out = p;
        for (std::size_t i = 3; i < out.v.size(); i += 4)
            if (out.v[i] > 0 && out.v[i] < 1)
                out.v[i] = -1.0;
        return out;
    };
    const bool palette = d.base != Base::Rgb;
    const Flat flats[] = {
        {".tif", &loadFlat<FileFormatTiff>, d.depth, true, {}},
        {".png", &loadFlat<FileFormatPNG>, pngDepth, true,
         d.base == Base::Indexed ? std::function<Pixels(const Pixels&)>(twoLevels) : nullptr},
        {".bmp", &loadFlat<FileFormatBMP>, Depth::U8, narrow,
         palette ? std::function<Pixels(const Pixels&)>(opaque) : nullptr},
        {".webp", &loadFlat<FileFormatWebp>, Depth::U8, narrow && d.base == Base::Rgb, {}}};
    for (const Flat& f : flats) {
        const QString path = d.file(QString::fromLatin1(f.suffix));
        SCOPED_TRACE(f.suffix);
        if (!f.made)
            continue;
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(f.load(path, plane, error)) << error.toStdString();
        std::string where;
        const double tolerance = f.depth == Depth::F32 ? 1e-6 : stepOf(f.depth) * 0.51 + step * 0.51;
        EXPECT_LE(worstRgba(rgbaOfPlane(plane), f.alpha ? f.alpha(flat) : flat, &where), tolerance) << where;
    }
}

void runSeeds(const std::vector<std::uint32_t>& seeds)
{
    // ORVIK_GIMP_DIR keeps the files (and the script) for a look.
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString dir = qEnvironmentVariableIsSet("ORVIK_GIMP_DIR") ? qEnvironmentVariable("ORVIK_GIMP_DIR")
                                                                    : temporary.path();
    QDir().mkpath(dir);
    std::vector<GimpDoc> docs;
    QString script = QString::fromLatin1(kDumpFunctions);
    for (std::uint32_t seed : seeds) {
        docs.push_back(randomDoc(seed, dir));
        script += scriptOf(docs.back());
    }
    // A failing step ends the batch, still with success: the last file
    // tells.
    const QString done = QDir(dir).filePath("done");
    // ORVIK_GIMP_REUSE checks the kept files again without GIMP.
    if (qEnvironmentVariableIsSet("ORVIK_GIMP_REUSE") && QFileInfo::exists(done)) {
        for (const GimpDoc& d : docs)
            checkDocument(d);
        return;
    }
    QFile::remove(done);
    script +=
        QStringLiteral("(let ((port (open-output-file %1))) (display \"ok\" port) (close-output-port port))")
            .arg(quoted(done));
    // Loaded from a file: many documents pass the length of a command line.
    const QString file = QDir(dir).filePath("script.scm");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(script.toUtf8());
    }
    const std::string gimp = runGimp(QStringLiteral("(load %1)").arg(quoted(file)), temporary.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    ASSERT_TRUE(QFileInfo::exists(done)) << "the GIMP batch stopped early";
    for (const GimpDoc& d : docs)
        checkDocument(d);
}

} // namespace

TEST(PsdGimpSeeded, RandomGimpDocumentsReadAsGimpHoldsThem)
{
    // RGB 8 bits with groups, masks on and off (composite compared); RGB 16
    // bits with pass-through groups; grey float over a translucent bottom;
    // indexed over a translucent bottom.
    runSeeds({108, 115, 121, 137});
}

// ORVIK_GIMP_SEED (first seed) and ORVIK_GIMP_COUNT (how many).
TEST(PsdGimpSeeded, DISABLED_Hunt)
{
    const std::uint32_t first = std::uint32_t(qEnvironmentVariableIntValue("ORVIK_GIMP_SEED"));
    const int count = std::max(1, qEnvironmentVariableIntValue("ORVIK_GIMP_COUNT"));
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(first + std::uint32_t(i));
    runSeeds(seeds);
}

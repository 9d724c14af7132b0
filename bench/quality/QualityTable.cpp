// The cut-out quality table: every tool applied through its calculation
// API as the window applies it, on known-alpha scenes, scored against the
// true alpha beside OpenCV's information-flow matting and GrabCut on the
// same trimap, with the time of each.
//   quality_table [--small] [--large] [--seed=N]
// Definite pixels are the user's erase and keep strokes (the trimap); the
// tools work over its unknown band.
#include "bench/quality/QualityScenes.h"
#include "color/ColorXForm.h"
#include "masking/chromakey/AdaptiveKey.h"
#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/KeyDistance.h"
#include "masking/refine/EdgeMix.h"
#include "masking/refine/RefineThread.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include <opencv2/core.hpp>
// alphamat.hpp does not include what it uses.
#include <opencv2/alphamat.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using QualityScenes::Scene;

namespace {

// Channel order of the interleaved buffers the scenes hold: red, green, blue. The list closes with
// -1.
const int kRgbIds[] = {kChRed, kChGreen, kChBlue, -1};

// Wraps w * h interleaved RGB triples as an 8-bit plane. Besides whole images it takes a short
// list of colours as a picture one pixel high, which is how chroma() converts its keys.
PixelPlane rgbPlane(const std::vector<std::uint8_t>& rgb, int w, int h)
{
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {w, h});
    tSetData(p, p.rect(), rgb.data(), 0, PixelFormat(kRgbIds, kTypeUInt8));
    return p;
}

// The destination has 16-bit L, A and B channels and the source 8-bit RGB, so copyData converts
// while copying. That depends on registerColorServices() having run, which main does before any
// scene is built.
PixelPlane labPlane(const PixelPlane& rgb)
{
    PixelPlane lab(ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB)), kTypeUInt16, rgb.size());
    copyData(lab, rgb, rgb.rect(), IPoint{0, 0});
    return lab;
}

// Returns the channel's bytes as doubles still on the 0..255 scale. Callers bring them to 0..1,
// either through inBand() or, as in refine(), by dividing themselves.
std::vector<double> alphaOf(const DataChannel& ch)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * ch.height());
    getData(ch, ch.rect(), v.data(), 0);
    return {v.begin(), v.end()};
}

// Definite pixels from the trimap, the band from the tool.
std::vector<double> inBand(const Scene& s, const std::vector<double>& bytes)
{
    std::vector<double> out(s.pixels());
    // Takes tool values on the 0..255 scale and gives 0..1. A band pixel with byte 51 becomes 0.2;
    // a definite pixel ignores the tool and becomes 0 or 1 from its trimap code. Tools that return
    // through here therefore cannot move a definite pixel, and their scores differ only by the
    // band.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = s.trimap[i] == QualityScenes::kTrimapUnknown ? bytes[i] / 255.0 : s.trimap[i] / 255.0;
    return out;
}

std::vector<MagicColour> magicColours(const Scene& s, std::uint8_t code)
{
    std::vector<MagicColour> out;
    for (const auto& c : QualityScenes::dominantColours(s, code, 3))
        out.push_back({{float(c[0]), float(c[1]), float(c[2])}, 0, 100});
    return out;
}

// Magic Brush, Calculate with the defaults, brushed over the whole band.
std::vector<double> magicBrush(const Scene& s, const PixelPlane& image)
{
    // Keep colours are sampled from the definite foreground and drop colours from the definite
    // background, so the unknown band has no say in the picks.
    const std::vector<MagicColour> keep = magicColours(s, QualityScenes::kTrimapForeground);
    const std::vector<MagicColour> drop = magicColours(s, QualityScenes::kTrimapBackground);
    MagicModel model;
    model.prepare(MagicParams{}, keep, drop, nullptr, image);
    // With mode 0 there is nothing to combine, so the whole band is reported as alpha 0 while
    // definite pixels keep their trimap value. The row still appears in the table.
    if (model.effectiveMode() == 0)
        return inBand(s, std::vector<double>(s.pixels(), 0.0));
    std::vector<std::uint16_t> cover(s.pixels());
    std::vector<std::uint8_t> base(s.pixels());
    // Coverage is full (65535) on the band and 0 elsewhere, as if the brush had touched the band
    // alone. The base mask starts with foreground and band kept (255) and background dropped (0).
    for (std::size_t i = 0; i < cover.size(); ++i) {
        cover[i] = s.trimap[i] == QualityScenes::kTrimapUnknown ? 65535 : 0;
        base[i] = s.trimap[i] == QualityScenes::kTrimapBackground ? 0 : 255;
    }
    DataChannel coverage(image.size(), kTypeUInt16), baseMask(image.size(), kTypeUInt8);
    setData(coverage, coverage.rect(), cover.data(), 0);
    setData(baseMask, baseMask.rect(), base.data(), 0);
    // The mask starts from the base mask and is what gets read back at the end. The candidate
    // channel has to be filled by computeTile before MagicCombine runs, because the combine step
    // takes it as input.
    PixelPlane source(image), working(image);
    DataChannel cand(image.size(), kTypeUInt8), mask(baseMask);
    cand.fillRectMax(cand.rect());
    model.computeTile(image.rect(), source, cand);
    MagicCombine(coverage, baseMask, cand, mask, image, source, working, model.effectiveMode()).run(image.rect());
    return inBand(s, alphaOf(mask));
}

// Settings for one refinement row; main passes {0, 0, 0} for the row labelled as defaults.
struct RefineSetting {
    int radius, smooth, contrast;
};

// Edge refinement with the band painted in blue marks over a mask that
// keeps the foreground and the band and drops the background.
std::vector<double> refine(const Scene& s, const PixelPlane& image, const RefineSetting& r)
{
    // The red marks stay zero everywhere, so blue is the only stroke colour the refinement
    // receives.
    std::vector<std::uint8_t> mask(s.pixels()), blue(s.pixels()), red(s.pixels(), 0);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = s.trimap[i] == QualityScenes::kTrimapBackground ? 0 : 255;
        blue[i] = s.trimap[i] == QualityScenes::kTrimapUnknown ? 255 : 0;
    }
    DataChannel m(image.size(), kTypeUInt8), b(image.size(), kTypeUInt8), rd(image.size(), kTypeUInt8);
    setData(m, m.rect(), mask.data(), 0);
    setData(b, b.rect(), blue.data(), 0);
    setData(rd, rd.rect(), red.data(), 0);
    // The order matters: image, alpha and marks are handed over first, then the request, then the
    // start. waitForEnd() blocks until the thread is done, so the result can be read here and the
    // measured time covers the whole run.
    ns_RefineEdge::calcThread t;
    t.setSourceImage(image);
    t.setSourceAlpha(m);
    // The 1 given with the marks is the same number as p.strokeVersion below; change them
    // together.
    t.setMarks(rd, b, 1);
    ns_RefineEdge::calcParams p;
    p.noStrokes = 0;
    p.strokeVersion = 1;
    p.edgeRadius = r.radius;
    p.smooth = r.smooth;
    p.contrast = r.contrast;
    p.maskMode = 1;
    t.request(p);
    t.start();
    t.waitForEnd();
    // Without a result every pixel is 0, the definite foreground included, so a failed run also
    // shows up in the "definite" column. This differs from magicBrush(), whose fallback keeps the
    // definite pixels.
    if (!t.hasResult())
        return std::vector<double>(s.pixels(), 0.0);
    std::vector<double> out = alphaOf(t.resultAlpha());
    for (double& v : out)
        v /= 255.0;
    return out; // the band may reach definite pixels: they count as changed
}

// The colour mix of the refinement alone, measured against the scene's
// true background instead of the estimate: what the mix would give with a
// perfect background estimate.
std::vector<double> mixWithTrueBackground(const Scene& s, const PixelPlane& image)
{
    // Composite and true background go through the same Lab conversion, so the mix compares like
    // with like.
    const PixelPlane lab = labPlane(image), bgLab = labPlane(rgbPlane(s.background, s.width, s.height));
    std::vector<std::uint8_t> mask(s.pixels());
    std::vector<std::uint16_t> strokes(s.pixels());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = s.trimap[i] == QualityScenes::kTrimapBackground ? 0 : 255;
        strokes[i] = s.trimap[i] == QualityScenes::kTrimapUnknown ? 65535 : 0;
    }
    DataChannel m(image.size(), kTypeUInt8), band(image.size(), kTypeUInt16), st(image.size(), kTypeUInt16),
        out(image.size(), kTypeUInt8);
    setData(m, m.rect(), mask.data(), 0);
    setData(st, st.rect(), strokes.data(), 0);
    const DataChannel* img[3] = {lab.getChannel(kChL), lab.getChannel(kChA), lab.getChannel(kChB)};
    const DataChannel* bg[3] = {bgLab.getChannel(kChL), bgLab.getChannel(kChA), bgLab.getChannel(kChB)};
    ns_RefineEdge::mixWithBackground(img, bg, m, band, st, out, 0, 50);
    return inBand(s, alphaOf(out));
}

// Chroma key with the background's most common colours as keys; mode 1
// "Uniform", 0 "Non-Uniform", 2 "Gradient" (a local key).
std::vector<double> chroma(const Scene& s, const PixelPlane& lab, int keys, int mode)
{
    // The scene's own key colour comes first, if it has one, followed by up to three common
    // background colours. With a key, one requested key means just that colour, and three mean the
    // key plus the two most common background colours.
    std::vector<std::uint8_t> rgb;
    if (s.hasKey)
        rgb.assign(s.key, s.key + 3);
    for (const auto& c : QualityScenes::dominantColours(s, QualityScenes::kTrimapBackground, 3))
        rgb.insert(rgb.end(), c.begin(), c.end());
    // Fewer colours than requested may be found, so the key count is capped by the list.
    const int n = std::min<int>(keys, int(rgb.size() / 3));
    // Every candidate is converted, not just the first n, as a one-row picture. The three vectors
    // below are sized to that full row because getData fills all of it.
    const PixelPlane keyLab = labPlane(rgbPlane(rgb, int(rgb.size() / 3), 1));
    std::vector<std::uint16_t> l(rgb.size() / 3), a(l.size()), b(l.size());
    getData(*keyLab.getChannel(kChL), keyLab.rect(), l.data(), 0);
    getData(*keyLab.getChannel(kChA), keyLab.rect(), a.data(), 0);
    getData(*keyLab.getChannel(kChB), keyLab.rect(), b.data(), 0);
    ns_ChromaKey::ChromaKernelParams p;
    p.keyCount = n;
    for (int k = 0; k < n; ++k)
        p.keyL[k] = l[k], p.keyA[k] = a[k], p.keyB[k] = b[k];
    // The limits are 2 % and 20 % of the full key distance in every mode, so the chroma rows
    // differ only in number of keys and mode.
    p.lowLevel = 0.02f * ns_ChromaKey::kDistanceFull;
    p.highLevel = 0.20f * ns_ChromaKey::kDistanceFull;
    p.mode = mode;
    DataChannel alpha(lab.size(), kTypeUInt8);
    if (mode == 2)
        ns_ChromaKey::runAdaptiveAlpha(p, lab, alpha, nullptr);
    else
        ns_ChromaKey::runAlphaFromKeys(p, lab, alpha, nullptr, alpha.rect(), nullptr);
    return inBand(s, alphaOf(alpha));
}

// OpenCV expects blue first, so the outer bytes swap: composite bytes 10, 20, 30 are stored as 30,
// 20, 10. Flat indexing works because a freshly allocated cv::Mat has no padding between rows.
cv::Mat bgrOf(const Scene& s)
{
    cv::Mat m(s.height, s.width, CV_8UC3);
    for (std::size_t i = 0; i < s.pixels(); ++i) {
        m.data[3 * i] = s.composite[3 * i + 2];
        m.data[3 * i + 1] = s.composite[3 * i + 1];
        m.data[3 * i + 2] = s.composite[3 * i];
    }
    return m;
}

std::vector<double> infoFlow(const Scene& s)
{
    // This cv::Mat borrows the scene's trimap without copying it, and its constructor takes a
    // non-const pointer, hence the cast. The matrix is used as input only.
    cv::Mat trimap(s.height, s.width, CV_8UC1, const_cast<std::uint8_t*>(s.trimap.data()));
    cv::Mat result;
    cv::alphamat::infoFlow(bgrOf(s), trimap, result);
    // The result is taken as it comes, without inBand(), so changes to definite pixels are
    // counted.
    std::vector<double> out(s.pixels());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = result.data[i] / 255.0;
    return out;
}

std::vector<double> grabCut(const Scene& s)
{
    cv::Mat mask(s.height, s.width, CV_8UC1);
    // Definite pixels get the fixed labels, which grabCut leaves alone. Band pixels start as
    // probable foreground and may end up on either side.
    for (std::size_t i = 0; i < s.pixels(); ++i)
        mask.data[i] = s.trimap[i] == QualityScenes::kTrimapForeground
                           ? cv::GC_FGD
                           : (s.trimap[i] == QualityScenes::kTrimapBackground ? cv::GC_BGD : cv::GC_PR_FGD);
    cv::Mat bgd, fgd;
    // Five iterations, started from the mask, so the empty rectangle is ignored. The labels are
    // updated in place in the mask.
    cv::grabCut(bgrOf(s), mask, cv::Rect(), bgd, fgd, 5, cv::GC_INIT_WITH_MASK);
    // Both foreground labels become 1 and the rest 0. Alpha is thus never fractional, and a soft
    // edge always costs this row some error.
    std::vector<double> out(s.pixels());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (mask.data[i] == cv::GC_FGD || mask.data[i] == cv::GC_PR_FGD) ? 1.0 : 0.0;
    return out;
}

struct Row {
    std::string tool;
    QualityScenes::Scores scores;
    double ms;
};

// Times only run(), on a monotonic clock; scoring happens after the clock has stopped. Whatever
// the callable prepares for itself, such as masks or colour conversion, counts towards the tool's
// time.
Row measure(const std::string& tool, const Scene& s, const std::function<std::vector<double>()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<double> alpha = run();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return {tool, QualityScenes::score(s, alpha), ms};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The converting copies into Lab, as the window's start-up installs them.
    registerColorServices();
    // Both sizes run by default; each size option switches the other one off.
    bool small = true, large = true;
    std::uint32_t seed = 1;
    // Unknown arguments are ignored. A seed without leading digits becomes 0, as strtoul returns 0
    // when it can convert nothing.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--small"))
            large = false;
        else if (!std::strcmp(argv[i], "--large"))
            small = false;
        else if (!std::strncmp(argv[i], "--seed=", 7))
            seed = std::uint32_t(std::strtoul(argv[i] + 7, nullptr, 10));
    }
    std::vector<std::pair<int, int>> sizes;
    if (small)
        sizes.push_back({640, 480});
    if (large)
        sizes.push_back({2048, 1536});
    // bg and fg: the mean alpha over the band's pixels that are truly
    // background (0) or foreground (1).
    std::printf("%-13s %-10s %-26s %9s %9s %9s %9s %6s %6s %9s\n", "scene", "size", "tool", "SAD", "MSE",
                "band SAD", "definite", "bg", "fg", "ms");
    for (const auto& [w, h] : sizes)
        for (QualityScenes::Kind kind : QualityScenes::allKinds()) {
            // Scene and image are built once per size and kind, outside the timing, so all the
            // tools work on identical input.
            const Scene s = QualityScenes::makeScene(kind, w, h, seed);
            const PixelPlane image = rgbPlane(s.composite, w, h);
            std::vector<Row> rows;
            rows.push_back(measure("magic brush", s, [&] { return magicBrush(s, image); }));
            rows.push_back(measure("refine (defaults)", s, [&] { return refine(s, image, {0, 0, 0}); }));
            rows.push_back(measure("refine r8 smooth4 c20", s, [&] { return refine(s, image, {8, 4, 20}); }));
            rows.push_back(measure("(mix, true background)", s, [&] { return mixWithTrueBackground(s, image); }));
            // labPlane() is called inside the callable, so each chroma row pays for its own Lab
            // conversion.
            rows.push_back(measure("chroma 1 key uniform", s, [&] { return chroma(s, labPlane(image), 1, 1); }));
            rows.push_back(measure("chroma 3 keys uniform", s, [&] { return chroma(s, labPlane(image), 3, 1); }));
            rows.push_back(measure("chroma 3 keys non-uniform", s, [&] { return chroma(s, labPlane(image), 3, 0); }));
            rows.push_back(measure("chroma 3 keys gradient", s, [&] { return chroma(s, labPlane(image), 3, 2); }));
            rows.push_back(measure("opencv infoFlow", s, [&] { return infoFlow(s); }));
            rows.push_back(measure("opencv grabCut", s, [&] { return grabCut(s); }));
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            for (const Row& r : rows)
                std::printf("%-13s %-10s %-26s %9.3f %9.6f %9.3f %9zu %6.3f %6.3f %9.1f\n", s.name.c_str(),
                            size.c_str(), r.tool.c_str(), r.scores.sad, r.scores.mse, r.scores.bandSad,
                            r.scores.definiteChanged, r.scores.bandBackground, r.scores.bandForeground, r.ms);
            // Flushed after each scene so that finished rows show up during a long run even when
            // the output goes to a file or pipe.
            std::fflush(stdout);
        }
    return 0;
}

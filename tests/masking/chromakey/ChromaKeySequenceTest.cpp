// Seeded sequences through the chroma-key thread as the panel drives it:
// records changed at random (keys, levels, strengths, blurs, background
// kinds, back to earlier ones), also while a run is held at a stage, with or
// without an interrupt, and cancels. Whatever the path, the thread and what
// the panel would have applied end with what one quiet run of the final
// record gives, and the same steps give the same bytes again.

#include "../StageHoldSupport.h"
#include "ChromaThreadSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ChromaSequenceTest {

using namespace ChromaThreadTest;

constexpr int kW = 160, kH = 96;

double clamp01(double d) { return std::min(1.0, std::max(0.0, d)); }

// Green backdrop with a soft red disc, a soft blue bar and a dark-to-light
// band along the bottom.
PixelPlane sequenceLayer()
{
    registerColorServices();
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    PixelPlane p(rgb, kTypeUInt8, {kW, kH});
    static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
    const PixelFormat format(ids, kTypeUInt8);
    std::vector<std::uint8_t> px(std::size_t(kW * kH * 3));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double disc = clamp01((22.0 - std::hypot(x + 0.5 - 48, y + 0.5 - 40)) / 4.0);
            const double bar = clamp01((x - 100.0) / 3.0) * clamp01((136.0 - x) / 3.0) * clamp01((70.0 - y) / 3.0);
            const double band = clamp01((y - 78.0) / 2.0);
            double r = 20, g = 200, b = 40;
            r += disc * (220 - r) + bar * (30 - r);
            g += disc * (40 - g) + bar * (60 - g);
            b += disc * (30 - b) + bar * (210 - b);
            const double v = x * 255.0 / (kW - 1);
            r += band * (v - r), g += band * (v - g), b += band * (v - b);
            std::uint8_t* q = &px[std::size_t((y * kW + x) * 3)];
            q[0] = std::uint8_t(std::lround(r));
            q[1] = std::uint8_t(std::lround(g));
            q[2] = std::uint8_t(std::lround(b));
        }
    tSetData(p, p.rect(), px.data(), 0, format);
    return p;
}

std::vector<std::uint8_t> colourBytes(const PixelPlane& p)
{
    std::vector<std::uint8_t> out;
    for (int id : {kChRed, kChGreen, kChBlue}) {
        const auto c = readAll<std::uint8_t>(*p.getChannel(id));
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// What the panel holds in the layer: the last usable alpha, and colours by
// its rule (rewritten when colour work is on and its record changed, or
// when it was switched on or off).
struct Applied {
    std::vector<std::uint8_t> alpha, colours;
    ChromaKeyParams colourRecord;
    bool operator==(const Applied& o) const { return alpha == o.alpha && colours == o.colours; }
};

void applyLikeThePanel(calcThread& t, Applied& a)
{
    if (!t.resultUsable())
        return;
    a.alpha = readAll<std::uint8_t>(t.alphaChannel);
    ChromaKeyParams computed;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        computed = t.computed;
    }
    const bool then = a.colourRecord.needsColorWork(), now = computed.needsColorWork();
    if ((now && a.colourRecord != computed) || now != then) {
        a.colourRecord = computed;
        a.colours = colourBytes(t.colorPlane);
    }
}

using MaskingTest::StageHold;

std::string describe(const ChromaKeyParams& p)
{
    std::ostringstream s;
    s << "{";
    for (const QColor& k : p.key)
        s << std::hex << k.rgba() << std::dec << " ";
    s << p.threshold << "/" << p.transition << " dc" << p.decontame << " ds" << p.desaturate << " b"
      << p.blurRadius << " sb" << p.smartBlur << " m" << p.useLumen << "}";
    return s.str();
}

class Sequence {
public:
    explicit Sequence(unsigned seed) : rng_(seed) {}
    std::string log;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    ChromaKeyParams record()
    {
        if (!seen_.empty() && pick(0, 4) == 0)
            return seen_[std::size_t(pick(0, int(seen_.size()) - 1))];
        static const QColor keys[] = {QColor(20, 200, 40), QColor(0, 255, 0), QColor(30, 60, 210),
                                      QColor(220, 40, 30, 128), QColor(Qt::transparent), QColor(128, 128, 128)};
        ChromaKeyParams p;
        for (QColor& k : p.key)
            k = pick(0, 2) == 0 ? keys[pick(0, 5)] : QColor(Qt::transparent);
        p.key[0] = keys[pick(0, 3)];
        p.threshold = pick(0, 60);
        p.transition = pick(0, 100);
        p.decontame = pick(0, 2) == 0 ? pick(0, 100) : 0;
        p.desaturate = pick(0, 2) == 0 ? pick(0, 100) : 0;
        // The panel lets only one of the two blurs be set.
        if (pick(0, 1))
            p.blurRadius = pick(0, 2) == 0 ? 100 : pick(0, 30);
        else
            p.smartBlur = pick(0, 5);
        p.useLumen = pick(0, 2);
        p = p.checked();
        seen_.push_back(p);
        return p;
    }

    void step(calcThread& t, StageHold& hold, Applied& applied)
    {
        const int kind = pick(0, 3);
        if (kind == 0) {
            const ChromaKeyParams p = record();
            log += "quiet " + describe(p) + "; ";
            t.request(p);
            runAndFinish(t, applied);
            return;
        }
        // Held at a stage: newer records with or without an interrupt, or a cancel.
        const int n = pick(1, 3);
        const ChromaKeyParams first = record();
        log += "[hold " + std::to_string(n) + " " + describe(first) + ": ";
        hold.arm(n);
        const auto opener = hold.openOnExit();
        t.request(first);
        t.start();
        if (!hold.waitHeldOrEnded()) {
            log += "not held] ";
        } else if (kind == 3 && pick(0, 2) == 0) {
            log += "cancel] ";
            t.progress.cancel();
        } else {
            for (int i = pick(1, 3); i > 0; --i) {
                const ChromaKeyParams p = record();
                const bool interrupt = pick(0, 2) != 0;
                log += describe(p) + (interrupt ? " interrupt; " : "; ");
                t.request(p);
                if (interrupt)
                    t.interrupt();
            }
            log += "] ";
        }
        hold.open();
        t.waitForEnd();
        applyLikeThePanel(t, applied);
        finish(t, applied);
    }

private:
    void runAndFinish(calcThread& t, Applied& applied)
    {
        t.start();
        t.waitForEnd();
        applyLikeThePanel(t, applied);
        finish(t, applied);
    }
    // The panel's follow-up: run again while a change came after the last look.
    void finish(calcThread& t, Applied& applied)
    {
        while (t.needsRun()) {
            t.start();
            t.waitForEnd();
            applyLikeThePanel(t, applied);
        }
    }

    std::mt19937 rng_;
    std::vector<ChromaKeyParams> seen_;
};

struct Quiet {
    std::vector<std::uint8_t> alpha, colours;
};

Quiet quietRun(const PixelPlane& source, const DataChannel& mask, const ChromaKeyParams& p)
{
    calcThread t;
    t.setSource(source, mask);
    t.request(p);
    t.start();
    t.waitForEnd();
    Quiet q;
    if (t.resultUsable()) {
        q.alpha = readAll<std::uint8_t>(t.alphaChannel);
        q.colours = colourBytes(t.colorPlane);
    }
    return q;
}

// The thread on the sequence layer, held when armed, and what the panel
// holds in the layer before the first result.
struct Rig {
    const PixelPlane source = sequenceLayer();
    const DataChannel mask = initialMaskOf(kW, kH, 255);
    calcThread t;
    StageHold hold;
    Applied applied;

    Rig()
    {
        t.stageHook = hold.hook();
        QObject::connect(&t, &QThread::finished, &t, [this] { hold.ended(); }, Qt::DirectConnection);
        t.setSource(source, mask);
        applied.alpha = readAll<std::uint8_t>(mask);
        applied.colours = colourBytes(source);
    }
};

struct Outcome {
    std::vector<std::uint8_t> alpha, colours;
    Applied applied;
    std::string log;
};

Outcome runSequence(unsigned seed, int steps)
{
    Rig rig;
    calcThread& t = rig.t;
    Sequence seq(seed);
    for (int i = 0; i < steps; ++i)
        seq.step(t, rig.hold, rig.applied);
    t.stageHook = nullptr;

    Outcome out;
    out.log = seq.log;
    out.applied = rig.applied;
    out.alpha = readAll<std::uint8_t>(t.alphaChannel);
    out.colours = colourBytes(t.colorPlane);
    ChromaKeyParams last;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        last = t.requested;
        EXPECT_EQ(t.computed, t.requested) << "seed " << seed << ": " << seq.log;
    }
    const Quiet quiet = quietRun(rig.source, rig.mask, last);
    const std::string trace = "seed " + std::to_string(seed) + ": " + seq.log;
    if (!quiet.alpha.empty()) {
        // The thread's fields count only while they are usable: a run that
        // found the request computed already leaves them as they were.
        if (t.resultUsable()) {
            EXPECT_EQ(out.alpha, quiet.alpha) << "thread alpha; " << trace;
            if (last.needsColorWork())
                EXPECT_EQ(out.colours, quiet.colours) << "thread colours; " << trace;
        }
        EXPECT_EQ(out.applied.alpha, quiet.alpha) << "applied alpha; " << trace;
        // With colour work the recovered colours, without it the source's.
        EXPECT_EQ(out.applied.colours, quiet.colours) << "applied colours; " << trace;
    }
    return out;
}

// CHROMA_SEQUENCE_SEEDS=n (from CHROMA_SEQUENCE_FIRST) runs n seeds of 16
// steps instead of the fixed ones, to hunt.
TEST(ChromaKeySequence, AnyPathEndsWithTheQuietResult)
{
    const unsigned seeds = unsigned(qgetenv("CHROMA_SEQUENCE_SEEDS").toUInt());
    const unsigned first = unsigned(qgetenv("CHROMA_SEQUENCE_FIRST").toUInt());
    if (seeds == 0)
        for (unsigned seed : {1u, 6u, 17u, 30u}) {
            SCOPED_TRACE(seed);
            runSequence(seed, 10);
        }
    for (unsigned seed = first; seed < first + seeds && !::testing::Test::HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        runSequence(seed, 16);
    }
}

// Colours recovered by a pass that a newer record without colour work cut
// short must not reach the layer: here the last result the panel took had
// colour work, the thread's last computed one (taken too late) had none.
TEST(ChromaKeySequence, CutColourPassLeavesNoColours)
{
    Rig rig;
    calcThread& t = rig.t;
    Applied& applied = rig.applied;

    ChromaKeyParams colour = greenKey(10, 40);
    colour.key[0] = QColor(20, 200, 40);
    colour.decontame = 80;
    t.request(colour);
    runToEnd(t);
    applyLikeThePanel(t, applied);
    ASSERT_EQ(applied.colourRecord, colour);

    // Computed, but an interrupt with a newer request came after its last look.
    ChromaKeyParams plain = colour;
    plain.decontame = 0;
    t.request(plain);
    runToEnd(t);
    ChromaKeyParams other = colour;
    other.threshold = 20;
    t.request(other);
    t.interrupt();
    applyLikeThePanel(t, applied);
    ASSERT_EQ(applied.colourRecord, colour);

    // The newer one is cut short in its colour stage by a record without colour work.
    rig.hold.arm(2);
    t.start();
    ASSERT_TRUE(rig.hold.waitHeldOrEnded());
    ChromaKeyParams last = plain;
    last.threshold = 5;
    t.request(last);
    t.interrupt();
    rig.hold.open();
    t.waitForEnd();
    applyLikeThePanel(t, applied);
    finishLikeThePanel(t);
    t.stageHook = nullptr;
    ASSERT_EQ(applied.colourRecord, last);
    const Quiet quiet = quietRun(rig.source, rig.mask, last);
    EXPECT_EQ(applied.alpha, quiet.alpha);
    EXPECT_TRUE(applied.colours == colourBytes(rig.source)) << "recovered colours reached the layer";
}

TEST(ChromaKeySequence, TheSameStepsGiveTheSameBytes)
{
    const Outcome a = runSequence(9, 10);
    const Outcome b = runSequence(9, 10);
    EXPECT_EQ(a.log, b.log);
    EXPECT_TRUE(a.alpha == b.alpha && a.colours == b.colours && a.applied == b.applied) << a.log;
}

} // namespace ChromaSequenceTest

#include "tools/eyedropper/EyeDropperTool.h"

#include "document/WorkSpace.h"
#include "document/scenegraph/GraphHarness.h"
#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "tools/base/DataUtils.h"
#include "tools/eyedropper/ColorRing.h"
#include "view/D3DContext.h"
#include "view/DecoShape.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace Orvik;
using DataStorage::ColorExchange;

namespace {

const DataStorage::PixelFormat& dropperRgba()
{
    static const DataStorage::PixelFormat f({DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                             DataStorage::kChAlpha},
                                            DataStorage::kTypeUInt8);
    return f;
}

// A window over a 200 x 150 image at zoom 4, the eyedropper attached to it
// and sampling an RGBA 8-bit pyramid filled by `pixel`, with the colours it
// emits recorded.
struct DropperFixture {
    Test::ImageWindowFixture f{200, 150};
    DataStorage::DataPyramid source{dropperRgba(), ISize{200, 150}, DataStorage::ProfileRef()};
    EyeDropperTool tool;
    std::vector<QColor> picked;
    bool handled = false;

    explicit DropperFixture(const std::function<void(int x, int y, std::uint8_t* px)>& pixel)
    {
        std::vector<std::uint8_t> bytes(200 * 150 * 4);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                pixel(x, y, &bytes[(std::size_t(y) * 200 + std::size_t(x)) * 4]);
        DataStorage::PixelPlane plane(dropperRgba(), ISize{200, 150});
        DataStorage::tSetData(plane, plane.rect(), bytes.data(), 0, dropperRgba());
        source.assign(plane);
        f.window->SetImagePivotZoom({20, 20}, 4.0, false);
        QApplication::processEvents();
        tool.SetSampleSource(&source);
        QObject::connect(&tool, &EyeDropperTool::colorSelected, [this](QColor c) { picked.push_back(c); });
        tool.AttachWindow(f.window.get());
        tool.enterEvent({10, 10});
    }
    ~DropperFixture() { tool.DetachWindow(); }

    // The view pixel at the centre of image pixel (x, y).
    IPoint view(double x, double y) const
    {
        const DPoint v = tool.RingView()->ImageToView(DPoint{x, y});
        return {int(std::floor(v.x)), int(std::floor(v.y))};
    }
    IPoint at(int x, int y) const { return view(x + 0.5, y + 0.5); }
    void move(const IPoint& v) { tool.mouseMoveEvent(v, 0, 0, &handled, 0, nullptr); }
    void click(const IPoint& v)
    {
        tool.mousePressEvent(v, Qt::LeftButton, 0, Qt::LeftButton, &handled, 0, nullptr);
        tool.mouseReleaseEvent(v, 0, 0, Qt::LeftButton, &handled, 0, nullptr);
    }
    void ctrl(bool down)
    {
        if (down)
            tool.keyPressEvent(Qt::Key_Control, Qt::ControlModifier, false, &handled, 0);
        else
            tool.keyReleaseEvent(Qt::Key_Control, 0, false, &handled, 0);
    }
};

float alphaOfColor(const ColorExchange& c)
{
    return c.values[c.pixelFormat().indexOf(DataStorage::kChAlpha)];
}

// The ring picture's pixel at (dx, dy) from its centre.
QColor ringPixel(const EyeDropperTool& tool, int dx, int dy)
{
    std::uint8_t px[4] = {};
    const int x = EyeDropperRing::kRingCentre + dx, y = EyeDropperRing::kRingCentre + dy;
    DataStorage::tGetData(tool.RingPicture(), IRect(x, y, x + 1, y + 1), px, 0, dropperRgba());
    return QColor(px[0], px[1], px[2], px[3]);
}

} // namespace

// Red 255 in the 2 x 2 corner block, black elsewhere; pixel (1, 0) is
// transparent and counts nowhere.
TEST(EyeDropperTool, AveragesOverSquaresClippedAtTheCorner)
{
    DropperFixture d([](int x, int y, std::uint8_t* px) {
        px[0] = x < 2 && y < 2 ? 255 : 0;
        px[1] = px[2] = 0;
        px[3] = x == 1 && y == 0 ? 0 : 255;
    });
    d.move(d.at(0, 0));
    ASSERT_NE(d.tool.RingView(), nullptr);
    // Counted pixels per clipped square (side 2, 3, 6, 16, 26, 51) and the red ones among them.
    const double expected[EyeDropperTool::kAreas] = {3.0 / 3, 3.0 / 8, 3.0 / 35, 3.0 / 255, 3.0 / 675, 3.0 / 2600};
    for (int i = 0; i < EyeDropperTool::kAreas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(d.tool.Average(i).values[0], expected[i], 1e-6);
        EXPECT_EQ(alphaOfColor(d.tool.Average(i)), 1.0f);
    }
    EXPECT_FLOAT_EQ(d.tool.CurrentColor().values[0], 1.0f);
    // Offsets (0,-1), (1,-1), (1,0) transparent, (0,1) red, (-1,1), (-1,0).
    const bool present[6] = {false, false, false, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alphaOfColor(d.tool.Neighbour(i)) > 0, present[i]) << i;

    // The ring: current colour on the right, the reference grey upper left,
    // the lower left empty, the missing neighbours grey.
    EXPECT_EQ(ringPixel(d.tool, 40, 0), QColor(255, 0, 0));
    EXPECT_EQ(ringPixel(d.tool, -30, -30), QColor(136, 136, 136));
    EXPECT_EQ(ringPixel(d.tool, -30, 30).alpha(), 0);
    EXPECT_EQ(ringPixel(d.tool, 40, 5), QColor(136, 136, 136)); // neighbour 0
    EXPECT_EQ(ringPixel(d.tool, 0, 0).alpha(), 0);
}

TEST(EyeDropperTool, SamplePointFloorsLeftOfTheImage)
{
    DropperFixture d([](int, int, std::uint8_t* px) {
        px[0] = 200;
        px[1] = px[2] = 0;
        px[3] = 255;
    });
    // A quarter pixel left of pixel 0: pixel -1, so nothing under the
    // pointer, pixel 0 on its right.
    const IPoint edge = d.view(0, 10.5);
    d.move({edge.x - 1, edge.y});
    EXPECT_EQ(alphaOfColor(d.tool.CurrentColor()), 0.0f);
    EXPECT_GT(alphaOfColor(d.tool.Neighbour(2)), 0.0f);
    d.click({edge.x - 1, edge.y});
    EXPECT_TRUE(d.picked.empty());
    d.move({edge.x, edge.y});
    d.click({edge.x, edge.y});
    ASSERT_EQ(d.picked.size(), 1u);
    EXPECT_EQ(d.picked[0], QColor(200, 0, 0));

    // Far outside, every colour is lost and a click emits nothing.
    d.move(d.at(-60, 10));
    EXPECT_EQ(alphaOfColor(d.tool.CurrentColor()), 0.0f);
    for (int i = 0; i < EyeDropperTool::kAreas; ++i)
        EXPECT_EQ(alphaOfColor(d.tool.Average(i)), 0.0f) << i;
    d.click(d.at(-60, 10));
    EXPECT_EQ(d.picked.size(), 1u);
}

TEST(EyeDropperTool, TransparentPixelEmitsNothing)
{
    DropperFixture d([](int x, int, std::uint8_t* px) {
        px[0] = 90;
        px[1] = px[2] = 30;
        px[3] = x == 5 ? 0 : 255;
    });
    d.move(d.at(5, 5));
    d.click(d.at(5, 5));
    EXPECT_TRUE(d.picked.empty());
    d.move(d.at(6, 5));
    d.click(d.at(6, 5));
    ASSERT_EQ(d.picked.size(), 1u);
    EXPECT_EQ(d.picked[0], QColor(90, 30, 30));
    EXPECT_EQ(d.tool.ReferenceColor().toQColor(), QColor(90, 30, 30));
}

// Pixel (x, y) is red x, green y, blue 5 per ring of distance from (20, 20).
TEST(EyeDropperTool, CtrlFreezesTheRingAndAClickPicksASegment)
{
    const auto pattern = [](int x, int y, std::uint8_t* px) {
        px[0] = std::uint8_t(x);
        px[1] = std::uint8_t(y);
        px[2] = std::uint8_t(std::min(255, 5 * std::max(std::abs(x - 20), std::abs(y - 20))));
        px[3] = 255;
    };
    const double sector = 3.14159265358979323846 / 12;
    const auto polar = [](double r, double a) {
        return IPoint{int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))};
    };
    struct Case {
        IPoint offset;
        bool picks;
        QColor colour;
    };
    const Case cases[] = {
        {polar(40, 0.5 * sector), true, QColor(20, 19, 5)}, // neighbour 0: (0, -1)
        {polar(40, 2.5 * sector), true, QColor(21, 20, 5)}, // neighbour 2: (1, 0)
        {polar(40, 4.5 * sector), true, QColor(19, 21, 5)}, // neighbour 4: (-1, 1)
        {polar(40, -1.0), true, QColor(20, 20, 0)},         // the held colour
        {polar(40, -2.5), true, QColor(136, 136, 136)},     // the reference colour
        {polar(54, 0.5 * sector), true, QColor(20, 20, 4)}, // average over 3 x 3
        // The ramp a quarter from its light end: HSL lightness 0.75 × (L + 0.2),
        // L = 10 / 255, hue and full saturation kept.
        {polar(54, -3 * sector), true, QColor(91, 91, 0)},
        {{20, 0}, false, QColor()},                         // the hole
        {{62, 0}, false, QColor()},                         // beyond the ring
        {{-30, 30}, false, QColor()},                       // the empty quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        DropperFixture d(pattern);
        const IPoint centre = d.at(20, 20);
        d.move(centre);
        d.ctrl(true);
        EXPECT_TRUE(d.tool.IsFrozen());
        // Frozen: moving away neither samples nor moves the ring.
        d.move(d.at(40, 40));
        EXPECT_EQ(d.tool.CurrentColor().toQColor(), QColor(20, 20, 0));
        const IPoint release{centre.x + c.offset.x, centre.y + c.offset.y};
        d.click(release);
        if (!c.picks) {
            EXPECT_TRUE(d.picked.empty());
            continue;
        }
        ASSERT_EQ(d.picked.size(), 1u);
        EXPECT_NEAR(d.picked[0].red(), c.colour.red(), 1);
        EXPECT_NEAR(d.picked[0].green(), c.colour.green(), 1);
        EXPECT_NEAR(d.picked[0].blue(), c.colour.blue(), 1);
        d.ctrl(false);
        EXPECT_FALSE(d.tool.IsFrozen());
    }
}

// The upper half of the outer ring: lighter at its right end, the held
// colour at the top, darker at its left end, by at most 0.2 in lightness.
TEST(EyeDropperRing, RampRunsFromLighterToDarker)
{
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    struct Case {
        double t;
        float expected;
    };
    for (const Case& c : {Case{0.0, 0.7f}, Case{0.5, 0.5f}, Case{1.0, 0.3f}}) {
        float out[3];
        EyeDropperRing::LightnessRamp(grey, c.t, out);
        EXPECT_NEAR(out[0], c.expected, 1e-5) << c.t;
    }
    const float red[3] = {1.0f, 0.0f, 0.0f};
    float light[3];
    EyeDropperRing::LightnessRamp(red, 0.0, light);
    EXPECT_NEAR(light[0], 1.0f, 1e-5);
    EXPECT_NEAR(light[1], 0.4f, 1e-5);
    EXPECT_NEAR(light[2], 0.4f, 1e-5);
    const auto hit = EyeDropperRing::HitRing(0.5, 55);
    EXPECT_EQ(hit.part, EyeDropperRing::RingPart::Ramp);
    EXPECT_GE(hit.t, 0.0);
}

// Halfway along the ramp the lightness is the held colour's own, so the
// colour comes back whichever channel is largest; the ring's segments are
// 15 degree sectors counted from the right-hand axis downwards.
TEST(EyeDropperRing, RampMiddleAndSectorsByHand)
{
    const float colours[][3] = {
        {0.6f, 0.2f, 0.4f}, {0.2f, 0.6f, 0.4f}, {0.4f, 0.2f, 0.6f}, {0.7f, 0.3f, 0.1f}};
    for (const auto& rgb : colours) {
        float out[3];
        EyeDropperRing::LightnessRamp(rgb, 0.5, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], rgb[i], 1e-5) << rgb[0] << "," << rgb[1] << "," << rgb[2] << " channel " << i;
    }
    struct Case {
        double radius, degrees;
        EyeDropperRing::RingPart part;
        int index;
    };
    const Case cases[] = {
        {40, 10, EyeDropperRing::RingPart::Neighbour, 0},
        {40, 25, EyeDropperRing::RingPart::Neighbour, 1},
        {55, 70, EyeDropperRing::RingPart::Average, 4},
        {55, 85, EyeDropperRing::RingPart::Average, 5},
    };
    for (const Case& c : cases) {
        const double a = c.degrees * M_PI / 180;
        const auto hit = EyeDropperRing::HitRing(c.radius * std::cos(a), c.radius * std::sin(a));
        EXPECT_EQ(hit.part, c.part) << c.degrees;
        EXPECT_EQ(hit.index, c.index) << c.degrees;
    }
}

// The window shows its own grey image; the ring over it shows the sampled red.
TEST(EyeDropperTool, RingIsDrawnOnTheBackBuffer)
{
    DropperFixture d([](int, int, std::uint8_t* px) {
        px[0] = 200;
        px[1] = px[2] = 0;
        px[3] = 255;
    });
    EXPECT_EQ(d.tool.Ring().ShapeCount(), 5);
    // The frame picture is shown, its middle pixel centred on the pointer as
    // the ring picture's is.
    GPU::cDecoShape* frame = d.tool.Ring().FindShape(GPU::cDecoShape::kImage, 2);
    ASSERT_NE(frame, nullptr);
    const DRect fb = frame->bounds();
    EXPECT_FALSE(fb.isEmpty());
    EXPECT_EQ(fb.left, -fb.right);
    EXPECT_EQ(fb.top, -fb.bottom);
    const IPoint centre = d.at(20, 20);
    d.move(centre);
    d.tool.UpdateCursor(DataView::AbstractTool::kCursorActive);
    ASSERT_TRUE(d.tool.Ring().IsVisible());
    const auto shown = [&](int dx, int dy) {
        for (int i = 0; i < 8; ++i)
            d.f.gpu()->Render();
        return d.f.gpu()->Context()->device->backBuffer().pixel(centre.x + dx, centre.y + dy) & 0xFFFFFFu;
    };
    EXPECT_EQ(shown(40, 0), 0xC80000u);    // the current colour
    EXPECT_EQ(shown(-30, -30), 0x888888u); // the reference colour
    EXPECT_EQ(shown(52, 20), 0xC80000u);   // an average
    EXPECT_EQ(shown(-30, 30), 0x78828Cu);  // the empty quarter shows the image
    d.tool.UpdateCursor(DataView::AbstractTool::kCursorLeave);
    EXPECT_FALSE(d.tool.Ring().IsVisible());
}

// The left button alone picks, and only when it went down on a ring view.
TEST(EyeDropperTool, OnlyALeftReleaseAfterALeftPressOnTheRingViewPicks)
{
    DropperFixture d([](int, int, std::uint8_t* px) {
        px[0] = 40;
        px[1] = 80;
        px[2] = 120;
        px[3] = 255;
    });
    const IPoint p = d.at(8, 8);
    d.move(p);
    d.tool.mouseReleaseEvent(p, 0, 0, Qt::LeftButton, &d.handled, 0, nullptr);
    d.tool.mousePressEvent(p, Qt::LeftButton, 0, Qt::LeftButton, &d.handled, 0, nullptr);
    d.tool.mouseReleaseEvent(p, 0, 0, Qt::RightButton, &d.handled, 0, nullptr);
    EXPECT_TRUE(d.picked.empty());
    d.tool.mouseReleaseEvent(p, 0, 0, Qt::LeftButton, &d.handled, 0, nullptr);
    ASSERT_EQ(d.picked.size(), 1u);
    EXPECT_EQ(d.picked[0], QColor(40, 80, 120));

    // Attached but never entered: no ring view, so the press is not taken.
    EyeDropperTool unentered;
    unentered.AttachWindow(d.f.window.get());
    ASSERT_EQ(unentered.RingView(), nullptr);
    bool handled = false;
    unentered.mousePressEvent(p, Qt::LeftButton, 0, Qt::LeftButton, &handled, 0, nullptr);
    EXPECT_FALSE(handled);
    unentered.DetachWindow();
}

// Samples of every element type arrive normalised: 16-bit over 65535,
// float and double unchanged.
TEST(EyeDropperTool, ElementTypesAreNormalised)
{
    DropperFixture d([](int, int, std::uint8_t* px) { px[0] = px[1] = px[2] = px[3] = 255; });
    const int ids[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue, DataStorage::kChAlpha, -1};
    struct Case {
        int type;
        double red, alpha;
        float expected;
    };
    const Case cases[] = {
        {DataStorage::kTypeUInt16, 32768, 65535, 32768.0f / 65535.0f},
        {DataStorage::kTypeFloat, 0.25, 1, 0.25f},
        {DataStorage::kTypeDouble, 0.75, 1, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const DataStorage::PixelFormat format(ids, c.type);
        DataStorage::DataPyramid source(format, ISize{200, 150}, DataStorage::ProfileRef());
        std::vector<std::uint8_t> pixel(std::size_t(format.pixelSize()), 0);
        const double values[4] = {c.red, 0, 0, c.alpha};
        for (int i = 0; i < 4; ++i) {
            std::uint8_t* at = pixel.data() + std::size_t(format.pixelSize() / 4 * i);
            if (c.type == DataStorage::kTypeUInt16) {
                const std::uint16_t v = std::uint16_t(values[i]);
                std::memcpy(at, &v, sizeof v);
            } else if (c.type == DataStorage::kTypeFloat) {
                const float v = float(values[i]);
                std::memcpy(at, &v, sizeof v);
            } else {
                std::memcpy(at, &values[i], sizeof(double));
            }
        }
        source.fill(DataStorage::Region(IRect(0, 0, 200, 150)), pixel.data(), format);
        source.flushUpdates();
        d.tool.SetSampleSource(&source);
        d.tool.SampleAt({30 + c.type, 30});
        EXPECT_NEAR(d.tool.CurrentColor().values[0], c.expected, 1e-6);
        EXPECT_NEAR(d.tool.Average(5).values[0], c.expected, 1e-6);
        d.tool.SetSampleSource(nullptr);
    }
}

// Without a test source the first view samples the workspace's rendered
// document: a red layer over the left half, nothing over the right.
TEST(EyeDropperTool, FirstViewSamplesTheRenderedDocument)
{
    Orvik::Test::ImageWindowFixture f{64, 64};
    f.window->SetImagePivotZoom({32, 32}, 1.0, false);
    QApplication::processEvents();
    Document::WorkSpace ws{3, false};
    ws.SetDocument(Document::TestSupport::documentOf(
        ISize{64, 64}, {Document::TestSupport::solidLayer(1, IRect(0, 0, 32, 64), 200, 10, 10, 255)}));
    DataUtils data;
    data.workSpace = &ws;
    EyeDropperTool tool;
    tool.setDataUtils(&data);
    std::vector<QColor> picked;
    QObject::connect(&tool, &EyeDropperTool::colorSelected, [&](QColor c) { picked.push_back(c); });
    tool.AttachWindow(f.window.get());
    tool.enterEvent({1, 1});
    ASSERT_NE(tool.RingView(), nullptr);
    bool handled = false;
    const auto clickAt = [&](int x, int y) {
        const DPoint v = tool.RingView()->ImageToView(DPoint{x + 0.5, y + 0.5});
        const IPoint p{int(std::floor(v.x)), int(std::floor(v.y))};
        tool.mouseMoveEvent(p, 0, 0, &handled, 0, nullptr);
        tool.mousePressEvent(p, Qt::LeftButton, 0, Qt::LeftButton, &handled, 0, nullptr);
        tool.mouseReleaseEvent(p, 0, 0, Qt::LeftButton, &handled, 0, nullptr);
    };
    clickAt(40, 10);
    EXPECT_TRUE(picked.empty());
    clickAt(10, 10);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], QColor(200, 10, 10));
    tool.DetachWindow();
}

// The sampled square has side 2 * half + 1 around the point, cut at the
// image; a square cut at the bottom counts no row below the buffer.
TEST(EyeDropperRing, SquareSidesAndAreasCutAtTheBottom)
{
    struct Case {
        IPoint p;
        int half;
        IRect want;
    };
    const Case cases[] = {{{10, 5}, 2, {8, 3, 13, 8}}, {{0, 0}, 2, {0, 0, 3, 3}}, {{19, 9}, 1, {18, 8, 20, 10}}};
    for (const Case& c : cases)
        EXPECT_EQ(EyeDropperRing::SampleSquare(c.p, c.half, {20, 10}), c.want) << c.p.x << "," << c.p.y;

    // One channel, row y holding 0.1 * y; the buffer's storage runs on with ones.
    const IPoint p{10, 9};
    const IRect area = EyeDropperRing::SampleSquare(p, EyeDropperRing::kAreaHalf[EyeDropperRing::kAreaCount - 1], {20, 10});
    ASSERT_EQ(area, (IRect{0, 0, 20, 10}));
    std::vector<float> storage(20 * 12, 1.0f);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            storage[std::size_t(y * 20 + x)] = 0.1f * float(y);
    EyeDropperRing::SampleSet set;
    EyeDropperRing::SampleArea(storage.data(), area, 1, -1, p, set);
    ASSERT_TRUE(set.averages[0].present);
    EXPECT_NEAR(set.averages[0].values[0], 0.85f, 1e-5); // rows 8 and 9 only
    EXPECT_NEAR(set.averages[5].values[0], 0.45f, 1e-5); // rows 0 to 9
}

// The outer band: the lightness ramp over the upper half (the right-hand
// axis lightest), the area averages in the lower right quarter.
TEST(EyeDropperRing, OuterBandRampAboveAveragesBelow)
{
    EyeDropperRing::RingColors colors;
    colors.current = {102, 102, 102, true};
    colors.currentRgb[0] = colors.currentRgb[1] = colors.currentRgb[2] = 0.4f;
    for (int k = 0; k < EyeDropperRing::kAreaCount; ++k)
        colors.averages[k] = {std::uint8_t(200 + k), 0, 0, true};
    std::vector<std::uint8_t> rgba(std::size_t(EyeDropperRing::kRingSize) * EyeDropperRing::kRingSize * 4);
    EyeDropperRing::PaintRing(colors, rgba.data());
    struct Case {
        int x, y, r, g;
    };
    // Lightness 0.4 + 0.2 at angle 0, 0.4 straight up; at (-30, -45) the ramp
    // stands at 123.69 / 180 of the way: 0.6 - 0.4 * 0.68718 = 0.32513.
    const Case cases[] = {{54, 0, 153, 153}, {0, -54, 102, 102}, {-30, -45, 83, 83}, {38, 38, 203, 0}, {50, 20, 201, 0}};
    for (const Case& c : cases) {
        const std::uint8_t* px =
            rgba.data() + (std::size_t(EyeDropperRing::kRingCentre + c.y) * EyeDropperRing::kRingSize +
                           std::size_t(EyeDropperRing::kRingCentre + c.x)) * 4;
        EXPECT_EQ(int(px[0]), c.r) << c.x << "," << c.y;
        EXPECT_EQ(int(px[1]), c.g) << c.x << "," << c.y;
        EXPECT_EQ(int(px[3]), 255) << c.x << "," << c.y;
    }
}

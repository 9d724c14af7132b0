#include "WidgetTestSupport.h"

#include "gui/StyleTestSupport.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/GrayMixer.h"
#include "gui/widgets/HueSaturationWidget.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using Orvik::GUI::GrayMixer;
using Orvik::GUI::HueSaturationWidget;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr int kRed = 0, kYellow = 5;

// The point in the direction a degrees counter-clockwise on screen from the
// mixer's centre, a sector's middle, whose hexagon radius is r (unscaled):
// the sector's edge at radius r passes r cos 30 from the centre there.
QPoint mixerPoint(const GrayMixer& m, double a, double r)
{
    const double s = Orvik::Style::scale() * std::cos(30 * kDegree);
    const int cx = (m.width() - 1) / 2, cy = (m.height() - 1) / 2;
    return {cx + int(std::lround(r * s * std::cos(a * kDegree))), cy - int(std::lround(r * s * std::sin(a * kDegree)))};
}

} // namespace

TEST(GrayMixer, TheInnerHexagonResetsOnce)
{
    GrayMixer m;
    m.resize(300, 300);
    GrayMixer::Values v = m.values();
    v[2] = 1.5f;
    m.setValues(v);
    QSignalSpy spy(&m, &GrayMixer::changed);
    const QPoint centre = mixerPoint(m, 0, 0);
    pressAt(&m, centre);
    EXPECT_EQ(spy.count(), 0); // announced on release
    releaseAt(&m, centre);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m.values(), GrayMixer::Values({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    pressAt(&m, centre);
    releaseAt(&m, centre);
    EXPECT_EQ(spy.count(), 1);
}

TEST(GrayMixer, ADragStaysInItsSectorAndClampsToTheHexagons)
{
    GrayMixer m;
    m.resize(300, 300);
    QSignalSpy spy(&m, &GrayMixer::changed);
    pressAt(&m, mixerPoint(m, 30, 40)); // red
    const float pressed = m.values()[kRed];
    EXPECT_NEAR(pressed, (40 - 15) * 5 / 49.0 - 2, 0.11);
    dragTo(&m, mixerPoint(m, -30, 60)); // into yellow: ignored
    EXPECT_EQ(m.values()[kRed], pressed);
    EXPECT_EQ(m.values()[kYellow], 0.5f);
    dragTo(&m, mixerPoint(m, 30, 120)); // beyond the outer hexagon
    EXPECT_EQ(m.values()[kRed], 3.0f);
    dragTo(&m, mixerPoint(m, 30, 5)); // into the inner one
    EXPECT_EQ(m.values()[kRed], -2.0f);
    EXPECT_EQ(spy.count(), 0);
    releaseAt(&m, mixerPoint(m, 30, 5));
    EXPECT_EQ(spy.count(), 1);
    // A weight's boundary radius hits back to that weight.
    for (float w : {-1.0f, 0.5f, 2.0f})
        EXPECT_NEAR(m.hitTest(mixerPoint(m, 90, m.radiusOf(w) / Orvik::Style::scale())).second, w, 0.11f) << w;
}

TEST(GrayMixer, SettingWhilePressedWaitsForTheRelease)
{
    GrayMixer m;
    m.resize(300, 300);
    QSignalSpy spy(&m, &GrayMixer::changed);
    m.setValues(m.values()); // equal: nothing
    EXPECT_EQ(spy.count(), 0);
    pressAt(&m, mixerPoint(m, 0, 0));
    m.setValues({1, 1, 1, 1, 1, 1});
    EXPECT_EQ(spy.count(), 0);
    releaseAt(&m, mixerPoint(m, 0, 0));
    EXPECT_EQ(spy.count(), 1);
    m.setValues({1, 1, 1, 1, 1, 2});
    EXPECT_EQ(spy.count(), 2);
}

TEST(HueSaturationWidget, PointerGivesHueAndSaturation)
{
    HueSaturationWidget w;
    w.resize(101, 101); // wheel 100 px, radius 50, centre (50, 50)
    QSignalSpy spy(&w, &HueSaturationWidget::changed);
    struct Case {
        QPoint at;
        float hue, saturation;
    };
    const Case cases[] = {
        {{110, 50}, 0.0f, 1.0f},    // beyond the edge
        {{50, 100}, 0.25f, 1.0f},   // on the edge, below: clockwise on screen
        {{53, 50}, 0.0f, 0.0f},     // within a tenth of the radius
        {{50, 25}, 0.75f, 4.0f / 9}, // half the radius, above
    };
    for (const Case& c : cases) {
        pressAt(&w, c.at);
        releaseAt(&w, c.at);
        EXPECT_NEAR(w.hueSaturation().first, c.hue, 1e-6) << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(w.hueSaturation().second, c.saturation, 1e-6) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(spy.count(), 4);
    pressAt(&w, {60, 50});
    w.setHueSaturation({0.5f, 0.5f});
    EXPECT_EQ(spy.count(), 4);
    releaseAt(&w, {60, 50});
    EXPECT_EQ(spy.count(), 5);
}

TEST(HueSaturationWidget, WheelColoursAndItsCache)
{
    EXPECT_EQ(HueSaturationWidget::colorOf(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(HueSaturationWidget::colorOf(1.0 / 3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(HueSaturationWidget::colorOf(-0.25, 2), qRgb(128, 0, 255)); // wraps; saturation capped
    EXPECT_EQ(HueSaturationWidget::colorOf(0.6, 0), qRgb(128, 128, 128));
    EXPECT_EQ(HueSaturationWidget::colorOf(0, 0.5), qRgb(191, 64, 64));

    HueSaturationWidget w;
    w.resize(101, 101);
    w.grab();
    const qint64 key = w.wheel().cacheKey();
    EXPECT_EQ(w.wheel().size(), QSize(100, 100));
    EXPECT_EQ(w.wheel().pixel(50, 50), qRgb(128, 128, 128));    // gray centre
    EXPECT_EQ(qAlpha(w.wheel().pixel(0, 0)), 0);                 // outside the disc
    EXPECT_EQ(w.wheel().pixel(99, 50), HueSaturationWidget::colorOf(0, (49 / 50.0 - 0.1) / 0.9));
    w.grab();
    EXPECT_EQ(w.wheel().cacheKey(), key);
    w.resize(81, 90);
    w.grab();
    EXPECT_EQ(w.wheel().size(), QSize(80, 80));
}

// At rest (weight 0.5, radius 40 at scale 1) each sector is drawn in its
// channel's pure colour inside radius 40: a press there hits that channel.
TEST(GrayMixer, EachSectorHitsTheChannelItIsDrawnIn)
{
    InstalledStyle style{"ModernDarkShadow", 1.0};
    GrayMixer m;
    m.resize(300, 300);
    QImage shown(m.size(), QImage::Format_RGB32);
    m.render(&shown);
    const QRgb pure[6] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                          qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0)};
    for (int a = 30; a < 360; a += 60) {
        const QPoint at = mixerPoint(m, a, 28);
        const int channel = m.hitTest(at).first;
        ASSERT_GE(channel, 0);
        ASSERT_LT(channel, 6);
        EXPECT_EQ(shown.pixel(at), pure[channel]) << a;
    }
}

// A weight's hexagon radius is 15 + (w + 2) / 5 × 49 at scale 1, to the
// nearest pixel; the centre of a 300-px mixer is pixel (149, 149).
TEST(GrayMixer, WeightsSpanFifteenToSixtyFourPixelsFromTheCentrePixel)
{
    InstalledStyle style{"ModernDarkShadow", 1.0};
    GrayMixer m;
    m.resize(300, 300);
    const struct {
        float weight;
        int radius;
    } rows[] = {{-2.0f, 15}, {3.0f, 64}, {0.5f, 40}, {1.0f, 44}};
    for (const auto& r : rows)
        EXPECT_EQ(m.radiusOf(r.weight), r.radius) << r.weight;
    // 30 px right of the centre, along the red sector's edge direction.
    const auto hit = m.hitTest(QPoint(179, 149));
    EXPECT_EQ(hit.first, kRed);
    EXPECT_NEAR(hit.second, (30 - 15) * 5 / 49.0f - 2, 1e-5f);
}

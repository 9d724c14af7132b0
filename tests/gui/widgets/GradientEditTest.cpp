/*
 * Drives a gradient editor by mouse and through its stop pop-up, and compares its drawing with
 * colours worked out from the stops. The fixture sizes the editor so that one pixel is one
 * hundredth of the gradient, which lets the tests write pointer places as positions. During a drag
 * gradient() changes at once, while dataChanged waits until the drag ends and then comes once. The
 * drawing tests check the painted strip against a second calculation and the disabled colours
 * through gradientColumns.
 */
#include "gui/widgets/GradientEdit.h"

#include "WidgetTestSupport.h"

#include "gui/PopupDialog.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientStrip.h"
#include "gui/widgets/OrvikSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <cmath>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::DataStorage::GradientData;
using Orvik::GUI::GradientEdit;

namespace {

GradientData::Stop editStop(float position, QColor color, int opacity = 100, bool colorOn = true)
{
    // Opacity is in percent, and fields not set here keep their defaults.
    GradientData::Stop s;
    s.position = position;
    s.color = ColorExchange(color);
    s.opacity = opacity;
    s.colorEnabled = colorOn;
    return s;
}

// The editor hands its stop editor (and the shared colour set it holds) to a
// deferred deletion; without an event loop it would outlive the test.
struct DeleteDeferredOnExit {
    ~DeleteDeferredOnExit() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// An editor whose hit-test span is 100 pixels: column r + k is position k / 100.
struct EditFixture {
    DeleteDeferredOnExit flush; // destroyed after the editor
    GradientEdit edit;
    int r = 0;
    EditFixture()
    {
        r = edit.markerRadius();
        // Columns r to r + 100 make 101, and a marker radius is left free on both sides.
        edit.resize(101 + 2 * r, 48);
    }
    int markerRow() const { return edit.height() - r - 3; }
    int bandTop() const { return edit.height() - 2 * r - 3; }
    // Rounding matters: 0.29 × 100 comes out just below 29 in binary, and cutting it off would
    // give column 28.
    QPoint at(double position, int y) const { return QPoint(r + int(std::lround(position * 100)), y); }
    QPoint marker(int stop) const { return QPoint(edit.hitColumn(edit.gradient().stops[stop].position), markerRow()); }
};

// The strip's colour at column j of t, straight from the stops (opaque stops).
QRgb expectedColumn(const GradientData& g, int j, int t)
{
    const auto& s = g.stops;
    const int n = int(s.size());
    auto color = [&](int i) { return s[i].color.toQColor(); };
    const float w = float(j) / float(t);
    if (j == 0 || w <= s[0].position)
        return color(0).rgba();
    if (w >= s[n - 1].position)
        return color(n - 1).rgba();
    // v becomes the last stop left of w, which needs stops sorted by position. The two returns
    // above keep w strictly between the end stops, so v + 1 is a valid index.
    int v = 0;
    for (int i = 0; i <= n - 2; ++i)
        if (s[i].position < w)
            v = i;
    int a = v, b = v + 1;
    // Both searches step over stops whose colour is switched off and halt at the end stops. With
    // stops at 0, 0.3, 0.45, 0.7 and 1, the middle two of the first four off, w = 0.5 starts from
    // 0.45 and goes back to 0, while b stays at 0.7.
    while ((w <= s[a].position || !s[a].colorEnabled) && a > 0)
        --a;
    while ((w > s[b].position || !s[b].colorEnabled) && b < n - 1)
        ++b;
    // Here s[a] lies left of w and s[b] at or right of it, so the divisor is above zero.
    const float f = (w - s[a].position) / (s[b].position - s[a].position);
    const float h = g.smoothness * 0.01f;
    // Smoothness blends a straight ramp with an S-shaped one. At f = 0.25, smoothness 0 gives 0.25
    // and smoothness 100 gives 2.5 × 0.0625 = 0.15625.
    const float l = h * (3 - 2 * f) * f * f + (1 - h) * f;
    const QColor ca = color(a), cb = color(b);
    auto mixed = [l](int x, int y) { return int(x * (1 - l) + y * l); };
    return qRgb(mixed(ca.red(), cb.red()), mixed(ca.green(), cb.green()), mixed(ca.blue(), cb.blue()));
}

} // namespace

TEST(GradientEdit, PressesNearTheEndsAddNothing)
{
    for (double p : {0.0, 0.01, 0.99, 1.0, 0.5}) {
        SCOPED_TRACE(p);
        EditFixture f;
        QSignalSpy changed(&f.edit, &GradientEdit::dataChanged);
        const QPoint at = f.at(p, f.bandTop());
        // All five places hit the band, so it is the press handling, not the hit test, that turns
        // down those close to an end.
        EXPECT_EQ(f.edit.hitTest(at), GradientEdit::HitBand);
        pressAt(&f.edit, at);
        releaseAt(&f.edit, at);
        const bool adds = p == 0.5;
        EXPECT_EQ(f.edit.gradient().stops.size(), adds ? 3u : 2u);
        EXPECT_EQ(changed.count(), adds ? 1 : 0);
        if (adds) {
            EXPECT_FLOAT_EQ(f.edit.gradient().stops[1].position, 0.5f);
        }
    }
}

TEST(GradientEdit, EndStopsNeverMove)
{
    for (int stop : {0, 1}) {
        EditFixture f;
        QSignalSpy changed(&f.edit, &GradientEdit::dataChanged);
        const QPoint from = f.marker(stop);
        pressAt(&f.edit, from);
        EXPECT_EQ(f.edit.selected(), stop);
        dragTo(&f.edit, f.at(0.5, f.markerRow()));
        // Twenty pixels below the editor an inner stop would be removed; an end stop has to
        // survive this too.
        dragTo(&f.edit, QPoint(from.x(), f.edit.height() + 20));
        releaseAt(&f.edit, QPoint(from.x(), f.edit.height() + 20));
        ASSERT_EQ(f.edit.gradient().stops.size(), 2u);
        EXPECT_FLOAT_EQ(f.edit.gradient().stops[std::size_t(stop)].position, float(stop));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(GradientEdit, DraggingOffRemovesAndBackRestoresTheStop)
{
    EditFixture f;
    GradientData g;
    g.addStop(editStop(0.5f, Qt::red, 40));
    // A flag away from its default shows later that the whole stop comes back, not just its colour
    // and position.
    g.stops[1].opacityEnabled = false;
    f.edit.setGradient(g);
    QSignalSpy changed(&f.edit, &GradientEdit::dataChanged);

    pressAt(&f.edit, f.marker(1));
    dragTo(&f.edit, f.at(0.6, f.markerRow()));
    EXPECT_NEAR(f.edit.gradient().stops[1].position, 0.6f, 1e-6f);
    dragTo(&f.edit, f.at(0.6, f.edit.height() + 5));
    EXPECT_EQ(f.edit.gradient().stops.size(), 2u); // at once, before any release
    EXPECT_EQ(f.edit.selected(), -1);

    // The button is still held, so the same drag puts the removed stop back, at the pointer's new
    // position.
    dragTo(&f.edit, f.at(0.3, f.markerRow()));
    ASSERT_EQ(f.edit.gradient().stops.size(), 3u);
    // This refers into the stop list, so it must not be used once the next drag removes the stop.
    const auto& back = f.edit.gradient().stops[1];
    EXPECT_NEAR(back.position, 0.3f, 1e-6f);
    EXPECT_EQ(back.color.toQColor(), QColor(Qt::red));
    EXPECT_FALSE(back.opacityEnabled);
    EXPECT_TRUE(back.colorEnabled);
    EXPECT_EQ(changed.count(), 0);

    // Leaving over the top edge removes the stop just as leaving below does.
    dragTo(&f.edit, f.at(0.3, -4));
    releaseAt(&f.edit, f.at(0.3, -4));
    EXPECT_EQ(f.edit.gradient().stops.size(), 2u);
    EXPECT_EQ(changed.count(), 1);
}

TEST(GradientEdit, LostReleaseEndsTheDrag)
{
    EditFixture f;
    QSignalSpy changed(&f.edit, &GradientEdit::dataChanged);
    pressAt(&f.edit, f.at(0.5, f.bandTop()));
    // The move ends the drag without being applied: the stop stays at 0.5, not 0.7, and the change
    // is announced now.
    hoverAt(&f.edit, f.at(0.7, f.markerRow())); // no button held any more
    EXPECT_EQ(changed.count(), 1);
    hoverAt(&f.edit, f.at(0.8, f.markerRow()));
    EXPECT_NEAR(f.edit.gradient().stops[1].position, 0.5f, 1e-6f);
}

TEST(GradientEdit, StripColumnsMatchTheStops)
{
    GradientData flagged;
    flagged.stops = {editStop(0.0f, QColor(0, 0, 255)), editStop(0.3f, QColor(255, 0, 0), 100, false),
                     editStop(0.45f, QColor(0, 255, 0), 100, false), editStop(0.7f, QColor(250, 250, 0)),
                     editStop(1.0f, QColor(20, 40, 60))};
    GradientData inside; // columns outside the stops take the end stops' colours
    inside.stops = {editStop(0.25f, QColor(200, 10, 10)), editStop(0.75f, QColor(10, 10, 200))};
    // Zero smoothness tests the straight ramp.
    inside.smoothness = 0;
    for (const GradientData* g : {&flagged, &inside}) {
        EditFixture f;
        f.edit.resize(300, 40);
        f.edit.setGradient(*g);
        const QImage shot = f.edit.grab().toImage();
        const QRect strip = f.edit.stripRect();
        const int t = strip.width();
        for (int j = 0; j < t; ++j) {
            const QRgb want = expectedColumn(*g, j, t);
            const QRgb got = shot.pixel(strip.left() + j, strip.top() + 1);
            // The limit is for the three channel differences added together, about one step per
            // channel.
            ASSERT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                          std::abs(qBlue(got) - qBlue(want)),
                      3)
                << "column " << j;
        }
    }
}

TEST(GradientEdit, DisabledStripIsLightGreyKeepingAlpha)
{
    GradientData g;
    g.stops = {editStop(0.0f, QColor(0, 0, 0), 40), editStop(1.0f, QColor(255, 0, 0), 100)};
    std::vector<QRgb> columns(64);
    Orvik::GUI::gradientColumns(g, Orvik::GUI::gradientStopColors(g, nullptr), 64, false, columns.data());
    for (QRgb c : columns) {
        EXPECT_EQ(qRed(c), qGreen(c));
        EXPECT_EQ(qRed(c), qBlue(c));
        EXPECT_GE(qRed(c), 51);
    }
    // Black is lifted to 51, a fifth of 255, which is why no column may be darker.
    EXPECT_EQ(qRed(columns.front()), 51);
    // 40 percent of 255 is 102, so greying leaves the alpha alone.
    EXPECT_EQ(qAlpha(columns.front()), 102);
    // The last of 64 columns lies just before the end stop, so its alpha may fall a little short
    // of 255.
    EXPECT_GT(qAlpha(columns.back()), 250);
}

TEST(GradientEdit, StopPopupShowsEndAndInnerStops)
{
    EditFixture f;
    f.edit.show();
    GradientData g;
    g.addStop(editStop(0.42f, Qt::green, 60));
    f.edit.setGradient(g);
    QSignalSpy eyedropper(&f.edit, &GradientEdit::EyedropperEnabled);
    // The same editor object serves both openings below, so it carries its earlier contents into
    // the second one.
    auto* editor = f.edit.stopEditor();

    f.edit.openStopPopup(0);
    ASSERT_TRUE(f.edit.popup());
    EXPECT_TRUE(f.edit.popup()->isVisible());
    EXPECT_FALSE(editor->positionBox()->isEnabled());
    EXPECT_EQ(editor->positionBox()->value(), 0);
    EXPECT_FALSE(editor->colorCheck()->isEnabled());
    EXPECT_FALSE(editor->opacityCheck()->isEnabled());
    f.edit.popup()->done(0);
    // One notice for opening and one for closing; the closing one carries false.
    ASSERT_EQ(eyedropper.count(), 2);
    EXPECT_EQ(eyedropper.at(1).at(0).toBool(), false);

    f.edit.hitTest(f.marker(1));
    f.edit.openStopPopup(1);
    EXPECT_TRUE(editor->positionBox()->isEnabled());
    // Whole percents from 1 to 99 keep an inner stop off both ends.
    EXPECT_EQ(editor->positionBox()->minimum(), 1);
    EXPECT_EQ(editor->positionBox()->maximum(), 99);
    EXPECT_EQ(editor->positionBox()->value(), 42);
    EXPECT_EQ(editor->opacityBox()->value(), 60);
    EXPECT_EQ(eyedropper.at(2).at(0).toBool(), true);
    EXPECT_EQ(eyedropper.at(2).at(1).toInt(), 1);
    // The narrower range of an inner stop clamped the end stop's 0 without
    // touching the gradient.
    EXPECT_EQ(f.edit.gradient().stops[1].opacity, 60);
    EXPECT_FLOAT_EQ(f.edit.gradient().stops[1].position, 0.42f);

    // An edit in the pop-up lands in the gradient and is announced.
    QSignalSpy changed(&f.edit, &GradientEdit::dataChanged);
    // Changing the editor's own stop does nothing to the gradient by itself; the signal below
    // makes the gradient take it over.
    editor->stop.opacity = 15;
    editor->stop.position = 0.8f;
    emit editor->ParamsChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.edit.gradient().stops[1].opacity, 15);
    EXPECT_FLOAT_EQ(f.edit.gradient().stops[1].position, 0.8f);
    f.edit.popup()->done(0);
}

// Decorations: repaint requests (batched, full or dirty, only while
// connected, surviving Reset), the dirty area each paint reports (the old
// and new covered areas, grown and snapped to 8 pixels), bounds, shape
// lookup and hit tests, style changes by id and a connected decoration
// destroyed without ending the process.
#include "view/Decoration.h"

#include "storage/Region.h"
#include "support/LogCapture.h"
#include "view/ClipperItem.h"
#include "view/FastViewport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik;
using Orvik::GPU::cDecoShape;
using Orvik::GPU::Decoration;

namespace {

const IRect kDecoView(0, 0, 200, 100);

// One frame's collection: the dirty region, the answer and the ants count.
struct DecoFrame {
    DataStorage::Region dirty;
    bool painted = false;
    int ants = 0;
};

// The Repaint requests a decoration made, full or not, in order.
struct RepaintLog {
    explicit RepaintLog(Decoration& d)
    {
        QObject::connect(&d, &Decoration::Repaint, [this](bool full) { requests.push_back(full); });
    }
    std::vector<bool> requests;
};

DecoFrame collectDeco(Decoration& d)
{
    GPU::FastViewport viewport;
    DecoFrame f;
    f.painted = d.TestPaint(viewport, f.dirty, kDecoView, true, &f.ants);
    return f;
}

// A decoration holding one visible area (inclusive edges) with id -1.
std::unique_ptr<Decoration> areaDeco(double l, double t, double r, double b)
{
    auto d = std::make_unique<Decoration>();
    d->AddArea(l, t, r, b, false, true, -1);
    d->Refresh();
    return d;
}

} // namespace

TEST(Decoration, RepaintRequestsFollowConnectionAndBatches)
{
    auto d = areaDeco(3, 3, 11, 11);
    RepaintLog spy(*d);
    // Not connected: silent.
    d->SetVisible(false);
    d->SetVisible(true);
    d->MarkChanged();
    d->Update();
    EXPECT_TRUE(spy.requests.empty());

    d->SetConnected(true);
    // A batch of edits and a transform inside it: one request at the end,
    // full because nothing was painted yet.
    d->MarkChanged();
    d->UpdateArea(-1, 5, 5, 20, 20, true);
    d->SetShapeVisible(-1, true);
    d->SetTransform(DAffineTransform(2, 0, 0, 0, 2, 0, 0, 0, 1));
    EXPECT_TRUE(spy.requests.empty());
    d->Update();
    EXPECT_EQ(spy.requests, std::vector<bool>{true});
    spy.requests.clear();

    // Once painted, a batch asks for the dirty area only; so does a move.
    EXPECT_TRUE(collectDeco(*d).painted);
    d->MarkChanged();
    d->Update();
    d->SetTransform(DAffineTransform());
    EXPECT_EQ(spy.requests, (std::vector<bool>{false, false}));
    spy.requests.clear();

    // Reset keeps the viewport's hold: hiding still asks for a full repaint.
    d->Reset(2, 1.0f, true, 5);
    EXPECT_TRUE(d->IsConnected());
    EXPECT_EQ(d->Flags(), Decoration::kConnected | Decoration::kRebuilding | Decoration::kVisible |
                              Decoration::kBoundsStale | Decoration::kGeometryStale);
    EXPECT_EQ(d->DrawOrder(), 5);
    d->SetVisible(false);
    EXPECT_EQ(spy.requests, std::vector<bool>{true});
    spy.requests.clear();

    d->SetConnected(false);
    d->SetVisible(true);
    EXPECT_TRUE(spy.requests.empty());
}

TEST(Decoration, DirtyAreaJoinsOldAndNewSnappedToEight)
{
    auto d = areaDeco(3, 3, 11, 11); // covers view pixels 3..12
    DecoFrame f = collectDeco(*d);
    EXPECT_TRUE(f.painted);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(0, 0, 16, 16))));
    EXPECT_EQ(d->PaintedRect(), IRect(0, 0, 16, 16));
    // Ending on a multiple of 8: the pixel of margin beyond it takes the next eight.
    EXPECT_EQ(collectDeco(*areaDeco(3, 3, 15, 15)).dirty.boundingRect(), IRect(0, 0, 24, 24));
    // Starting one past a multiple of 8: the margin stays within that eight.
    EXPECT_EQ(collectDeco(*areaDeco(9, 9, 11, 11)).dirty.boundingRect(), IRect(8, 8, 16, 16));

    // Moved right by 40: the old place and the new one.
    d->SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 40, 0, 1));
    f = collectDeco(*d);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(0, 0, 56, 16))));
    EXPECT_EQ(d->PaintedRect(), IRect(40, 0, 56, 16));

    // Moved out of the view: only the old place, clipped; then nothing.
    d->SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 500, 0, 1));
    f = collectDeco(*d);
    EXPECT_TRUE(f.painted);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(40, 0, 56, 16))));
    EXPECT_TRUE(d->PaintedRect().isEmpty());
    f = collectDeco(*d);
    EXPECT_FALSE(f.painted);
    EXPECT_TRUE(f.dirty.isEmpty());

    // Hiding the last shape erases once, then reports nothing.
    d->SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, -10, -10, 1)); // covers -7..2
    f = collectDeco(*d);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(0, 0, 8, 8))));
    d->MarkChanged();
    d->SetShapeVisible(-1, false);
    d->Update();
    f = collectDeco(*d);
    EXPECT_TRUE(f.painted);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(0, 0, 8, 8))));
    EXPECT_FALSE(collectDeco(*d).painted);

    // Hiding the whole decoration erases once as well.
    auto shown = areaDeco(3, 3, 11, 11);
    EXPECT_TRUE(collectDeco(*shown).painted);
    shown->SetVisible(false);
    f = collectDeco(*shown);
    EXPECT_TRUE(sameArea(f.dirty, DataStorage::Region(IRect(0, 0, 16, 16))));
    EXPECT_TRUE(shown->PaintedRect().isEmpty());
    EXPECT_FALSE(collectDeco(*shown).painted);
}

TEST(Decoration, AClipItemChangeRepaintsOnlyAConnectedDecorationOutsideBatches)
{
    auto d = areaDeco(3, 3, 11, 11);
    GPU::ClipperItem clip;
    d->SetClipper(&clip);
    RepaintLog spy(*d);
    clip.SetInside(true);
    EXPECT_TRUE(spy.requests.empty()); // not connected
    d->SetConnected(true);
    clip.SetInside(false);
    EXPECT_EQ(spy.requests, std::vector<bool>{true});
    spy.requests.clear();
    // A batch or a rebuild waits for its own end.
    d->MarkChanged();
    clip.SetInside(true);
    EXPECT_TRUE(spy.requests.empty());
    d->Update();
    spy.requests.clear();
    d->Reset(2, 1.0f, true, 0);
    clip.SetInside(false);
    EXPECT_TRUE(spy.requests.empty());
    d->Refresh();
    clip.SetInside(true);
    EXPECT_EQ(spy.requests, std::vector<bool>{true});
    d->SetConnected(false);
}

TEST(Decoration, AntsShapesKeepTheViewportAnimating)
{
    Decoration d;
    d.SetDrawMode(cDecoShape::kAnts);
    d.AddLine(10, 10, 30, 10, true, 1);
    d.AddLine(10, 20, 30, 20, true, 2);
    d.SetDrawMode(2);
    d.AddLine(10, 30, 30, 30, true, 3);
    d.Refresh();
    EXPECT_EQ(collectDeco(d).ants, 2);
    // Out of view: nothing drawn, nothing animated.
    d.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 0, 1000, 1));
    EXPECT_EQ(collectDeco(d).ants, 0);
}

TEST(Decoration, BoundsAndAffectedRegion)
{
    Decoration d;
    EXPECT_EQ(d.Bounds(), DRect(0, 0, 0, 0));
    d.AddArea(10, 20, 19, 39, true, true, 1);
    d.AddArea(50, 0, 59, 9, true, true, 2);
    d.AddArea(500, 500, 600, 600, true, false, 3); // hidden: not in the bounds
    d.Refresh();
    EXPECT_EQ(d.ShapeBounds(), DRect(10, 0, 60, 40));
    d.SetTransform(DAffineTransform(0.5, 0, 0, 0, 2, 0, 1, 1, 1));
    EXPECT_EQ(d.Bounds(), DRect(6, 1, 31, 81));

    struct Case {
        IRect dirty;
        bool affected;
    };
    const Case cases[] = {
        {{0, 0, 5, 100}, false}, // left of 6 - 1
        {{0, 0, 6, 100}, true},  // reaches the pixel of margin
        {{31, 0, 40, 100}, true},
        {{32, 0, 40, 100}, false},
        {{0, 81, 40, 90}, true},
        {{0, 82, 40, 90}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.IsAffected(DataStorage::Region(c.dirty)), c.affected)
            << c.dirty.left << "," << c.dirty.top;
    d.SetVisible(false);
    EXPECT_FALSE(d.IsAffected(DataStorage::Region(IRect(0, 0, 200, 200))));
}

TEST(Decoration, ShapesFoundAndHitByIdAndKind)
{
    Decoration d;
    d.AddLine(0, 0, 10, 0, true, 7);
    d.AddArea(20, 20, 29, 29, true, true, 7);
    d.AddArea(40, 40, 49, 49, true, true, -3);
    d.AddArea(40, 40, 59, 59, true, true, -4);
    d.AddArea(40, 40, 49, 49, true, false, -5); // hidden
    d.Refresh();
    EXPECT_EQ(d.FindShape(0, 7), d.Shape(0));
    EXPECT_EQ(d.FindShape(cDecoShape::kArea, 7), d.Shape(1));
    EXPECT_EQ(d.FindShape(cDecoShape::kPie, 7), nullptr);
    EXPECT_EQ(d.FindShape(0, 0), nullptr);

    // View points at scale 2: every visible hit, in list order.
    d.SetTransform(DAffineTransform(2, 0, 0, 0, 2, 0, 0, 0, 1));
    EXPECT_EQ(d.HitTest({90, 90}, cDecoShape::kHitInside), (std::vector<int>{-3, -4}));
    EXPECT_EQ(d.HitTest({110, 110}, cDecoShape::kHitInside), (std::vector<int>{-4}));
    EXPECT_TRUE(d.HitTest({150, 150}, cDecoShape::kHitInside).empty());

    // A followed clip item: inside limits the test to its area; outside
    // with the shapes wholly in it hits nothing.
    GPU::ClipperItem clip;
    clip.SetClipRect(DRect(0, 0, 100, 100));
    clip.SetInside(true);
    d.SetClipper(&clip);
    EXPECT_EQ(d.HitTest({90, 90}, cDecoShape::kHitInside), (std::vector<int>{-3, -4}));
    EXPECT_TRUE(d.HitTest({110, 110}, cDecoShape::kHitInside).empty());
    clip.SetClipRect(DRect(-100, -100, 1000, 1000));
    clip.SetInside(false);
    EXPECT_TRUE(d.HitTest({90, 90}, cDecoShape::kHitInside).empty());

    d.SetVisible(false);
    clip.SetClipRect(DRect());
    EXPECT_TRUE(d.HitTest({90, 90}, cDecoShape::kHitInside).empty());
}

TEST(Decoration, ShapeStyleChangesKeepGeometryAndStaySilent)
{
    Decoration d;
    d.SetColor(Qt::red);
    d.AddArea(0, 0, 9, 9, true, false, 4);
    d.SetColor(Qt::blue);
    d.AddArea(0, 0, 9, 9, true, true, 5);
    d.Refresh();
    d.SetConnected(true);
    RepaintLog spy(d);

    cDecoShape* before = d.FindShape(0, 4);
    d.SetShapeColor(4, Qt::red);
    EXPECT_EQ(d.FindShape(0, 4), before);
    d.SetShapeColor(4, Qt::green);
    d.SetShapeOpacity(4, 0.5f);
    d.SetShapeLinePattern(4, 0x300F0);
    auto* area = static_cast<GPU::cShapeArea*>(d.FindShape(0, 4));
    EXPECT_EQ(area->color(), QColor(Qt::green));
    EXPECT_EQ(area->opacity(), 0.5f);
    EXPECT_EQ(area->linePattern(), 0x300F0u);
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(area->rect(), DRect(0, 0, 10, 10));
    EXPECT_EQ(d.FindShape(0, 5)->color(), QColor(Qt::blue));
    EXPECT_TRUE(spy.requests.empty());
    d.SetConnected(false);
}

TEST(Decoration, DestroyedWhileConnectedIsLoggedNotFatal)
{
    Orvik::Test::CriticalLogCapture log;
    auto clip = std::make_unique<GPU::ClipperItem>();
    auto d = std::make_unique<Decoration>();
    d->SetClipper(clip.get());
    clip.reset();
    EXPECT_EQ(d->GetClipper(), nullptr);
    d->SetConnected(true);
    d.reset();
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.dv: Clipper Item destroyed before disconnect from decoration");
    EXPECT_TRUE(log.records()[1].startsWith("lib.dv: Decoration destroyed"));
}

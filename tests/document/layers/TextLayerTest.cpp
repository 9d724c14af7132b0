/*
 * Renders text records into pixel planes and checks their size, ink, warp, resolution and position
 * against numbers worked out by hand, against a second render made another way, or against the
 * toolkit. tlHolder builds a record around a text document, tlRender draws it, and tlBytes and
 * tlInk read the plane back for comparison by pixel or by total coverage. A test that sets a warp
 * calls UpdateWarpOutline before it renders or asks for the warped origin. Where two results could
 * agree because both are blank, a minimum of ink is demanded as well.
 */
#include "document/layers/TextLayer.h"

#include "document/DocumentData.h"
#include "document/DocumentLog.h"
#include "document/layers/RenderSupport.h"
#include "document/layers/TextWarp.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <QRgb>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvik;
using Orvik::Document::PlanePtr;
using Orvik::Document::TextLayer;
namespace XForm = Orvik::Document::XFormUtils;

namespace {

using TextHolder = TextLayer::sDataHolder;

// Makes a record that is ready to render but not yet drawn. The default box of 0 by 0 gives point
// text, and a box with a width gives text wrapped at that width. The plane starts at 0 by 0, so
// the first render has to size it.
TextLayer::DataPtr tlHolder(const QString& text, int pixelSize, DPoint box = {}, const char* family = "DejaVu Sans")
{
    TextLayer::DataPtr d = TextLayer::DataPtr::make();
    TextHolder* h = d.data();
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    h->document->setDefaultFont(font);
    h->document->setPlainText(text);
    h->boxSize = box;
    // Without a box the document keeps its default of no text width, so its lines break only where
    // the text has a line break.
    if (box.x > 0)
        h->document->setTextWidth(box.x);
    h->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
    return d;
}

// Draws with a default paint context in a document of 1000 by 1000 pixels. A null region asks for
// the full render; a non-null out receives the area that was written.
void tlRender(TextHolder& h, const DataStorage::Region* region = nullptr, DataStorage::Region* out = nullptr)
{
    QAbstractTextDocumentLayout::PaintContext context;
    h.Render(region, ISize{1000, 1000}, context, out);
}

// Copies one channel into a tightly packed buffer, so pixel (x, y) of r is at y * r.width() + x.
// An empty r stands for the whole plane. The buffer starts zeroed, so a channel the plane lacks
// reads as zeros instead of failing.
std::vector<std::uint8_t> tlBytes(const DataStorage::PixelPlane& plane, int id, IRect r = IRect())
{
    if (r.isEmpty())
        r = plane.rect();
    std::vector<std::uint8_t> out(std::size_t(r.width()) * std::size_t(r.height()));
    if (const DataStorage::DataChannel* c = plane.getChannel(id))
        DataStorage::getData(*c, r, out.data(), unsigned(r.width()));
    return out;
}

// Totals the alpha in units of one fully covered pixel: alphas 255, 255 and 51 add up to 561,
// which gives 2.2.
double tlInk(const DataStorage::PixelPlane& plane)
{
    double sum = 0;
    for (std::uint8_t v : tlBytes(plane, DataStorage::kChAlpha))
        sum += v;
    return sum / 255;
}

// Counts "lib.doc" warnings while alive.
struct TlWarnings {
    // The count is static because the toolkit takes a plain function as its handler, which has no
    // object to reach. Instances therefore share one count.
    static int& count()
    {
        static int n = 0;
        return n;
    }
    // Runs for each message while installed and passes none on to the previous handler, so other
    // output is silent in that time too.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString&)
    {
        if (type == QtWarningMsg && context.category && QByteArray(context.category) == "lib.doc")
            ++count();
    }
    // Installing a handler returns the one it replaces, which the destructor puts back. Resetting
    // the shared count here lets each loop pass start from 0, but it also means that two live
    // instances would disturb each other.
    TlWarnings() : previous(qInstallMessageHandler(handler)) { count() = 0; }
    ~TlWarnings() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

} // namespace

// 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre, stored as 2835, and the tab stop is
// 3500 / 72 = 48.61. Setting 300 first makes sure the expected values come from the second call
// and not from an earlier state.
TEST(TextLayer, SetDPIStoresDotsPerMetreAndTabStopsAndRefusesNonsense)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("a\tb"), 20);
    TextHolder* h = d.data();
    h->SetDPI(300, 300);
    h->SetDPI(72, 72);
    EXPECT_EQ(h->dpiImage.dotsPerMeterX(), 2835);
    EXPECT_EQ(h->dpiImage.dotsPerMeterY(), 2835);
    EXPECT_NEAR(h->document->defaultTextOption().tabStopDistance(), 48.61, 0.005);
    // Zero, negative and non-finite values (files, a reader's scale) keep the resolution.
    for (double bad : {0.0, -72.0, double(NAN), double(INFINITY)}) {
        // The bad value is tried on one axis at a time, so a valid partner must not get the call
        // accepted.
        h->SetDPI(bad, 72);
        h->SetDPI(72, bad);
        EXPECT_EQ(h->dpi.x, 72);
        EXPECT_EQ(h->dpi.y, 72);
        EXPECT_EQ(h->dpiImage.dotsPerMeterX(), 2835);
        EXPECT_NEAR(h->document->defaultTextOption().tabStopDistance(), 48.61, 0.005);
    }
}

TEST(TextLayer, ContentSizeIsCappedAndEmptyWithoutArea)
{
    // Only the side above the cap is cut: 20000 becomes 16000 while the height of 30 stays.
    TextLayer::DataPtr box = tlHolder(QStringLiteral("x"), 10, DPoint{20000, 30});
    EXPECT_EQ(box->ContentSize().x, 16000);
    EXPECT_EQ(box->ContentSize().y, 30);

    // Point text wider than the cap.
    TextLayer::DataPtr wide = tlHolder(QString(700, QLatin1Char('W')), 60);
    // The document itself must be wider than the cap, or the next check would not exercise it.
    ASSERT_GT(wide->document->size().width(), 20000);
    EXPECT_EQ(wide->ContentSize().x, 16000);

    TextLayer::DataPtr empty = tlHolder(QString(), 10, DPoint{0, 40});
    TextLayer::DataPtr none = TextLayer::DataPtr::make();
    none.data()->document->clear();
    EXPECT_EQ(none->ContentSize().x, 0);
    EXPECT_EQ(none->ContentSize().y, 0);
    // A new record is not warped: style 0 with bend 50.
    EXPECT_EQ(none->warp.bend, 50);
    EXPECT_FALSE(none->IsWarped());
}

TEST(TextLayer, PlaneSizesFollowTheContentInStepsOf64)
{
    struct Case {
        ISize plane;
        // The box width, and also the box height unless the plane starts empty, in which case the
        // height is 30.
        double side;
        ISize expected;
    };
    const Case cases[] = {
        {{0, 0}, 100, {128, 64}},
        {{512, 512}, 450, {512, 512}},
        {{512, 512}, 300, {320, 320}},
    };
    for (const Case& c : cases) {
        // Sizes round up to a multiple of 64: 100 by 30 needs 128 by 64, and 450 needs 512 because
        // 448 is too small. The 300 case needs 320, which shows that a plane of 512 also shrinks.
        TextLayer::DataPtr d = tlHolder(QStringLiteral("Sizes"), 12, DPoint{c.side, c.plane.width ? c.side : 30});
        d.data()->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, c.plane);
        tlRender(*d.data());
        EXPECT_EQ(d->pixels->width(), c.expected.width) << c.side;
        EXPECT_EQ(d->pixels->height(), c.expected.height) << c.side;
    }
}

// Wide text renders in tiles when the scratch images are small; the tiles
// must add up to the single-tile render pixel for pixel.
TEST(TextLayer, TilesOfASmallScratchLimitEqualOneLargeTile)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Tiles meet without seams %1 \u00e9\u00e8 ").arg(i);
    TextLayer::DataPtr a = tlHolder(text, 22, DPoint{5000, 70});
    TextLayer::DataPtr b = tlHolder(text, 22, DPoint{5000, 70});
    // A fractional position puts the glyphs off the pixel grid, so a tile that rounded its own
    // origin would differ from its neighbour.
    a.data()->position = b.data()->position = DPoint{3.25, 1.5};
    // The limit is not part of the record, so it has to be set just before the render it is meant
    // for.
    Document::Detail::SetScratchImageLimit(256);
    tlRender(*a.data());
    Document::Detail::SetScratchImageLimit(2048);
    tlRender(*b.data());
    ASSERT_EQ(a->pixels->size(), b->pixels->size());
    // Two blank planes would also compare equal, so real ink is required first.
    EXPECT_GT(tlInk(*a->pixels), 1000);
    for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue, DataStorage::kChAlpha})
        EXPECT_EQ(tlBytes(*a->pixels, id), tlBytes(*b->pixels, id)) << id;
}

TEST(TextLayer, RegionRenderEqualsTheFullRenderInsideTheRegion)
{
    const QString text = QStringLiteral("First line of text\nSecond line, longer than the first\nThird");
    TextLayer::DataPtr full = tlHolder(text, 24, DPoint{420, 110});
    tlRender(*full.data());
    TextLayer::DataPtr part = tlHolder(text, 24, DPoint{420, 110});
    // Giving the plane the size of the full render beforehand lets the same rectangle be read from
    // both planes.
    part.data()->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, full->pixels->size());
    const IRect r{40, 30, 300, 75};
    DataStorage::Region region(r);
    DataStorage::Region written;
    tlRender(*part.data(), &region, &written);
    // The written area may be larger than the region asked for, but it must not be smaller.
    EXPECT_TRUE(written.boundingRect().contains(r));
    for (int id : {DataStorage::kChRed, DataStorage::kChAlpha})
        EXPECT_EQ(tlBytes(*part->pixels, id, r), tlBytes(*full->pixels, id, r)) << id;
    // Outside what was drawn nothing was.
    EXPECT_EQ(tlInk(*part->pixels) > 0, true);
    EXPECT_LT(tlInk(*part->pixels), tlInk(*full->pixels));
}

TEST(TextLayer, WarpedInkStaysInsideTheWarpedOutline)
{
    for (int style = 1; style <= 15; ++style) {
        for (int orientation : {0, 1}) {
            TextLayer::DataPtr d = tlHolder(QStringLiteral("Warp me\nin two lines"), 26, DPoint{200, 70});
            TextHolder* h = d.data();
            h->warp = Document::sWarpParams{style, orientation, 60, 10, -15};
            // The first call builds the outline and returns true. The second finds nothing changed
            // and returns false.
            ASSERT_TRUE(h->UpdateWarpOutline());
            EXPECT_FALSE(h->UpdateWarpOutline());
            h->position = DPoint{10.5, 20.25};
            tlRender(*h);
            const DPoint origin = h->WarpedOrigin();
            // The part of a pixel by which the warped origin lies past the grid. Taking floor
            // keeps it within 0 to 1 for negative origins too: -0.25 gives 0.75, where cutting off
            // the decimals would give -0.25.
            const DPoint f{origin.x - std::floor(origin.x), origin.y - std::floor(origin.y)};
            // Moves the outline so that its bounds start at (0, 0), the same corner the plane is
            // measured from.
            const QPainterPath outline = h->warpOutline.translated(-h->warpBounds.left, -h->warpBounds.top);
            const DataStorage::PixelPlane& p = *h->pixels;
            const auto alpha = tlBytes(p, DataStorage::kChAlpha);
            int inked = 0, outside = 0;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    if (alpha[std::size_t(y) * std::size_t(p.width()) + std::size_t(x)] != 0) {
                        ++inked;
                        // Plane pixel x begins at x - f.x in outline coordinates. The square adds
                        // one pixel on each side for smoothing and rounding: with x = 5 and a
                        // fraction of 0.75 it runs from 3.25 to 6.25.
                        if (!outline.intersects(QRectF(x - f.x - 1, y - f.y - 1, 3, 3)))
                            ++outside;
                    }
            // Without this lower bound a warp that drew nothing would pass the check for stray
            // ink.
            EXPECT_GT(inked, 200) << style << "/" << orientation;
            EXPECT_EQ(outside, 0) << style << "/" << orientation;
        }
    }
}

TEST(TextLayer, UnpremultiplyMatchesTheToolkitForEveryAlphaAndValue)
{
    // The three colours of a pixel differ from one another in the first pass, so swapped channels
    // would show. Colours above their alpha occur as well, which proper premultiplied pixels never
    // have, and must still match the toolkit.
    std::vector<std::uint32_t> src(256), dst(256);
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c)
            src[c] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
        Document::Detail::UnpremultiplyRow(src.data(), dst.data(), 256);
        for (std::uint32_t c = 0; c < 256; ++c)
            ASSERT_EQ(dst[c], qUnpremultiply(src[c])) << a << " " << c;
        // Runs without colour (empty or black ink) beside single coloured pixels.
        for (std::uint32_t c = 0; c < 256; ++c)
            src[c] = c % 37 == 0 ? (a << 24) | c : (a << 24);
        // The length varies from 250 to 256 with the alpha, so rows of uneven length are covered
        // too. Entries of dst past that length still hold the first pass and are not compared.
        Document::Detail::UnpremultiplyRow(src.data(), dst.data(), 256 - int(a % 7));
        for (std::uint32_t c = 0; c < 256 - a % 7; ++c)
            ASSERT_EQ(dst[c], qUnpremultiply(src[c])) << a << " " << c;
    }
}

TEST(TextLayer, EmptyTextClearsThePlane)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("ink"), 20);
    tlRender(*d.data());
    ASSERT_GT(tlInk(*d->pixels), 10);
    d.data()->document->clear();
    d.data()->document->setTextWidth(0);
    DataStorage::Region out;
    tlRender(*d.data(), nullptr, &out);
    EXPECT_EQ(tlInk(*d->pixels), 0);
    // Removing old ink counts as a change, so the whole plane has to be reported although no glyph
    // was drawn.
    EXPECT_EQ(out.boundingRect(), d->pixels->rect());
}

// Hostile values from files give finite or empty results at once, with one
// warning where a size is refused.
TEST(TextLayer, HostileValuesRenderEmptyOrKeepTheirState)
{
    struct Case {
        const char* name;
        double scale;
        DPoint position;
        double dpi;
        int warnings;
    };
    const Case cases[] = {
        {"scale 1e9", 1e9, {0, 0}, 72, 1},
        {"NaN position", 1, {double(NAN), 0}, 72, 1},
        {"far position", 1, {1e300, 0}, 72, 1},
        {"infinite scale", double(INFINITY), {0, 0}, 72, 1},
        {"DPI 0", 1, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        TextLayer::DataPtr d = tlHolder(QStringLiteral("hostile"), 20, DPoint{120, 30});
        // A normal render first leaves ink in the plane. The zero ink expected later then proves
        // that the refused render cleared it.
        tlRender(*d.data());
        TextHolder* h = d.data();
        h->xform.scaleX = h->xform.scaleY = c.scale;
        h->position = c.position;
        h->SetDPI(c.dpi, c.dpi);
        // Counting starts after the resolution is set, so only messages from the render below are
        // counted. A resolution of 0 is refused by SetDPI, which leaves an ordinary render with no
        // warning.
        TlWarnings warnings;
        tlRender(*h);
        EXPECT_EQ(TlWarnings::count(), c.warnings) << c.name;
        // The 120-pixel box fits a plane of 128, so a refused size must not have enlarged it.
        EXPECT_LE(h->pixels->width(), 128) << c.name;
        if (c.warnings)
            EXPECT_EQ(tlInk(*h->pixels), 0) << c.name;
        else
            EXPECT_GT(tlInk(*h->pixels), 10) << c.name;
    }
}

TEST(TextLayer, RotationsThatCancelLeaveTheRenderAsItWas)
{
    TextLayer::ptr_t layer = TextLayer::ptr_t::make();
    TextLayer::DataPtr d = tlHolder(QStringLiteral("Turn and return"), 24, DPoint{220, 40});
    d.data()->position = DPoint{30.5, 20.25};
    layer.data()->SetData(d);
    layer.data()->SetOffset(30.5, 20.25);
    tlRender(*layer.data()->textData.detach());
    const PlanePtr first = layer->GetPixels();
    // The angles add up to 0, with partial sums back at 0 after the second, fifth, seventh and
    // last turns.
    for (float angle : {30.f, -30.f, 45.f, 10.f, -55.f, 20.f, -20.f, 90.f, -45.f, -45.f}) {
        XForm::sXForm current;
        layer->GetTransform(current);
        // Each edit is laid over the bounds the layer has by then, not over its first ones, so
        // errors could build up over the ten turns.
        const DRect box = current.MapRect(DRect{0, 0, current.size.x, current.size.y});
        XForm::sXForm edit;
        edit.SetParams({angle, 1, 1, 0, 0, 0, 0});
        edit.SetGeometry(DPoint{box.left, box.top}, DPoint{box.width(), box.height()});
        // This second reference makes the detach below produce a separate layer, so the edit reads
        // an unchanged source while it writes the result.
        const TextLayer::ptr_t source = layer;
        layer.detach()->ApplyTransform(source.get(), edit, ISize{1000, 1000}, nullptr, 0, nullptr);
    }
    EXPECT_NEAR(layer->textData->xform.angle, 0.f, 1e-4);
    const DPoint moved = layer->textData->position;
    // The turns may shift the layer. Moving it back to the starting position restores its place on
    // the pixel grid, so that only errors in the turning itself remain in the comparison.
    layer.detach()->MoveBy(30.5 - moved.x, 20.25 - moved.y);
    tlRender(*layer.data()->textData.detach());
    ASSERT_EQ(layer->GetPixels()->size(), first->size());
    const auto a = tlBytes(*first, DataStorage::kChAlpha);
    const auto b = tlBytes(*layer->GetPixels(), DataStorage::kChAlpha);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1) << i;
}

TEST(TextLayer, CopiesShareTheRecordUntilAMoveDetachesIt)
{
    TextLayer::ptr_t layer = TextLayer::ptr_t::make();
    layer.data()->SetData(tlHolder(QStringLiteral("shared"), 20));
    // The clone holds the same record, not a copy. MoveBy must detach before it writes, or the
    // position kept for undo would move as well.
    const TextLayer::ptr_t undo(layer->Clone());
    EXPECT_EQ(undo->textData.get(), layer->textData.get());
    layer.data()->MoveBy(5, 0);
    EXPECT_NE(undo->textData.get(), layer->textData.get());
    EXPECT_EQ(undo->textData->position.x, 0);
    EXPECT_EQ(layer->textData->position.x, 5);
    EXPECT_EQ(layer->textData->document->toPlainText(), QStringLiteral("shared"));
}

TEST(TextLayer, TabStopsFollowTheHorizontalResolution)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("a\tb"), 20);
    TextHolder* h = d.data();
    // Unequal resolutions tell the axes apart: a tab stop taken from the vertical one would be
    // 3500 / 144 = 24.3 instead of 48.6.
    h->SetDPI(72, 144);
    EXPECT_EQ(h->dpiImage.dotsPerMeterX(), 2835);
    EXPECT_EQ(h->dpiImage.dotsPerMeterY(), 5669);
    EXPECT_NEAR(h->document->defaultTextOption().tabStopDistance(), 3500.0 / 72, 1e-9);
    // Only the horizontal resolution changes.
    h->SetDPI(144, 144);
    EXPECT_EQ(h->dpiImage.dotsPerMeterX(), 5669);
    EXPECT_NEAR(h->document->defaultTextOption().tabStopDistance(), 3500.0 / 144, 1e-9);
}

// An arc pulls the box's top corners out to the left and up: the warped
// layer starts at the corner of the warped box's bounds, and a point of the
// warped plane goes back to the box point it came from.
TEST(TextLayer, WarpedOriginAndUnwarpFollowTheWarpedBox)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("abc"), 20, DPoint{200, 30});
    TextHolder* h = d.data();
    h->warp = Document::sWarpParams{1, 0, 50, 0, 0};
    h->position = DPoint{30, 40};
    h->UpdateWarpOutline();
    // An independent reference: the plain box outline is warped with the same parameters, and its
    // bounds give the expected corner.
    QPainterPath box;
    box.addRect(0, 0, 200, 30);
    Document::TextWarp::WarpPath(box, h->warp, DRect{0, 0, 200, 30});
    const QRectF b = box.boundingRect();
    ASSERT_LT(b.left(), -10);
    // The two offsets must differ clearly, or swapping left and top would go unnoticed.
    ASSERT_GT(std::fabs(b.left() - b.top()), 5);
    const DPoint origin = h->WarpedOrigin();
    EXPECT_NEAR(origin.x, 30 + b.left(), 1e-3);
    EXPECT_NEAR(origin.y, 40 + b.top(), 1e-3);

    Document::TextWarp::Map m;
    ASSERT_TRUE(Document::TextWarp::MakeMap(h->warp, DRect{0, 0, 200, 30}, m));
    const Document::TextWarp::Point p = Document::TextWarp::MapPoint({150, 15}, m);
    // Subtracting the corner of the bounds turns the mapped point into plane coordinates, which
    // UnwarpRect expects. The small rectangle around it must come back centred near (150, 15).
    const double px = p.x - b.left(), py = p.y - b.top();
    const DRect back = h->UnwarpRect(DRect{px - 1, py - 1, px + 1, py + 1});
    EXPECT_NEAR((back.left + back.right) / 2, 150, 2);
    EXPECT_NEAR((back.top + back.bottom) / 2, 15, 2);
}

// Without antialiasing no extra rows are drawn above the region: a region
// starting at the left edge but lower down is still drawn at its place.
TEST(TextLayer, UnsmoothedRegionAtTheLeftEdgeEqualsTheFullRender)
{
    const QString text = QStringLiteral("First line of text\nSecond line, longer than the first\nThird");
    TextLayer::DataPtr full = tlHolder(text, 24, DPoint{420, 110});
    full.data()->antialias = false;
    tlRender(*full.data());
    TextLayer::DataPtr part = tlHolder(text, 24, DPoint{420, 110});
    part.data()->antialias = false;
    part.data()->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, full->pixels->size());
    const IRect r{0, 30, 300, 75};
    DataStorage::Region region(r);
    tlRender(*part.data(), &region);
    EXPECT_GT(tlInk(*part->pixels), 100);
    for (int id : {DataStorage::kChRed, DataStorage::kChAlpha})
        EXPECT_EQ(tlBytes(*part->pixels, id, r), tlBytes(*full->pixels, id, r)) << id;
}

// The warped plane's corners lie outside the arc: a rectangle over the whole
// plane goes back to points of the box only.
TEST(TextLayer, UnwarpingPassesOverPointsOutsideTheWarpedBox)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("abc"), 20, DPoint{200, 30});
    TextHolder* h = d.data();
    h->warp = Document::sWarpParams{1, 0, 50, 0, 0};
    h->UpdateWarpOutline();
    QPainterPath box;
    box.addRect(0, 0, 200, 30);
    Document::TextWarp::WarpPath(box, h->warp, DRect{0, 0, 200, 30});
    const QRectF b = box.boundingRect();
    // Confirms that the corner has no source in the box. UnwarpPoint marks that with -1, which
    // would pull the left edge of the result below 0 if it were counted as a point.
    ASSERT_EQ(Document::TextWarp::UnwarpPoint({float(b.left()), float(b.top())}, h->warp, DRect{0, 0, 200, 30}).x,
              -1.f);
    const DRect back = h->UnwarpRect(DRect{0, 0, b.width(), b.height()});
    EXPECT_GE(back.left, 0);
    EXPECT_GE(back.top, 0);
    EXPECT_LE(back.right, 201);
    EXPECT_LE(back.bottom, 31);
    EXPECT_GT(back.width(), 100);
}

// The warp's fill is smoothed whatever the text asks: an unsmoothed warped
// layer still has partly covered edge pixels.
TEST(TextLayer, WarpedInkIsSmoothedEvenWithoutAntialiasing)
{
    TextLayer::DataPtr d = tlHolder(QStringLiteral("Warp me"), 26, DPoint{200, 40});
    TextHolder* h = d.data();
    h->antialias = false;
    h->warp = Document::sWarpParams{1, 0, 60, 0, 0};
    h->UpdateWarpOutline();
    tlRender(*h);
    int partial = 0;
    for (std::uint8_t a : tlBytes(*h->pixels, DataStorage::kChAlpha))
        partial += a > 0 && a < 255 ? 1 : 0;
    EXPECT_GT(partial, 100);
}

// A record without pixels, or a layer without a record, is left alone by
// the validation (nothing to conform).
TEST(TextLayer, ValidationWithoutPixelsOrRecordDoesNothing)
{
    Document::DocumentData doc;
    doc.SetSize(200, 100);
    TextLayer::ptr_t bare = TextLayer::ptr_t::make();
    TextLayer::DataPtr d = tlHolder(QString(), 20);
    // A null pointer, unlike the 0 by 0 plane that tlHolder supplies. Validation must not create a
    // plane here.
    d.data()->pixels = PlanePtr();
    bare.data()->SetData(d);
    bare.data()->Validate(doc, 0);
    EXPECT_FALSE(bare->textData->pixels);
    TextLayer::ptr_t none = TextLayer::ptr_t::make();
    none.data()->textData = TextLayer::DataPtr();
    none.data()->Validate(doc, 0);
    EXPECT_FALSE(none->textData);
}

// Scaled by 1.5 at a quarter-pixel offset the 31-pixel box ends at 46.75:
// text cut off by the box still inks the partly covered last row.
TEST(TextLayer, ScaledBoxKeepsItsPartlyCoveredLastRow)
{
    // Full blocks leave wide, solid rows, and three lines of 20-pixel text are taller than the
    // 31-pixel box, so the box has to cut them.
    const QString block(8, QChar(0x2588));
    TextLayer::DataPtr d = tlHolder(block + QLatin1Char('\n') + block + QLatin1Char('\n') + block, 20, DPoint{200, 31});
    TextHolder* h = d.data();
    // The vertical fraction of 0.25 plus 31 * 1.5 = 46.5 gives the end at 46.75, so row 46 is
    // three quarters covered and row 47 is untouched.
    h->position = DPoint{3.5, 2.25};
    h->xform.scaleX = h->xform.scaleY = 1.5;
    tlRender(*h);
    const DataStorage::PixelPlane& p = *h->pixels;
    // Row 47 must exist, since it is read below to show that it is blank.
    ASSERT_GT(p.height(), 47);
    const auto alpha = tlBytes(p, DataStorage::kChAlpha);
    const auto inkedIn = [&](int y) {
        int n = 0;
        for (int x = 0; x < p.width(); ++x)
            n += alpha[std::size_t(y) * std::size_t(p.width()) + std::size_t(x)] != 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkedIn(46), 50);
    EXPECT_EQ(inkedIn(47), 0);
}

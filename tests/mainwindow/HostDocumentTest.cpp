/*
 * Checks how a host's image turns into the layered document, and when applying it or opening a
 * project is refused. The fixture's tests make a small synthetic image, pass it with a new
 * workspace to buildHostDocument, and find the resulting layers through the ids which that call
 * leaves in DataUtils. Pixels are compared as 8-bit values, so images of either depth share the
 * same expectations. The colour services must be registered before any of this, which the fixture
 * does once; the last test needs only a bare layer group and goes without.
 */
#include "mainwindow/ApplyToHost.h"
#include "mainwindow/ClassifyLayers.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/ProjectIO.h"

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using Orvik::ISize;
using Orvik::MainWindow::BackgroundRgba;
using Orvik::MainWindow::buildHostDocument;

namespace {

// Each channel id is used as a bit position in the set.
constexpr ChannelSet kHostRgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
constexpr ISize kHostSize{70, 66}; // more than one tile

// An RGBA host image: colour ramps, alpha a(x) per column.
PixelPlane hostImage(int type, int (*alphaAt)(int x))
{
    PixelPlane plane(kHostRgba, type, kHostSize);
    // Multiplying by 257 spreads 8-bit values exactly over 16 bits: 0 stays 0 and 255 becomes
    // 65535, so converting back to 8 bits gives the starting value.
    const int scale = 257; // written through 16 bits whatever the plane holds
    std::vector<std::uint16_t> px(std::size_t(kHostSize.width) * kHostSize.height * 4);
    for (int y = 0; y < kHostSize.height; ++y)
        for (int x = 0; x < kHostSize.width; ++x) {
            std::uint16_t* p = &px[(std::size_t(y) * kHostSize.width + x) * 4];
            // The ramps stay within 8 bits over the whole image: at most 69 * 3 = 207 for red and
            // 65 * 2 = 130 for green.
            p[0] = std::uint16_t(x * 3 * scale);
            p[1] = std::uint16_t(y * 2 * scale);
            p[2] = std::uint16_t(100 * scale);
            // alphaAt must stay within 0 to 255, as anything larger would wrap in 16 bits.
            p[3] = std::uint16_t(alphaAt(x) * scale);
        }
    // The format describes the buffer, not the plane; the transfer converts to the type the plane
    // was made with.
    tSetData(plane, plane.rect(), px.data(), 0, PixelFormat(kHostRgba, kTypeUInt16));
    return plane;
}

// Reads a channel as tightly packed 8-bit rows. The conversion goes into a temporary channel, so
// the one passed in keeps its type and data.
std::vector<std::uint8_t> hostChannel8(const DataChannel& ch)
{
    DataChannel eight(ch, kTypeUInt8);
    std::vector<std::uint8_t> out(std::size_t(ch.width()) * ch.height());
    getData(eight, ch.rect(), out.data(), 0);
    return out;
}

// The layer must have pixels with an alpha channel; neither is checked here.
std::vector<std::uint8_t> hostAlpha8(const Layer& layer)
{
    return hostChannel8(*layer.GetPixels()->getChannel(kChAlpha));
}

// The workspace is declared first because data is built with its address, and members are
// constructed in that order and destroyed in reverse.
struct HostRun {
    HostRun() : ws(3, false), data(&ws) {}
    WorkSpace ws;
    ::DataUtils data;
};

} // namespace

class HostDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerColorServices(); }
};

TEST_F(HostDocument, AlphaAndSelectionBecomeTheMask)
{
    // No selection value means the host sent no selection at all, which is a different input from
    // a selection filled with 0. alphaMadeOpaque says whether the foreground's alpha should be
    // replaced with 255.
    struct Case {
        const char* name;
        int type;
        int (*alpha)(int x);
        std::optional<std::uint8_t> selection;
        bool alphaMadeOpaque;
    };
    const auto opaque = [](int) { return 255; };
    // Runs from 0 in the first column to exactly 255 in the last, x = 69; column 35 gives 8925 /
    // 69 = 129.
    const auto ramp = [](int x) { return x * 255 / 69; };
    const Case cases[] = {
        {"opaque", kTypeUInt8, opaque, std::nullopt, false},
        {"partial", kTypeUInt8, ramp, std::nullopt, true},
        {"partial 16-bit", kTypeUInt16, ramp, std::nullopt, true},
        {"selection 255", kTypeUInt8, ramp, std::uint8_t(255), true},
        {"selection 0", kTypeUInt8, ramp, std::uint8_t(0), true},
        {"selection 100", kTypeUInt8, ramp, std::uint8_t(100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run;
        const PixelPlane image = hostImage(c.type, c.alpha);
        std::optional<DataChannel> selection;
        // Left empty when the case has no selection, and a null pointer is then passed on.
        if (c.selection) {
            selection.emplace(kHostSize, kTypeUInt8);
            selection->fillRect(selection->rect(), &*c.selection);
        }
        buildHostDocument(run.data, run.ws, image, selection ? &*selection : nullptr, BackgroundRgba(),
                          QStringLiteral("cat.png"));
        const DocumentData& doc = *run.ws.GetDocument();
        const Layer& fg = *doc.FindLayer(run.data.foregroundTag);
        const Layer& original = *doc.FindLayer(run.data.originalTag);
        ASSERT_TRUE(fg.GetMask());
        EXPECT_EQ(fg.GetMask()->type(), kTypeUInt8);
        // Only this one bit has to be set; the other flags may have any value.
        EXPECT_EQ(fg.GetFlags() & 0x2u, 0x2u);
        EXPECT_TRUE(fg.GetBlendChannels().contains(kChMask));
        EXPECT_EQ(fg.GetPixels()->getChannelType(kChRed), c.type);

        const std::vector<std::uint8_t> mask = hostChannel8(*fg.GetMask());
        const std::vector<std::uint8_t> alpha = hostAlpha8(original);
        ASSERT_EQ(mask.size(), alpha.size());
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const int x = int(i % std::size_t(kHostSize.width));
            ASSERT_EQ(alpha[i], c.alpha(x)) << i; // the Original keeps what the host sent
            // A missing selection counts as 0, so "partial" and "selection 0" must produce the
            // same mask.
            const int s = c.selection.value_or(0);
            // The mask is the alpha scaled by the unselected share, rounded to nearest by the 127.
            // Alpha 129 with selection 100 gives (129 * 155 + 127) / 255 = 78. Selection 255
            // clears the mask, and selection 0 leaves the alpha as it was.
            ASSERT_EQ(mask[i], (c.alpha(x) * (255 - s) + 127) / 255) << i;
        }
        const std::vector<std::uint8_t> fgAlpha = hostAlpha8(fg);
        // Transparency has moved into the mask, so the foreground's own alpha must be full, or it
        // would count twice. In the "opaque" case the alpha is 255 already and there is nothing to
        // replace.
        for (std::size_t i = 0; i < fgAlpha.size(); ++i)
            ASSERT_EQ(fgAlpha[i], c.alphaMadeOpaque ? 255 : alpha[i]) << i;
        // The image read is untouched: the opaque alpha went into a copy.
        EXPECT_EQ(hostChannel8(*image.getChannel(kChAlpha)), alpha);
    }
}

// Apply with no foreground layer to take the cut-out from is refused with an
// exception, before anything is sent or the result code changes.
TEST_F(HostDocument, ApplyWithoutAForegroundLayerIsRefused)
{
    // An arbitrary starting value, compared again at the end to show that neither refusal wrote a
    // result code.
    std::uint16_t code = 0x1234;
    int sends = 0;
    // Reports success and counts its calls, so a refusal that came only after sending would show
    // in the count.
    const auto send = [&sends](const DataChannel&, int, Orvik::Detail::RectT<int>) { return ++sends > 0; };
    const ::DataUtils noWorkspace(nullptr);
    EXPECT_THROW(Orvik::MainWindow::applyToHost(nullptr, noWorkspace, &code, send), std::logic_error);
    HostRun run;
    // Builds a complete document first, so that the missing foreground is the only reason left for
    // the second refusal.
    buildHostDocument(run.data, run.ws, hostImage(kTypeUInt8, [](int) { return 255; }), nullptr, BackgroundRgba(),
                      QStringLiteral("cat.png"));
    run.data.foregroundTag = 0; // no layer has it
    EXPECT_THROW(Orvik::MainWindow::applyToHost(nullptr, run.data, &code, send), std::logic_error);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(code, 0x1234);
}

TEST_F(HostDocument, FourFixedLayersInOrderWithTheBackgroundColour)
{
    HostRun run;
    buildHostDocument(run.data, run.ws, hostImage(kTypeUInt8, [](int) { return 255; }), nullptr, BackgroundRgba(),
                      QStringLiteral("cat.png"));
    const DocumentData& doc = *run.ws.GetDocument();
    std::vector<std::uint32_t> order;
    for (const Layer::ptr_t& child : doc.RootGroup()->Children())
        order.push_back(child->GetId());
    EXPECT_EQ(order, (std::vector<std::uint32_t>{run.data.originalTag, run.data.foregroundTag, run.data.backgroundTag,
                                                 run.data.backgroundColorId}));

    ClassifyLayers found;
    // The cast is needed because the document is held as const here while the visitor is accepted
    // on a non-const layer. An id still 0 afterwards means that no layer had that name.
    const_cast<Layer*>(doc.Root().get())->Accept(found);
    EXPECT_EQ(found.Foreground, run.data.foregroundTag);
    EXPECT_EQ(found.Background, run.data.backgroundTag);
    EXPECT_EQ(found.Background_Color, run.data.backgroundColorId);
    EXPECT_EQ(found.Original, run.data.originalTag);
    EXPECT_EQ(found.Background_Original, 0u);
    EXPECT_EQ(run.data.source().level(0).size().width, kHostSize.width);

    // Default background (255, 102, 0), opaque, in an sRGB document.
    const PixelPlane& colour = *doc.FindLayer(run.data.backgroundColorId)->GetPixels();
    std::uint8_t px[4] = {};
    // Reads the bottom right pixel alone, since the right and bottom edges are exclusive. It lies
    // beyond the first tile, so a fill that stopped there would be noticed.
    tGetData(colour, Orvik::IRect{69, 65, 70, 66}, px, 0, PixelFormat(kHostRgba, kTypeUInt8));
    // A tolerance of one step leaves room for rounding in the colour conversion.
    EXPECT_NEAR(px[0], 255, 1);
    EXPECT_NEAR(px[1], 102, 1);
    EXPECT_NEAR(px[2], 0, 1);
    EXPECT_EQ(px[3], 255);
    const PixelPlane& blank = *doc.FindLayer(run.data.backgroundTag)->GetPixels();
    EXPECT_EQ(blank.getChannels().bits(), doc.GetChannels().bits());

    // The colour's own alpha reaches the plane.
    PixelPlane translucent(kHostRgba, kTypeUInt8, Orvik::ISize{2, 2}, colour.profile());
    // An alpha of 0.2 must arrive as 0.2 * 255 = 51. The plane shares the colour layer's profile.
    Orvik::MainWindow::fillBackgroundPlane(translucent, {0.0, 0.0, 1.0, 0.2});
    tGetData(translucent, Orvik::IRect{1, 1, 2, 2}, px, 0, PixelFormat(kHostRgba, kTypeUInt8));
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[3], 51);
}

TEST_F(HostDocument, ProjectsAreKnownByTheNativeFormatsNameOrItsShortForm)
{
    HostRun run;
    buildHostDocument(run.data, run.ws, hostImage(kTypeUInt8, [](int) { return 255; }), nullptr, BackgroundRgba(),
                      QStringLiteral("cat.png"));
    const QString unknown = QStringLiteral("Unknown preset file format, can't get a image info");
    // The comparison is case-sensitive: both accepted names must match exactly, and "orv" and
    // "Orv" are refused like a foreign format. An empty refusal means the project is accepted.
    const std::pair<const char*, QString> cases[] = {
        {"Orvik", QString()}, {"ORV", QString()}, {"orv", unknown}, {"Orv", unknown}, {"PNG", unknown}};
    for (const auto& [name, refusal] : cases) {
        // Each case works on its own copy with new metadata, so a format name set for one does not
        // carry over to the next.
        DocumentData doc(*run.ws.GetDocument());
        doc.SetMetaData(MetaData::ptr_t(new MetaData));
        doc.MetaSectionForEdit("/TMP/FileHints").detach()->SetValue("FileFormat", QLatin1String(name));
        ClassifyLayers layers;
        // The size passed is that of the document itself, so the format name is what decides
        // between the cases.
        EXPECT_EQ(Orvik::MainWindow::projectRefusal(&doc, kHostSize, layers), refusal) << name;
    }
}

TEST(ClassifyLayersTest, EachNameOnlyMatchesItsOwnField)
{
    LayerGroup root;
    // The first name begins like the Background one, and the third only adds an X to it. Matching
    // by prefix would wrongly fill Background, which has to stay 0.
    const char* names[] = {"[_ORVIK_Quillmere_Background_Original_]", "[_ORVIK_Quillmere_Foreground_]",
                           "[_ORVIK_Quillmere_Background_]X", "other"};
    std::uint32_t id = 1;
    for (const char* n : names) {
        auto* layer = new RasterLayer;
        // Ids follow the order of the names from 1, so 0 remains free to mean not found.
        layer->SetId(id++);
        layer->SetName(QLatin1String(n));
        root.InsertLayer(Layer::ptr_t(layer), 0, 1);
    }
    ClassifyLayers found;
    root.Accept(found);
    EXPECT_EQ(found.Background_Original, 1u);
    EXPECT_EQ(found.Foreground, 2u);
    EXPECT_EQ(found.Background, 0u);
    EXPECT_EQ(found.Background_Color, 0u);
    EXPECT_EQ(found.Original, 0u);
}

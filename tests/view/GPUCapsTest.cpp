/*
 * Checks how the adapter's capability record turns into a verdict, an error text, a depth format
 * and a working device. The tests start from a capable software adapter, spoil one or two values,
 * and hand the config to ViewFixture before asking the widget anything. Verdicts are read from
 * CheckVideoCard, reasons from the shared GPUCaps record and the captured critical log. The later
 * tests follow the device itself through creation, loss and reset, and then the stack of current
 * contexts.
 */
#include "ViewFixture.h"
#include "support/LogCapture.h"

#include <cstring>

using namespace Orvik;
using namespace Orvik::Test;
using GPU::GPUCaps;

namespace {

// Looks for a fragment, since a record may carry more text around it; an empty list gives false.
bool anyContains(const QStringList& records, const QString& text)
{
    for (const QString& r : records)
        if (r.contains(text))
            return true;
    return false;
}

} // namespace

TEST(GPUCaps, VideoCardCheckTable)
{
    struct Case {
        const char* name;
        void (*change)(G::AdapterConfig&);
        bool passes;
        const char* logPart; // in the critical record when it fails
    };
    // The texture limit lies between 127, which fails, and 128, which passes. Lowering one side is
    // enough, and the message then gives the smaller value for both: height 127 is reported as
    // 127x127. Missing line texturing is fatal just in combination with a single blend stage; the
    // next test has it alone and passes.
    const Case cases[] = {
        {"capable", [](G::AdapterConfig&) {}, true, nullptr},
        {"128 texels", [](G::AdapterConfig& c) { c.caps.maxTextureWidth = 128; }, true, nullptr},
        {"127 texels", [](G::AdapterConfig& c) { c.caps.maxTextureHeight = 127; }, false,
         " Too small texture size: 127x127\n"},
        {"one stage", [](G::AdapterConfig& c) { c.caps.maxSimultaneousTextures = 1; }, false,
         " Not enough blend stages: 1\n"},
        {"no ARGB", [](G::AdapterConfig& c) { c.textureFormats.erase(G::Fmt::A8R8G8B8); }, false,
         " Not supported texture format: 32BGRA\n"},
        {"no textured lines and one stage",
         [](G::AdapterConfig& c) {
             c.caps.lineCaps = 0;
             c.caps.maxSimultaneousTextures = 1;
         },
         false, " Line texture-mapping is not supported\n"},
    };
    for (const Case& c : cases) {
        G::AdapterConfig config = G::AdapterConfig::capable();
        c.change(config);
        ViewFixture f(16, 16, config, false);
        CriticalLogCapture log;
        EXPECT_EQ(f.widget->CheckVideoCard(), c.passes) << c.name;
        if (c.logPart) {
            EXPECT_TRUE(anyContains(log.records(), QString::fromLatin1(c.logPart))) << c.name;
            EXPECT_TRUE(GPUCaps::Get(0)->ErrorText().contains(QString::fromLatin1(c.logPart))) << c.name;
            // A failed check leaves -1 in the shared record, so the second call below must repeat
            // the same verdict from there.
            EXPECT_EQ(GPUCaps::Get(0)->state, -1);
        }
        // The check is made once per record.
        EXPECT_EQ(f.widget->CheckVideoCard(), c.passes) << c.name;
    }
}

// Missing line texturing alone is a warning: both checks pass, but the box may open for the first
// one only.
TEST(GPUCaps, NoTexturedLinesWarnsOnceAndRuns)
{
    G::AdapterConfig config = G::AdapterConfig::capable();
    config.caps.lineCaps = 0;
    ViewFixture f(16, 16, config, false);
    int boxes = 0;
    GPU::GPUWidget::SetWarningBox([&](const QString&, const QString& text) {
        ++boxes;
        EXPECT_TRUE(text.contains(QStringLiteral("does not support line texture-mapping")));
    });
    EXPECT_TRUE(f.widget->CheckVideoCard());
    EXPECT_TRUE(f.widget->CheckVideoCard());
    EXPECT_EQ(boxes, 1);
    // The box callback holds a reference to the local counter, so it must be replaced before the
    // test returns; a later warning would otherwise write to a dead variable.
    GPU::GPUWidget::SetWarningBox([](const QString&, const QString&) {});
}

TEST(GPUCaps, FailedInitialisationTexts)
{
    {
        G::AdapterConfig config = G::AdapterConfig::capable();
        // With no adapter present the log must hold exactly one matching record, and the user's
        // text has its own wording.
        config.present = false;
        ViewFixture f(16, 16, config, false);
        CriticalLogCapture log;
        EXPECT_FALSE(f.widget->CheckVideoCard());
        EXPECT_EQ(log.records().count(QStringLiteral("lib.dv: DirectX not found in system!!!\n")), 1);
        EXPECT_TRUE(GPUCaps::Get(0)->ErrorText().startsWith(QStringLiteral("No graphic 3d accelerator has been found.\n")));
        // A widget without a device paints that text instead of a picture.
        f.widget->show();
        EXPECT_FALSE(f.widget->IsDeviceValid());
        EXPECT_EQ(f.widget->Context(), nullptr);
    }
    // The driver name picks the advice in the text: VGA.DLL leads to the Safe Mode hint, another
    // driver to the log file hint. Comparing both sides as booleans also proves that the other
    // hint is absent.
    for (const char* driver : {"VGA.DLL", "orvikraster.so"}) {
        G::AdapterConfig config = G::AdapterConfig::capable();
        std::strcpy(config.identifier.driver, driver);
        config.capsResult = G::Res::NotAvailable;
        ViewFixture f(16, 16, config, false);
        EXPECT_FALSE(f.widget->CheckVideoCard());
        const QString text = GPUCaps::Get(0)->ErrorText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Can't initialize hardware accelerator:\n")));
        EXPECT_EQ(text.contains(QStringLiteral("Safe Mode")), std::strcmp(driver, "VGA.DLL") == 0) << driver;
        EXPECT_EQ(text.contains(QStringLiteral("ORVIK.log")), std::strcmp(driver, "VGA.DLL") != 0) << driver;
    }
}

TEST(GPUCaps, DriverVersionAndErrorReport)
{
    G::AdapterConfig config = G::AdapterConfig::capable();
    // The version packs four 16-bit fields, highest first: 6, 14, 10 and 5 become 6.14.10.0005,
    // with the last one padded to four digits. The upper two need a 64-bit operand, as a shift by
    // 32 or 48 would overflow an int.
    config.identifier.driverVersion = (std::int64_t(6) << 48) | (std::int64_t(14) << 32) | (10 << 16) | 5;
    ViewFixture f(16, 16, config, false);
    GPUCaps* caps = GPUCaps::Get(0);
    ASSERT_TRUE(caps->Initialize());
    EXPECT_EQ(caps->driverVersion, QStringLiteral("6.14.10.0005"));
    EXPECT_FLOAT_EQ(caps->brushError, -0.5f);
    EXPECT_EQ(caps->maxTextureSize, 4096);
    CriticalLogCapture log;
    caps->ReportError(G::Res::DeviceLost, QStringLiteral("Something"));
    EXPECT_EQ(caps->ErrorText(), QStringLiteral("ERROR: Something[ 0x88760868 D3DERR_DEVICELOST ]\nVideocard: Software "
                                                "Raster Adapter ( orvikraster.so : 6.14.10.0005 )\nDeviceName: "
                                                "'\\\\.\\DISPLAY1'\n"));
    // Counted before the screen number 5 below, which adds a record of its own to the same
    // capture.
    ASSERT_EQ(log.records().size(), 1);
    // Every screen number shares one record.
    EXPECT_EQ(GPUCaps::Get(0), GPUCaps::Get(-1));
    EXPECT_EQ(GPUCaps::Get(5), GPUCaps::Get(0));
    EXPECT_TRUE(anyContains(log.records(), QStringLiteral("Invalid screenNum: 5")));
}

TEST(GPUCaps, DepthStencilChoice)
{
    struct Case {
        int colorBits, depth, stencil;
        int want;
        bool withoutD32;
    };
    // A wanted value of 0 means that no format fits. Depth and stencil of -1 on a 16-bit screen
    // give D16, while 24 with 8 on that screen gives nothing. A request for 32 bits is not lowered
    // to 24 when D32 is missing.
    const Case cases[] = {
        {16, -1, -1, G::Fmt::D16, false}, {32, 24, 8, G::Fmt::D24S8, false}, {32, 24, 0, G::Fmt::D24X8, false},
        {32, 32, 0, G::Fmt::D32, false},  {32, 32, 0, 0, true},              {16, 24, 8, 0, false},
        {32, 16, 8, 0, false},            {32, 24, 12, G::Fmt::D24S8, false},
    };
    for (const Case& c : cases) {
        G::AdapterConfig config = G::AdapterConfig::capable();
        if (c.withoutD32)
            config.depthFormats.erase(G::Fmt::D32);
        ViewFixture::resetAdapter(config);
        GPU::D3D::PixelFormat f;
        f.colorBits = c.colorBits;
        f.depthBits = c.depth;
        f.stencilBits = c.stencil;
        EXPECT_EQ(GPU::D3D::ChooseDepthStencilFormat(0, f), c.want) << c.colorBits << " " << c.depth << " " << c.stencil;
        // The call writes to the format it is given: a request for 12 stencil bits gets D24S8 and
        // must come back as 8 at most.
        EXPECT_LE(f.stencilBits, 8);
    }
}

TEST(GPUCaps, CreationWithoutAFittingDepthFormat)
{
    {
        // Depth and stencil asked for on a 16-bit screen: no format, no device.
        ViewFixture f(16, 16, G::AdapterConfig::capable(), false);
        // The format has to be set before show(), which is where the device is created.
        f.widget->Format().colorBits = 16;
        f.widget->Format().depthBits = 24;
        f.widget->Format().stencilBits = 8;
        f.widget->Format().width = f.widget->Format().height = 16;
        CriticalLogCapture log;
        f.widget->show();
        EXPECT_EQ(f.widget->Context(), nullptr);
        // The record shows a depth of 16 although 24 was asked for.
        EXPECT_TRUE(anyContains(log.records(), QStringLiteral("D3D::Create, Unsupported PixelFormat( [0] 16:16_8 )")));
    }
    {
        // Depth without stencil on an adapter without it: a device without a
        // depth buffer, whose format says so, so the depth mask stays off.
        G::AdapterConfig config = G::AdapterConfig::capable();
        config.depthFormats.erase(G::Fmt::D32);
        ViewFixture f(8, 8, config, false);
        f.widget->Format().depthBits = 32;
        f.widget->show();
        ASSERT_NE(f.device(), nullptr);
        EXPECT_FALSE(f.device()->presentParameters().enableAutoDepthStencil);
        EXPECT_EQ(f.context()->pixelFormat.depthBits, 0);
        ASSERT_TRUE(f.begin());
        // With a working depth buffer this mask would keep the 2x2 square from (2,2) to (4,4)
        // black. Here all 64 pixels must turn white, which proves that the mask calls had no
        // effect.
        f.widget->BeginDepthMask(true, 0.0f);
        const Detail::RectT<int> r(2, 2, 4, 4);
        f.widget->FillDepthRects(&r, 1);
        f.widget->EndDepthMask();
        const float quad[8] = {0, 0, 8, 0, 8, 8, 0, 8};
        f.widget->FillQuad(quad, Qt::white);
        f.widget->DisableDepthTest();
        EXPECT_TRUE(sameImage(f.image(), blank(8, 8, 0xFFFFFFFFu)));
        f.end();
    }
}

TEST(GPUCaps, LostThenNotResetThenOk)
{
    ViewFixture f(8, 8);
    ASSERT_NE(f.device(), nullptr);
    int cleanups = 0;
    auto conn = QObject::connect(f.widget.get(), &GPU::GPUWidget::CleanupGPU, [&](bool v) {
        EXPECT_TRUE(v);
        ++cleanups;
    });
    ASSERT_TRUE(f.begin());
    f.end();
    G::Device* dev = f.device();
    const int resets = dev->counters().reset;
    // The two scripted answers serve the two AcquireDevice calls below, in this order.
    // ReleaseDevice follows the failed call as well as the successful one.
    dev->scriptCooperativeLevel({G::Res::DeviceLost, G::Res::DeviceNotReset});
    EXPECT_FALSE(f.widget->AcquireDevice()); // lost: wait
    f.widget->ReleaseDevice();
    EXPECT_TRUE(f.widget->IsDeviceValid());
    EXPECT_TRUE(f.widget->AcquireDevice()); // not reset: release video memory, reset, ok
    f.widget->ReleaseDevice();
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(dev->counters().reset - resets, 1);
    EXPECT_EQ(f.context()->restoreFlags & 1, 1);
    // The vertex buffer is given up for the reset, and the next begin() has to create it again.
    EXPECT_FALSE(f.context()->vertexRing.HasBuffer());
    // The next frame restores the states and draws again.
    ASSERT_TRUE(f.begin());
    EXPECT_TRUE(f.context()->vertexRing.HasBuffer());
    const float quad[8] = {0, 0, 8, 0, 8, 8, 0, 8};
    f.widget->FillQuad(quad, Qt::red);
    EXPECT_TRUE(sameImage(f.image(), blank(8, 8, 0xFFFF0000u)));
    f.end();
    // The fixture is declared before the counter and so outlives it. Without this, a signal sent
    // during its teardown would reach a lambda whose counter is gone.
    QObject::disconnect(conn);
}

TEST(GPUCaps, CurrentContextStackNests)
{
    ViewFixture a(8, 8);
    auto other = std::make_unique<GPU::GPUWidget>();
    other->resize(8, 8);
    other->show();
    GPU::D3D::Context* ca = a.context();
    GPU::D3D::Context* cb = other->Context();
    ASSERT_TRUE(ca && cb);
    GPU::D3D::MakeCurrent(cb);
    GPU::D3D::MakeCurrent(ca);
    // Making the same context current twice nests, so ca takes two releases: the first leaves it
    // current, the second leaves none. cb was replaced by ca, not stacked under it, and does not
    // come back.
    GPU::D3D::MakeCurrent(ca);
    GPU::D3D::ReleaseCurrent();
    EXPECT_EQ(GPU::D3D::CurrentContext(), ca);
    GPU::D3D::ReleaseCurrent();
    EXPECT_EQ(GPU::D3D::CurrentContext(), nullptr); // making another current left the one below
    other.reset();
}

/*
 * Exercises cTexture, and the free texel functions beside it, against a device whose textures can
 * be read back. The usual path is that Init settles size and format, Lock hands out writable
 * texels, Unlock brings them to the device texture, and deviceTexel reads the result there.
 * Acquired must be declared before the textures of a test: they need its device and, being
 * declared later, are destroyed before it. The table tests call testUniformTexels and
 * convertTexels on plain memory and need no device. Refusals are recognised by a false result
 * together with the exact text captured from the critical log.
 */
#include "ViewFixture.h"
#include "support/LogCapture.h"
#include "view/Texture.h"

#include <QColor>

#include <cstring>
#include <vector>

using namespace Orvik;
using namespace Orvik::Test;
using namespace Orvik::GPU;

namespace {

// Writes one value into every texel of a whole lock and unlocks.
template <class T> bool fillTexture(cTexture& t, T value, int testUniform = 0)
{
    // T must be as wide as one texel of the format, because the column count is pitch / sizeof(T).
    // That count also covers row padding, if there is any. A refused lock returns false and is not
    // unlocked.
    sTextureLock lock;
    if (!t.Lock(lock, testUniform))
        return false;
    for (int y = 0; y < lock.rows; ++y)
        for (int x = 0; x < lock.pitch / int(sizeof(T)); ++x)
            std::memcpy(lock.bits + y * lock.pitch + x * int(sizeof(T)), &value, sizeof(T));
    t.Unlock(lock);
    return true;
}

// Reads what the device holds, not what was written to the lock, so conversions and substituted
// formats show up here. The texture must already have a device texture.
std::uint32_t deviceTexel(const cTexture& t, int x, int y, int level = 0)
{
    const auto& l = t.DeviceTexture()->level(level);
    std::uint32_t v = 0;
    // The texel size comes from the level itself: a 64 wide level with a pitch of 256 gives 4
    // bytes. Narrower texels fill only the low bytes of the zeroed result.
    const int bpp = l.pitch / l.width;
    std::memcpy(&v, l.bytes.data() + y * l.pitch + x * bpp, std::size_t(bpp));
    return v;
}

// Holds the device for the length of a test. A failed acquire is recorded but does not stop the
// test, since a fatal gtest assertion cannot be used in a constructor.
struct Acquired {
    ViewFixture f;
    explicit Acquired(const Platform::Gpu::AdapterConfig& c = Platform::Gpu::AdapterConfig::capable()) : f(8, 8, c)
    {
        EXPECT_TRUE(f.widget->AcquireDevice());
    }
    ~Acquired()
    {
        // Resources go while the device is still held; the fixture member is destroyed only after
        // this body, and the widget with it.
        f.context()->ReleaseResources(false);
        f.widget->ReleaseDevice();
    }
};

} // namespace

TEST(Texture, InitSizesToPowersOfTwoAndKeepsAnUnchangedTexture)
{
    Acquired a;
    cTexture t;
    t.Init(300, 100, TF_A8R8G8B8, 1, false, 1, 1);
    EXPECT_EQ(t.Width(), 256);
    // 100 becomes 64 although 128 is nearer, so sizes go down to a power of two, as 300 goes down
    // to 256.
    EXPECT_EQ(t.Height(), 64);
    EXPECT_EQ(t.Levels(), 1);
    ASSERT_TRUE(fillTexture<std::uint32_t>(t, 0xFF102030u));
    Platform::Gpu::Texture* dev = t.DeviceTexture();
    // With size and format unchanged, Init keeps the device texture and its contents, and also
    // ignores the new filter values of 0.
    t.Init(300, 100, TF_A8R8G8B8, 1, false, 0, 0);
    EXPECT_EQ(t.DeviceTexture(), dev);
    EXPECT_EQ(t.MinFilter(), 1); // the old filters stay
    // A size of 0 is raised to 1. The device texture of the old size is gone, so IsCreated is
    // false until texels are supplied again.
    t.Init(0, 0, TF_A8R8G8B8, 1, true, 0, 0);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.Height(), 1);
    EXPECT_FALSE(t.IsCreated());
}

// The result sorts a block into four kinds: 1 for one value everywhere, 0 for no usable
// uniformity, -1 for all texels zero, and -2 for zero alpha with differing colours. The 1 does not
// imply full opacity: A8L8 0x8020 gives 1 with alpha 0x80 and luminance 0x20 spread over the
// colour bytes, 0x80202020.
TEST(Texture, UniformTestTable)
{
    struct Case {
        const char* name;
        int format;
        std::vector<std::uint32_t> texels; // first value everywhere, then overrides at index 1...
        int result;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"transparent ARGB", TF_A8R8G8B8, {0x00000000u}, -1, 0},
        {"transparent, colours differ", TF_A8R8G8B8, {0x00000000u, 0x00FF0000u}, -2, 0x00FFFFFFu},
        {"one texel with alpha", TF_A8R8G8B8, {0x00000000u, 0x01000000u}, 0, 0},
        {"opaque colour", TF_A8R8G8B8, {0xFF123456u}, 1, 0xFF123456u},
        {"A8 zero", TF_A8, {0}, -1, 0},
        {"A8 200", TF_A8, {200}, 1, 0xC8000000u},
        {"A8 mixed", TF_A8, {200, 201}, 0, 0},
        {"L8", TF_L8, {0x40}, 1, 0xFF404040u},
        {"A8L8 opaque", TF_A8L8, {0x8020}, 1, 0x80202020u},
        {"A8L8 transparent differing", TF_A8L8, {0x0000, 0x0010}, -2, 0},
        {"R5G6B5 never", TF_R5G6B5, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        const int n = 128 * 128, size = texelSize(c.format);
        std::vector<std::uint8_t> block(std::size_t(n * size));
        for (int i = 0; i < n; ++i) {
            const std::uint32_t v = (i > 0 && i < int(c.texels.size())) ? c.texels[std::size_t(i)] : c.texels[0];
            std::memcpy(block.data() + i * size, &v, std::size_t(size));
        }
        // The odd texel sits in the middle of the block, not next to the first.
        if (c.texels.size() > 1) {
            // Index 1 is set back to the first value and the odd one goes to index 5000, which is
            // row 39, column 8 (39 * 128 + 8). A check of only the first texels or the first row
            // would miss it.
            const std::uint32_t first = c.texels[0], odd = c.texels[1];
            std::memcpy(block.data() + size, &first, std::size_t(size));
            std::memcpy(block.data() + 5000 * size, &odd, std::size_t(size));
        }
        // The marker makes a colour that was never written fail the comparison. For result 0 the
        // colour is not checked, so callers should not rely on it.
        std::uint32_t color = 0xDEADBEEFu;
        EXPECT_EQ(testUniformTexels(color, block.data(), 128, 128, c.format), c.result) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(color, c.color) << c.name;
        }
    }
}

TEST(Texture, ConversionTable)
{
    struct Case {
        int src, dst;
        std::uint32_t in, out;
    };
    const Case cases[] = {
        {TF_A8, TF_A8L8, 0x80, 0x80FF},           {TF_L8, TF_A8L8, 0x80, 0xFF80},
        {TF_A8, TF_A8R8G8B8, 0x80, 0x80FFFFFFu},  {TF_L8, TF_A8R8G8B8, 0x80, 0xFF808080u},
        {TF_A8L8, TF_A8R8G8B8, 0x4020, 0x40202020u}, {TF_X8R8G8B8, TF_A8R8G8B8, 0x00123456u, 0xFF123456u},
    };
    for (const Case& c : cases) {
        // Two equal texels are converted and the second is read back, so a wrong step in either
        // format's texel size shows. The formats differ in width: for A8 to A8R8G8B8 the source
        // moves by 1 byte and the destination by 4.
        std::uint8_t src[8] = {}, dst[16] = {};
        for (int i = 0; i < 2; ++i)
            std::memcpy(src + i * texelSize(c.src), &c.in, std::size_t(texelSize(c.src)));
        convertTexels(dst, c.dst, 8, src, 2, 1, c.src);
        std::uint32_t got = 0;
        std::memcpy(&got, dst + texelSize(c.dst), std::size_t(texelSize(c.dst)));
        EXPECT_EQ(got, c.out) << c.src << "->" << c.dst;
    }
    // A pair without a conversion throws instead of leaving the destination unset.
    std::uint8_t buf[4] = {};
    EXPECT_THROW(convertTexels(buf, TF_R5G6B5, 2, buf, 1, 1, TF_A8), std::logic_error);
}

TEST(Texture, UniformTilesShareOneDeviceTexture)
{
    Acquired a;
    cTexture t1, t2, t3, t4;
    for (cTexture* t : {&t1, &t2, &t3})
        t->Init(64, 64, TF_A8R8G8B8, 1, false, 0, 0);
    t4.Init(32, 32, TF_A8R8G8B8, 1, false, 0, 0);
    // Taken after the Init calls, so the difference below counts textures made by the fills alone:
    // one for the 64x64 pair and one for the 32x32 tile. Colour alone does not make tiles share;
    // the size must match too.
    const int created = a.f.device()->counters().createTexture;
    ASSERT_TRUE(fillTexture<std::uint32_t>(t1, 0xFF00FF00u, 1));
    ASSERT_TRUE(fillTexture<std::uint32_t>(t2, 0xFF00FF00u, 1));
    ASSERT_TRUE(fillTexture<std::uint32_t>(t4, 0xFF00FF00u, 1));
    EXPECT_EQ(t1.DeviceTexture(), t2.DeviceTexture());
    EXPECT_NE(t1.DeviceTexture(), t4.DeviceTexture());
    EXPECT_EQ(t1.Uniform(), 1);
    EXPECT_EQ(a.f.device()->counters().createTexture - created, 2);
    EXPECT_EQ(deviceTexel(t1, 5, 7), 0xFF00FF00u);
    // A whole lock of a shared texture drops it first: the shared one is never written.
    ASSERT_TRUE(fillTexture<std::uint32_t>(t1, 0xFFFF0000u));
    EXPECT_EQ(t1.Uniform(), 0);
    EXPECT_EQ(deviceTexel(t2, 5, 7), 0xFF00FF00u);
    EXPECT_EQ(deviceTexel(t1, 5, 7), 0xFFFF0000u);
    // Not uniform: its own texture.
    sTextureLock lock;
    ASSERT_TRUE(t3.Lock(lock, 1));
    // Indexing the lock as one flat array relies on a pitch of exactly 64 * 4 bytes. Texel (3, 1)
    // then has index 64 + 3 = 67, or 0x43, the value expected below.
    for (int i = 0; i < 64 * 64; ++i)
        reinterpret_cast<std::uint32_t*>(lock.bits)[i] = 0xFF000000u | std::uint32_t(i);
    t3.Unlock(lock);
    EXPECT_EQ(t3.Uniform(), 0);
    EXPECT_EQ(deviceTexel(t3, 3, 1), 0xFF000043u);
}

TEST(Texture, LockRectChecks)
{
    Acquired a;
    cTexture t;
    t.Init(16, 16, TF_A8R8G8B8, 1, false, 0, 0);
    CriticalLogCapture log;
    sTextureLock lock;
    // Right and bottom are exclusive: the first rectangle is 4 wide and 2 high. The second fits in
    // height but reaches x = 20 on a texture 16 wide.
    const Detail::RectT<int> inside(4, 4, 8, 6), outside(12, 12, 20, 14);
    // A partial lock needs existing contents around its rectangle, so it is refused until a whole
    // lock has created the texture.
    EXPECT_FALSE(t.LockRect(lock, inside, 0));
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Updated texture don't created\n")));
    ASSERT_TRUE(fillTexture<std::uint32_t>(t, 0xFF000000u));
    EXPECT_FALSE(t.LockRect(lock, outside, 0));
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Invalid locked rectange\n")));
    ASSERT_TRUE(t.LockRect(lock, inside, 0));
    EXPECT_EQ(lock.rows, 2);
    // The lock's bits start at the rectangle's corner, not at the texture's, so x and y count from
    // 0. The bytes 01 02 03 FF read back as 0xFF030201 because the lowest byte comes first.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(lock.bits + y * lock.pitch + x * 4, "\x01\x02\x03\xFF", 4);
    t.Unlock(lock);
    EXPECT_EQ(deviceTexel(t, 4, 4), 0xFF030201u);
    // (7, 5) is the last texel inside the rectangle and (8, 5) the first one to its right, which
    // must keep the old fill.
    EXPECT_EQ(deviceTexel(t, 7, 5), 0xFF030201u);
    EXPECT_EQ(deviceTexel(t, 8, 5), 0xFF000000u);
    cTexture never;
    EXPECT_FALSE(never.Lock(lock, 0));
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Texture not initialized\n")));
}

TEST(Texture, APartialLockRefreshesTheLevelsBelowItsRectangle)
{
    Acquired a;
    cTexture t;
    t.Init(16, 16, TF_A8R8G8B8, 1, true, 0, 0);
    ASSERT_TRUE(fillTexture<std::uint32_t>(t, 0xFF000000u));
    ASSERT_GE(t.DeviceTexture()->levelCount(), 3);
    sTextureLock lock;
    const Detail::RectT<int> rect(4, 4, 8, 8); // the lock points at it until the unlock
    ASSERT_TRUE(t.LockRect(lock, rect, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(lock.bits + y * lock.pitch + x * 4, "\x80\x80\x80\xFF", 4);
    t.Unlock(lock);
    // Each texel below is the mean of its 2x2 block: the rectangle halves
    // to (2, 2)-(4, 4), then to (1, 1)-(2, 2).
    EXPECT_EQ(deviceTexel(t, 2, 2, 1), 0xFF808080u);
    EXPECT_EQ(deviceTexel(t, 3, 3, 1), 0xFF808080u);
    // Texel (1, 1) here covers (2, 2)-(4, 4) of the top level and (4, 2) covers (8, 4)-(10, 6).
    // Both blocks touch the rectangle from outside and stay black.
    EXPECT_EQ(deviceTexel(t, 1, 1, 1), 0xFF000000u);
    EXPECT_EQ(deviceTexel(t, 4, 2, 1), 0xFF000000u);
    EXPECT_EQ(deviceTexel(t, 1, 1, 2), 0xFF808080u);
    EXPECT_EQ(deviceTexel(t, 0, 0, 2), 0xFF000000u);
}

TEST(Texture, MissingFormatsAreSubstituted)
{
    // The formats are removed before the device is acquired, because the fixture installs the
    // configuration when it is built.
    Platform::Gpu::AdapterConfig config = Platform::Gpu::AdapterConfig::capable();
    config.textureFormats.erase(Platform::Gpu::Fmt::A8);
    config.textureFormats.erase(Platform::Gpu::Fmt::A8L8);
    config.textureFormats.erase(Platform::Gpu::Fmt::R5G6B5);
    config.textureFormats.erase(Platform::Gpu::Fmt::X8R8G8B8);
    Acquired a(config);
    // A8 without A8 and A8L8: white with the tile's alpha.
    cTexture a8;
    a8.Init(4, 4, TF_A8, 1, false, 0, 0);
    sTextureLock lock;
    ASSERT_TRUE(a8.Lock(lock, 0));
    // The lock keeps the requested layout of one byte per texel even though the device texture has
    // four; the conversion shows up after Unlock. Texel (3, 2) is index 11, so its alpha is 11 *
    // 16 = 176, or 0xB0.
    for (int i = 0; i < 16; ++i)
        lock.bits[i] = std::uint8_t(i * 16);
    a8.Unlock(lock);
    EXPECT_EQ(a8.DeviceTexture()->format(), Platform::Gpu::Fmt::A8R8G8B8);
    EXPECT_EQ(deviceTexel(a8, 3, 2), 0xB0FFFFFFu);
    // X8R8G8B8 becomes A8R8G8B8 with opaque alpha.
    cTexture x8;
    x8.Init(2, 2, TF_X8R8G8B8, 1, false, 0, 0);
    ASSERT_TRUE(fillTexture<std::uint32_t>(x8, 0x00123456u));
    EXPECT_EQ(deviceTexel(x8, 1, 1), 0xFF123456u);
    // R5G6B5 has no substitute: logged and shown transparent.
    CriticalLogCapture log;
    cTexture r565;
    r565.Init(4, 4, TF_R5G6B5, 1, false, 0, 0);
    ASSERT_TRUE(fillTexture<std::uint16_t>(r565, 0xF800));
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Convertion not found for texture format: 3")));
    EXPECT_EQ(r565.Uniform(), -2);
    EXPECT_EQ(deviceTexel(r565, 1, 1), 0u);
}

TEST(Texture, FullScratchPoolSkipsTheUploadUntilABufferComesBack)
{
    Acquired a;
    // Four buffers use up the pool, so the texture's own lock finds none left.
    std::uint8_t* held[4];
    for (auto& h : held)
        ASSERT_NE(h = TextureHeap::allocate(1024), nullptr);
    cTexture t;
    t.Init(8, 8, TF_A8R8G8B8, 1, false, 0, 0);
    CriticalLogCapture log;
    sTextureLock lock;
    EXPECT_FALSE(t.Lock(lock, 1));
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Heap is full\n")));
    EXPECT_FALSE(t.IsCreated());
    TextureHeap::release(held[0]);
    TextureHeap::release(held[0]); // twice is harmless
    // One returned buffer is enough. The fill gives it back as well, which is why the count below
    // reaches 0 once the other three are released.
    ASSERT_TRUE(fillTexture<std::uint32_t>(t, 0xFF0000FFu, 1)); // the next frame's retry
    EXPECT_EQ(t.Uniform(), 1);
    for (int i = 1; i < 4; ++i)
        TextureHeap::release(held[i]);
    EXPECT_EQ(TextureHeap::inUse(), 0);
    // A pointer the pool did not hand out throws, unlike a second release of one of its own
    // buffers.
    int foreign = 0;
    EXPECT_THROW(TextureHeap::release(&foreign), std::logic_error);
}

TEST(Texture, BindSetsSamplerStatesOnlyWhenTheyChange)
{
    Acquired a;
    a.f.widget->InitRenderStates(false);
    cTexture t, never;
    t.Init(8, 8, TF_A8R8G8B8, 1, false, 1, 1);
    ASSERT_TRUE(fillTexture<std::uint32_t>(t, 0xFF0000FFu));
    // A reference, so later reads see the running counts, while samplers and textures are copies
    // to compare with.
    auto& counters = a.f.device()->counters();
    t.Bind(a.f.context(), 0);
    const int samplers = counters.setSamplerState;
    EXPECT_EQ(a.f.device()->samplerState(0, Platform::Gpu::Samp::AddressU), std::uint32_t(Platform::Gpu::TAddress::Clamp));
    EXPECT_EQ(a.f.device()->samplerState(0, Platform::Gpu::Samp::MagFilter), std::uint32_t(Platform::Gpu::TexF::Linear));
    // The same texture on the same stage finds its states already set, so the counter must not
    // move.
    t.Bind(a.f.context(), 0);
    EXPECT_EQ(counters.setSamplerState, samplers);
    const int textures = counters.setTexture;
    never.Bind(a.f.context(), 0); // no device texture: the stage keeps what it had
    EXPECT_EQ(counters.setTexture, textures);
    EXPECT_EQ(a.f.device()->texture(0), t.DeviceTexture());
}

TEST(Texture, PatternSizes)
{
    Acquired a;
    struct Case {
        bool checker;
        int size, period;
    };
    // The expected period is a power of two: 100 gives 64, and 1000 gives no more than 128.
    for (const Case& c : {Case{true, 16, 16}, Case{true, 1000, 128}, Case{false, 100, 64}}) {
        cTexture t;
        if (c.checker)
            t.FillChecker(c.size, QColor(Qt::white), QColor(Qt::gray));
        else
            t.FillStripes(c.size, QColor(Qt::white), QColor(Qt::gray));
        const std::uint32_t second = QColor(Qt::gray).rgba(), first = QColor(Qt::white).rgba();
        // Positions up to (255, 252) are read whatever size was asked for, so the texture must
        // cover them even for size 16. The odd steps of 7 and 5 keep the samples from landing at
        // the same place in each period.
        for (int y = 0; y < 256; y += 7)
            for (int x = 0; x < 256; x += 5) {
                // A checker cell has the second colour when x and y have the same period bit: with
                // period 16, (0, 0) and (16, 16) do, (16, 0) does not. Stripes depend only on y -
                // x, so they run diagonally.
                const bool isSecond = c.checker ? (((x & c.period) == 0) == ((y & c.period) == 0))
                                                : ((y + 255 - x) & c.period) != 0;
                ASSERT_EQ(deviceTexel(t, x, y), isSecond ? second : first) << c.size << " " << x << "," << y;
            }
        if (c.checker) {
            EXPECT_EQ(deviceTexel(t, 0, 0), second);
        }
    }
}

TEST(Texture, HalvingRoundsTheMean)
{
    // Four texels of four interleaved channels, so channel 0 holds 0, 1, 2, 3. Half the divisor is
    // added before the shift: 6 + 2 gives 2 where plain truncation would give 1.
    const std::uint8_t src[2 * 2 * 4] = {0, 10, 255, 1, 1, 10, 255, 2, 2, 10, 0, 2, 3, 11, 0, 2};
    std::uint8_t out[4] = {};
    halveTexels(out, 4, src, 2, 2, TF_A8R8G8B8);
    EXPECT_EQ(out[0], 2);   // (0+1+2+3+2)>>2
    EXPECT_EQ(out[1], 10);  // (10+10+10+11+2)>>2
    EXPECT_EQ(out[2], 128); // (510+2)>>2
    EXPECT_EQ(out[3], 2);   // (1+2+2+2+2)>>2
    // A level one texel high has no second row, so only the pair along the width is averaged.
    const std::uint8_t row[2] = {1, 2};
    std::uint8_t one = 0;
    halveTexels(&one, 1, row, 2, 1, TF_A8);
    EXPECT_EQ(one, 2); // (1+2+1)>>1
}

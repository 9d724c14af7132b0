/*
 * Prepares the views' textures for writing and works on raw texels. Init settles a power-of-two
 * size, a format and a level count without making a device texture; Lock or LockRect then fills a
 * lock record and passes it to LockBits for the memory behind it. The caller writes rows
 * lock.pitch bytes apart and hands the same record to Unlock, the path the pattern fills follow.
 * Release drops the device texture but keeps the description, so the texture can be locked again
 * without another Init. The free functions read tightly packed source rows, and TextureHeap lends
 * scratch buffers from one pool shared by its callers.
 */
#include "view/Texture.h"

#include "platform/gpu/GpuDevice.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/ViewLog.h"

#include <QColor>

#include <cstring>
#include <stdexcept>
#include <string>

namespace Orvik::GPU {

namespace G = Platform::Gpu;

int texelSize(int format)
{
    switch (format) {
    case TF_A8:
    case TF_L8:
        return 1;
    case TF_A8L8:
    case TF_R5G6B5:
    case TF_A1R5G5B5:
    case TF_A4R4G4B4:
        return 2;
    case TF_X8R8G8B8:
    case TF_A8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

bool hasAlpha(int format)
{
    return format == TF_A8 || format == TF_A8L8 || format == TF_A1R5G5B5 || format == TF_A4R4G4B4 ||
           format == TF_A8R8G8B8;
}

int toD3DFormat(int format)
{
    // Indexed by the TF_ code itself, so the order must follow the enum values 0 to 7. TF_None is
    // 8 and throws like any unknown code.
    static const int table[8] = {G::Fmt::A8,       G::Fmt::L8,       G::Fmt::A8L8,     G::Fmt::R5G6B5,
                                 G::Fmt::A1R5G5B5, G::Fmt::A4R4G4B4, G::Fmt::X8R8G8B8, G::Fmt::A8R8G8B8};
    if (format < 0 || format > 7)
        throw std::logic_error("unknown the texture format: " + std::to_string(format));
    return table[format];
}

namespace {

// The base-2 logarithm rounded down, by repeated halving: 100 goes through 50, 25, 12, 6 and 3 to
// 1 and gives 6. Zero and negative input give 0, so 1 << halvings(n) is at least 1.
int halvings(int n)
{
    int k = 0;
    while (n > 1) {
        n /= 2;
        ++k;
    }
    return k;
}

// The limit comes from the caps of the current context's widget, or of a null widget when no
// context is current. An unset limit becomes 1 << 30, which still fits an int when Init turns it
// into a shift.
int maxTextureSize()
{
    D3D::Context* c = D3D::CurrentContext();
    GPUCaps* caps = GPUCaps::ForWidget(c ? c->widget : nullptr);
    return caps->maxTextureSize > 0 ? caps->maxTextureSize : 1 << 30;
}

std::uint32_t argb(const QColor& c)
{
    return std::uint32_t(c.rgba());
}

} // namespace

cTexture::cTexture() = default;

cTexture::~cTexture()
{
    Release();
}

// Gives back the one reference held. The uniform state belongs to the dropped texture and goes
// with it; size, format and filters stay.
void cTexture::Release()
{
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    uniform_ = 0;
}

// The new reference is taken before the old one is given back. If both are the same texture, the
// other order could destroy it in between.
void cTexture::Share(G::Texture* texture, int uniform)
{
    if (texture)
        texture->addRef();
    if (texture_)
        texture_->release();
    texture_ = texture;
    uniform_ = uniform;
}

// Rounds both sides down to a power of two after capping them: 100 x 300 becomes 64 x 256, and
// with mip levels that makes 1 + 8 = 9 levels, down to 1 x 1. Sides of zero or less become 1. An
// unchanged description keeps the existing device texture and its texels; a changed one releases
// it and leaves creation to the next lock.
bool cTexture::Init(int width, int height, int format, int addressMode, bool mipLevels, int minFilter,
                    int magFilter)
{
    const int m = maxTextureSize();
    const int hw = halvings(std::min(width, m)), hh = halvings(std::min(height, m));
    const int w = 1 << hw, h = 1 << hh;
    const int levels = mipLevels ? 1 + std::max(hw, hh) : 1;
    if (texture_ && w == width_ && h == height_ && format == format_ && levels == levels_ &&
        addressMode == addressMode_)
        return true;
    Release();
    width_ = w;
    height_ = h;
    format_ = format;
    levels_ = levels;
    addressMode_ = addressMode;
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    uniform_ = 0;
    return true;
}

// Opens the whole texture for writing and, unlike LockRect, needs only a description, not a device
// texture. A request for the uniformity test also drops the present texture, shared or not.
bool cTexture::Lock(sTextureLock& lock, int testUniform)
{
    lock = sTextureLock{};
    if (width_ <= 0 || height_ <= 0 || levels_ <= 0) {
        qCCritical(lcDv(), "Texture not initialized\n");
        return false;
    }
    // A shared texture is never written.
    if (texture_ && (uniform_ != 0 || testUniform != 0))
        Release();
    lock.rows = height_;
    // Rows start out tightly packed: 128 texels of A8R8G8B8 make a pitch of 512 bytes.
    lock.pitch = texelSize(format_) * width_;
    lock.texture = this;
    lock.targetFormat = format_;
    lock.uniform = testUniform;
    return LockBits(lock);
}

// Opens part of an existing device texture. The rectangle must be non-empty and lie wholly inside;
// one that sticks out is refused rather than clipped.
bool cTexture::LockRect(sTextureLock& lock, const Detail::RectT<int>& rect, int testUniform)
{
    lock = sTextureLock{};
    if (!texture_) {
        qCCritical(lcDv(), "Updated texture don't created\n");
        return false;
    }
    const Detail::RectT<int> clipped = rect.intersected(Detail::RectT<int>(0, 0, width_, height_));
    if (clipped.left != rect.left || clipped.top != rect.top || clipped.right != rect.right ||
        clipped.bottom != rect.bottom || rect.isEmpty()) {
        qCCritical(lcDv(), "Invalid locked rectange\n");
        return false;
    }
    const bool whole = rect.left == 0 && rect.top == 0 && rect.right == width_ && rect.bottom == height_;
    lock.rows = rect.height();
    lock.pitch = texelSize(format_) * rect.width();
    // Keeps the address of the caller's rectangle, which therefore has to outlive the lock
    // record's use.
    lock.rect = &rect;
    lock.texture = this;
    lock.targetFormat = format_;
    // Texels of a part say nothing about the rest, so the uniformity test is passed on just for a
    // full-size rectangle.
    lock.uniform = whole ? testUniform : 0;
    return LockBits(lock);
}

// ---- patterns

void cTexture::FillChecker(int size, const QColor& first, const QColor& second)
{
    Init(256, 256, TF_A8R8G8B8, 0, false, 0, 0);
    sTextureLock lock;
    if (!Lock(lock, 0))
        return;
    // The cell size is a power of two so that a single bit of x or y tells odd cells from even
    // ones: 20 becomes 16. Bit 128 is the highest that changes within 256 texels, hence the cap.
    // Texel (0, 0) gets the second colour.
    const int s = size < 2 ? 1 : 1 << halvings(size);
    const int cell = std::min(s, 128);
    const std::uint32_t a = argb(first), b = argb(second);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(lock.bits + std::size_t(y) * std::size_t(lock.pitch));
        for (int x = 0; x < 256; ++x)
            row[x] = (((x & cell) == 0) == ((y & cell) == 0)) ? b : a;
    }
    Unlock(lock);
}

void cTexture::FillStripes(int size, const QColor& first, const QColor& second)
{
    Init(256, 256, TF_A8R8G8B8, 0, false, 0, 0);
    sTextureLock lock;
    if (!Lock(lock, 0))
        return;
    // The test below depends on y - x alone, so the stripes run diagonally. Adding 255 keeps the
    // sum from going negative. The cap of 64 gives a period of at most 128, which divides 256, and
    // the pattern joins up when the texture repeats.
    const int s = size < 2 ? 1 : 1 << halvings(size);
    const int stripe = std::min(s, 64);
    const std::uint32_t a = argb(first), b = argb(second);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(lock.bits + std::size_t(y) * std::size_t(lock.pitch));
        for (int x = 0; x < 256; ++x)
            row[x] = ((y + 255 - x) & stripe) ? b : a;
    }
    Unlock(lock);
}

void cTexture::FillStipple(std::uint32_t word)
{
    Init(256, 1, TF_A8R8G8B8, 0, false, 0, 0);
    sTextureLock lock;
    if (!Lock(lock, 0))
        return;
    // Bits 0-15 hold the pattern, lowest bit first, and bits 16-23 the number of texels per bit,
    // with 0 read as 1 and a cap of 16. Factor 3 makes a run of 48 texels; five runs fill 240 and
    // the sixth is cut after 16.
    int factor = int((word >> 16) & 0xFF);
    factor = factor == 0 ? 1 : std::min(factor, 16);
    auto* texels = reinterpret_cast<std::uint32_t*>(lock.bits);
    int i = 0;
    while (i < 256)
        for (int bit = 0; bit < 16 && i < 256; ++bit)
            for (int r = 0; r < factor && i < 256; ++r)
                texels[i++] = (word >> bit) & 1 ? 0xFFFFFFFFu : 0u;
    Unlock(lock);
}

// ---- texel operations

void convertTexels(void* dst, int dstFormat, int dstPitch, const void* src, int width, int height, int srcFormat)
{
    // Source rows follow each other without gaps, while destination rows are dstPitch apart. A8
    // expands to white with its value as alpha; L8 expands to opaque grey.
    const int sb = texelSize(srcFormat);
    const auto* s = static_cast<const std::uint8_t*>(src);
    auto* d = static_cast<std::uint8_t*>(dst);
    // Checked before the first write, so an unsupported pair throws with the destination
    // untouched.
    const bool known = (dstFormat == TF_A8L8 && (srcFormat == TF_A8 || srcFormat == TF_L8)) ||
                       (dstFormat == TF_A8R8G8B8 && (srcFormat == TF_A8 || srcFormat == TF_L8 ||
                                                     srcFormat == TF_A8L8 || srcFormat == TF_X8R8G8B8));
    if (!known)
        throw std::logic_error("Unsupported convertion texture format (source: " + std::to_string(srcFormat) +
                               ", destination: " + std::to_string(dstFormat) + ")");
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* sr = s + std::size_t(y) * std::size_t(width) * std::size_t(sb);
        std::uint8_t* dr = d + std::size_t(y) * std::size_t(dstPitch);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = sr + x * sb;
            if (dstFormat == TF_A8L8) {
                dr[x * 2] = srcFormat == TF_A8 ? 255 : p[0];
                dr[x * 2 + 1] = srcFormat == TF_A8 ? p[0] : 255;
                continue;
            }
            std::uint8_t* q = dr + x * 4;
            switch (srcFormat) {
            case TF_A8:
                q[0] = q[1] = q[2] = 255;
                q[3] = p[0];
                break;
            case TF_L8:
                q[0] = q[1] = q[2] = p[0];
                q[3] = 255;
                break;
            case TF_A8L8: {
                const std::uint8_t l = p[0], a = p[1];
                q[0] = q[1] = q[2] = l;
                q[3] = a;
                break;
            }
            default: // X8R8G8B8, possibly in place
                // Both texel sizes are 4 here, so the conversion may run in place when dstPitch is
                // width * 4. The copy is then skipped, as memcpy must not be given overlapping
                // ranges.
                if (q != p)
                    std::memcpy(q, p, 3);
                q[3] = 255;
                break;
            }
        }
    }
}

// The colour comes back as ARGB and has meaning only with a nonzero result, since a scan may set
// it before it finds a visible texel and returns 0. No texels at all also return 0.
int testUniformTexels(std::uint32_t& color, const void* texels, int width, int height, int format)
{
    const std::size_t n = std::size_t(width) * std::size_t(height);
    color = 0;
    if (n == 0)
        return 0;
    const auto* b = static_cast<const std::uint8_t*>(texels);
    switch (format) {
    case TF_L8:
    case TF_A8: {
        for (std::size_t i = 1; i < n; ++i)
            if (b[i] != b[0])
                return 0;
        if (format == TF_L8) {
            color = 0xFF000000u | std::uint32_t(b[0]) * 0x010101u;
            return 1;
        }
        color = std::uint32_t(b[0]) << 24;
        return b[0] ? 1 : -1;
    }
    case TF_A8L8:
    case TF_X8R8G8B8:
    case TF_A8R8G8B8: {
        const int size = texelSize(format);
        // memcpy makes no demand on alignment. A two-byte texel fills the low half of v, with
        // luminance in bits 0-7 and alpha in bits 8-15.
        auto load = [&](std::size_t i) {
            std::uint32_t v = 0;
            std::memcpy(&v, b + i * std::size_t(size), std::size_t(size));
            return v;
        };
        auto alphaOf = [&](std::uint32_t v) { return size == 2 ? v >> 8 : v >> 24; };
        const std::uint32_t first = load(0);
        // A shortcut: two differing texels of which one is visible already settle the answer, and
        // the loops below would reach the same 0.
        if (size == 2 && n > 1) {
            const std::uint32_t second = load(1);
            if (second != first && (alphaOf(first) || alphaOf(second)))
                return 0;
        }
        if (alphaOf(first)) {
            for (std::size_t i = 1; i < n; ++i)
                if (load(i) != first)
                    return 0;
            // An A8L8 texel with alpha 0x80 and luminance 0x40 becomes 0x80404040.
            color = size == 2 ? (alphaOf(first) << 24) | (first & 0xFF) * 0x010101u : first;
            return 1;
        }
        // The first texel is transparent. The result stays -1 while the texels match it and turns
        // to -2 at the first difference; from that texel on, any nonzero alpha ends the scan with
        // 0.
        int result = -1;
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint32_t v = load(i);
            if (result == -1 && v != first) {
                result = -2;
                if (size == 4)
                    color = 0x00FFFFFFu;
            }
            if (result == -2 && alphaOf(v))
                return 0;
        }
        if (size == 2)
            color = 0;
        return result;
    }
    default:
        return 0;
    }
}

void halveTexels(void* dst, int dstPitch, const void* src, int srcWidth, int srcHeight, int format)
{
    // Averages 2 x 2 blocks byte by byte, which suits formats whose channels are whole bytes. An
    // odd last row or column is left out: 5 x 3 gives 2 x 1. Adding 2 before the shift rounds to
    // nearest, so 10, 11, 11, 11 gives 45 >> 2 = 11.
    const int bpp = texelSize(format);
    const auto* s = static_cast<const std::uint8_t*>(src);
    auto* d = static_cast<std::uint8_t*>(dst);
    const int dw = std::max(1, srcWidth / 2), dh = std::max(1, srcHeight / 2);
    const std::size_t sp = std::size_t(srcWidth) * std::size_t(bpp);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int c = 0; c < bpp; ++c) {
                std::uint8_t* out = d + std::size_t(y) * std::size_t(dstPitch) + std::size_t(x * bpp + c);
                // With one side already at 1, pairs along the other side are averaged. For 1 x 1
                // both indices are equal and the texel is copied.
                if (srcWidth == 1 || srcHeight == 1) {
                    const std::size_t i0 = srcWidth == 1 ? std::size_t(2 * y) * sp : std::size_t(2 * x * bpp);
                    const std::size_t i1 = srcWidth == 1 ? i0 + (srcHeight > 1 ? sp : 0) : i0 + (srcWidth > 1 ? std::size_t(bpp) : 0);
                    *out = std::uint8_t((s[i0 + std::size_t(c)] + s[i1 + std::size_t(c)] + 1) >> 1);
                } else {
                    const std::size_t i = std::size_t(2 * y) * sp + std::size_t(2 * x * bpp + c);
                    *out = std::uint8_t((s[i] + s[i + std::size_t(bpp)] + s[i + sp] + s[i + sp + std::size_t(bpp)] + 2) >> 2);
                }
            }
}

// ---- scratch buffers

TextureHeap::Slot* TextureHeap::slotArray()
{
    // A function-local static, made at the first call; its destructor frees the buffers at program
    // exit, so no borrowed pointer may be used after that.
    struct Pool {
        Slot s[4];
        ~Pool()
        {
            for (Slot& x : s)
                delete[] x.buffer;
        }
    };
    static Pool pool;
    return pool.s;
}

// Takes the first free buffer that is large enough, otherwise replaces the smallest free one. A
// reused buffer still holds its old bytes.
std::uint8_t* TextureHeap::allocate(std::uint64_t bytes)
{
    Slot* s = slotArray();
    Slot* pick = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (s[i].inUse)
            continue;
        if (s[i].buffer && s[i].size >= bytes) {
            s[i].inUse = true;
            return s[i].buffer;
        }
        const std::uint64_t size = s[i].buffer ? s[i].size : 0;
        if (!pick || size < (pick->buffer ? pick->size : 0))
            pick = &s[i];
        // Empty slots are filled in index order, so nothing after this one has a buffer to offer.
        if (!s[i].buffer)
            break;
    }
    if (!pick) {
        // Every scratch buffer is out: this upload waits for the next frame.
        qCCritical(lcDv(), "Heap is full\n");
        return nullptr;
    }
    delete[] pick->buffer;
    // A request for 0 bytes still gets one byte, which gives it a real address to release by.
    pick->buffer = new std::uint8_t[bytes ? bytes : 1];
    pick->size = bytes;
    pick->inUse = true;
    return pick->buffer;
}

// Matches the start address and keeps the buffer for the next request. Null and foreign pointers
// throw.
void TextureHeap::release(void* buffer)
{
    Slot* s = slotArray();
    for (int i = 0; i < 4; ++i)
        if (s[i].buffer && s[i].buffer == buffer) {
            s[i].inUse = false;
            return;
        }
    throw std::logic_error("Invalid heap pointer");
}

int TextureHeap::inUse()
{
    int n = 0;
    for (int i = 0; i < 4; ++i)
        n += slotArray()[i].inUse ? 1 : 0;
    return n;
}

} // namespace Orvik::GPU

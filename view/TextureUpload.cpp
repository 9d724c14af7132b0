// The texture operations that touch device textures: the memory a lock
// hands out, finishing a lock, and binding to a sampler stage.
#include "platform/gpu/GpuDevice.h"
#include "storage/FillElements.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/MonotoneCache.h"
#include "view/Texture.h"
#include "view/ViewLog.h"

#include <cstring>

namespace Orvik::GPU {

namespace G = Platform::Gpu;

namespace {

G::Device* currentDevice()
{
    D3D::Context* c = D3D::CurrentContext();
    return c ? c->device : nullptr;
}

GPUCaps* currentCaps()
{
    // ForWidget gets a null widget when no context is current and must still return caps, since
    // supported() reads through the result.
    D3D::Context* c = D3D::CurrentContext();
    return GPUCaps::ForWidget(c ? c->widget : nullptr);
}

bool supported(int format)
{
    return format >= 0 && format < 8 && currentCaps()->formatSupport[std::size_t(format)];
}

// The format to upload in when the adapter lacks the target; -1: none.
int substitute(int format)
{
    switch (format) {
    case TF_A8:
    case TF_L8:
        return supported(TF_A8L8) ? TF_A8L8 : TF_A8R8G8B8;
    case TF_A8L8:
    case TF_X8R8G8B8:
        return TF_A8R8G8B8;
    default:
        return -1;
    }
}

// Failure leaves the cell null, which matters because callers read a null texture_ as not created
// yet and try again at the next lock.
bool createTexture(G::Texture** cell, G::Device* device, int width, int height, int levels, int format)
{
    if (!device || G::failed(device->createTexture(std::uint32_t(width), std::uint32_t(height), std::uint32_t(levels), 0,
                                                   toD3DFormat(format), G::Pool::Managed, cell))) {
        *cell = nullptr;
        qCCritical(lcDv(), "Couldn't create texture\n");
        return false;
    }
    return true;
}

} // namespace

// Hands out either device memory or a heap buffer that Unlock uploads later; lock.direct tells
// Unlock which. A failed heap allocation resets the lock, while a failed direct lock leaves it as
// passed in.
bool cTexture::LockBits(sTextureLock& lock)
{
    const bool supportedTarget = supported(lock.targetFormat);
    // A uniformity test, a substitute format or lower mip levels all need the finished texels in a
    // buffer first, so only a supported, single-level lock with uniform 0 gets device memory.
    if (lock.uniform != 0 || !supportedTarget || levels_ > 1) {
        if (!supportedTarget) {
            const int sub = substitute(lock.targetFormat);
            if (sub < 0) {
                qCCritical(lcDv()).noquote() << QStringLiteral("Convertion not found for texture format:")
                                             << lock.targetFormat;
                // -666 tells Unlock and the cache to ignore the pixels and use a zero-filled
                // texture; the caller still gets a buffer, so its writes have somewhere to go.
                lock.uniform = -666;
                lock.targetFormat = TF_A8R8G8B8;
            } else {
                lock.targetFormat = sub;
            }
        }
        // Pitch and rows must be set by now. The product is taken in 64 bits, as 65536 bytes by
        // 32768 rows already exceeds a 32-bit int.
        lock.bits = TextureHeap::allocate(std::uint64_t(lock.pitch) * std::uint64_t(lock.rows));
        if (!lock.bits) {
            lock = sTextureLock{};
            return false;
        }
        lock.direct = 0;
        return true;
    }
    if (!texture_ && !createTexture(&texture_, currentDevice(), width_, height_, levels_, lock.targetFormat))
        return false;
    G::Rect r{};
    if (lock.rect)
        r = G::Rect{lock.rect->left, lock.rect->top, lock.rect->right, lock.rect->bottom};
    int pitch = 0;
    void* bits = nullptr;
    if (G::failed(texture_->lockRect(0, &pitch, &bits, lock.rect ? &r : nullptr, 0))) {
        qCCritical(lcDv(), "Couldn't lock texture\n");
        return false;
    }
    // The device's pitch replaces the caller's and may be wider than a row of texels, so writers
    // must step by lock.pitch.
    lock.pitch = pitch;
    lock.bits = static_cast<std::uint8_t*>(bits);
    lock.direct = 1;
    return true;
}

// Every path ends by resetting the lock, and failure is not returned: a texture that couldn't be
// created simply leaves texture_ null.
void cTexture::Unlock(sTextureLock& lock)
{
    D3D::Context* ctx = D3D::CurrentContext();
    if (!lock.texture) {
        lock = sTextureLock{};
        return;
    }
    // The texels had no usable conversion, so they are dropped and the texture takes the
    // zero-filled one cached under colour 0. Without a context it stays as it was.
    if (lock.uniform == -666) {
        if (ctx)
            ctx->monotoneCache.assign(0, lock);
        if (!lock.direct && lock.bits)
            TextureHeap::release(lock.bits);
        lock = sTextureLock{};
        return;
    }
    const Detail::RectT<int> whole(0, 0, width_, height_);
    Detail::RectT<int> rect = lock.rect ? *lock.rect : whole;
    if (!lock.direct) {
        std::uint8_t* buffer = lock.bits;
        // Both formats take four bytes a texel, so this converts in place. assign() relies on it,
        // as it copies TF_X8R8G8B8 texels without converting them.
        if (format_ == TF_X8R8G8B8 && lock.targetFormat == TF_A8R8G8B8)
            convertTexels(buffer, TF_A8R8G8B8, rect.width() * 4, buffer, rect.width(), rect.height(), TF_X8R8G8B8);
        if (lock.uniform != 0) {
            std::uint32_t color = 0;
            lock.uniform = testUniformTexels(color, buffer, width_, height_, format_);
            if (lock.uniform != 0) {
                if (ctx)
                    ctx->monotoneCache.assign(color, lock);
                // Released only now, since assign() copies the texels out of lock.bits, which is
                // this buffer.
                TextureHeap::release(buffer);
                lock = sTextureLock{};
                return;
            }
        }
        if (!texture_ && !createTexture(&texture_, currentDevice(), width_, height_, levels_, lock.targetFormat)) {
            TextureHeap::release(buffer);
            lock = sTextureLock{};
            return;
        }
        const int tsize = texelSize(lock.targetFormat);
        // TF_X8R8G8B8 is left out because its texels were already converted in place above.
        if (lock.targetFormat != format_ && format_ != TF_X8R8G8B8) {
            std::uint8_t* converted = TextureHeap::allocate(std::uint64_t(rect.width()) * std::uint64_t(tsize) *
                                                            std::uint64_t(rect.height()));
            if (!converted) {
                TextureHeap::release(buffer);
                lock = sTextureLock{};
                return;
            }
            convertTexels(converted, lock.targetFormat, rect.width() * tsize, buffer, rect.width(), rect.height(),
                          format_);
            TextureHeap::release(buffer);
            buffer = converted;
        }
        int w = rect.width(), h = rect.height();
        // Level 0 gets the buffer as it is and each further level a halved copy of the one before.
        // A failure stops the chain and leaves the remaining levels unwritten.
        for (int level = 0; level < levels_; ++level) {
            G::Rect r{rect.left, rect.top, rect.right, rect.bottom};
            int pitch = 0;
            void* bits = nullptr;
            if (G::failed(texture_->lockRect(level, &pitch, &bits, lock.rect ? &r : nullptr, 0))) {
                qCCritical(lcDv()).noquote() << QStringLiteral("Couldn't lock texture level:") << level;
                break;
            }
            // Buffer rows are packed with no padding, while the device's pitch may be wider, so
            // each row is copied by itself.
            const std::size_t rowBytes = std::size_t(w) * std::size_t(tsize);
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<std::uint8_t*>(bits) + std::size_t(y) * std::size_t(pitch),
                            buffer + std::size_t(y) * rowBytes, rowBytes);
            texture_->unlockRect(level);
            if (level + 1 == levels_)
                break;
            // Sizes round down but never reach 0: 5 by 3 gives 2 by 1, then 1 by 1.
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            rect.right = rect.left + std::max(1, rect.width() / 2);
            rect.bottom = rect.top + std::max(1, rect.height() / 2);
            // The origin halves along with the size: a rectangle from 8 to 24 becomes 4 to 12.
            rect.left /= 2;
            rect.top /= 2;
            rect.right = rect.left + nw;
            rect.bottom = rect.top + nh;
            std::uint8_t* half = TextureHeap::allocate(std::uint64_t(nw) * std::uint64_t(nh) * std::uint64_t(tsize));
            if (!half)
                break;
            halveTexels(half, nw * tsize, buffer, w, h, lock.targetFormat);
            TextureHeap::release(buffer);
            buffer = half;
            w = nw;
            h = nh;
        }
        // Each way out of the loop leaves one live buffer here, either the last level's or the one
        // in use when a step failed.
        TextureHeap::release(buffer);
    } else if (texture_ && lock.bits) {
        if (format_ == TF_X8R8G8B8 && lock.targetFormat == TF_A8R8G8B8)
            for (int y = 0; y < lock.rows; ++y)
                convertTexels(lock.bits + std::size_t(y) * std::size_t(lock.pitch), TF_A8R8G8B8, lock.pitch,
                              lock.bits + std::size_t(y) * std::size_t(lock.pitch), rect.width(), 1, TF_X8R8G8B8);
        texture_->unlockRect(0);
    }
    lock = sTextureLock{};
}

void cTexture::Bind(D3D::Context* context, int stage) const
{
    if (!texture_ || !context || !context->device)
        return;
    G::Device* dev = context->device;
    if (G::failed(dev->setTexture(stage, texture_))) {
        qCWarning(lcDv(), "Couldn't set texture\n");
        return;
    }
    const std::uint32_t address = addressMode_ == 1 ? G::TAddress::Clamp : G::TAddress::Wrap;
    std::uint32_t minF, mipF;
    const bool chain = levels_ > 1;
    // The mip filter applies only with more than one level: minFilter_ 2 gives linear between
    // levels on a chain, but None on a single-level texture.
    switch (minFilter_) {
    case 1:
        minF = G::TexF::Linear;
        mipF = chain ? G::TexF::Point : G::TexF::None;
        break;
    case 2:
        minF = G::TexF::Linear;
        mipF = chain ? G::TexF::Linear : G::TexF::None;
        break;
    default:
        minF = G::TexF::Point;
        mipF = chain ? G::TexF::Point : G::TexF::None;
        break;
    }
    const std::uint32_t magF = (magFilter_ == 1 || magFilter_ == 2) ? G::TexF::Linear : G::TexF::Point;
    // The cache is used for stages 0 to 3 only, so higher stages set every state at each bind.
    if (stage >= 4) {
        dev->setSamplerState(stage, G::Samp::AddressU, address);
        dev->setSamplerState(stage, G::Samp::AddressV, address);
        dev->setSamplerState(stage, G::Samp::MinFilter, minF);
        dev->setSamplerState(stage, G::Samp::MipFilter, mipF);
        dev->setSamplerState(stage, G::Samp::MagFilter, magF);
        return;
    }
    // Skips states the device already has. Code that sets these sampler states directly must
    // update the cache too, or a needed change here is skipped.
    auto& c = context->samplerCache.stages[std::size_t(stage)];
    if (c.addressU != address || c.addressV != address) {
        dev->setSamplerState(stage, G::Samp::AddressU, address);
        dev->setSamplerState(stage, G::Samp::AddressV, address);
        c.addressU = c.addressV = address;
    }
    if (c.minFilter != minF) {
        dev->setSamplerState(stage, G::Samp::MinFilter, minF);
        c.minFilter = minF;
    }
    if (c.mipFilter != mipF) {
        dev->setSamplerState(stage, G::Samp::MipFilter, mipF);
        c.mipFilter = mipF;
    }
    if (c.magFilter != magF) {
        dev->setSamplerState(stage, G::Samp::MagFilter, magF);
        c.magFilter = magF;
    }
}

// ---- uniform sharing

MonotoneCache::MonotoneCache() = default;
MonotoneCache::~MonotoneCache() = default;

void MonotoneCache::clear()
{
    textures_.clear();
}

// Gives lock.texture a shared texture for this colour, cached or newly made. A colour can have
// several entries, as size, level count, address mode and format must match too.
void MonotoneCache::assign(std::uint32_t color, sTextureLock& lock)
{
    cTexture* t = lock.texture;
    const auto range = textures_.equal_range(color);
    for (auto it = range.first; it != range.second; ++it) {
        const cTexture& c = *it->second;
        if (c.width_ == t->width_ && c.height_ == t->height_ && c.levels_ == t->levels_ &&
            c.addressMode_ == t->addressMode_ && c.format_ == lock.targetFormat && c.texture_) {
            t->Share(c.texture_, c.uniform_);
            return;
        }
    }
    auto made = std::make_unique<cTexture>();
    made->Init(t->width_, t->height_, lock.targetFormat, t->addressMode_, t->levels_ > 1, t->minFilter_, 0);
    sTextureLock inner;
    if (!made->Lock(inner, 0))
        return;
    const int tsize = texelSize(lock.targetFormat);
    // Nothing is read from lock.bits here; the texture is cleared and marked with uniform_ -2
    // instead of a test result.
    if (lock.uniform == -666) {
        const std::uint32_t zero = 0;
        for (int y = 0; y < inner.rows; ++y)
            DataStorage::fillElements(inner.bits + std::size_t(y) * std::size_t(inner.pitch), &zero, tsize,
                                      std::size_t(made->width_));
        made->Unlock(inner);
        made->uniform_ = -2;
    } else {
        // Equal pitches allow one copy; otherwise rows go singly by the smaller pitch, so a
        // 400-byte row into a 512-byte one copies 400.
        const int srcRowBytes = lock.pitch;
        if (t->format_ != lock.targetFormat && t->format_ != TF_X8R8G8B8)
            convertTexels(inner.bits, lock.targetFormat, inner.pitch, lock.bits, t->width_, t->height_, t->format_);
        else if (inner.pitch == srcRowBytes)
            std::memcpy(inner.bits, lock.bits, std::size_t(inner.pitch) * std::size_t(inner.rows));
        else
            for (int y = 0; y < inner.rows; ++y)
                std::memcpy(inner.bits + std::size_t(y) * std::size_t(inner.pitch),
                            lock.bits + std::size_t(y) * std::size_t(srcRowBytes),
                            std::size_t(std::min(inner.pitch, srcRowBytes)));
        made->Unlock(inner);
        made->uniform_ = lock.uniform;
    }
    // Unlock reports no failure, so a missing device texture is detected here; nothing is cached
    // and a later call tries again.
    if (!made->texture_)
        return;
    t->Share(made->texture_, made->uniform_);
    textures_.emplace(color, std::move(made));
}

} // namespace Orvik::GPU

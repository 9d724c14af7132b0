#pragma once

#include "storage/Geometry.h"

#include <cstddef>
#include <cstdint>

class QColor;

namespace Orvik::Platform::Gpu {
class Texture;
}

namespace Orvik::GPU {

namespace D3D {
class Context;
}

// The texel formats of the views' textures.
enum TextureFormat : std::int32_t {
    TF_A8 = 0,
    TF_L8 = 1,
    TF_A8L8 = 2,
    TF_R5G6B5 = 3,
    TF_A1R5G5B5 = 4,
    TF_A4R4G4B4 = 5,
    TF_X8R8G8B8 = 6,
    TF_A8R8G8B8 = 7,
    TF_None = 8,
};

int texelSize(int format); // bytes per texel, 0 for none
bool hasAlpha(int format);
// The device format of a texture format; an unknown code is a programming error (throws).
int toD3DFormat(int format);

class cTexture;

// The record of one lock.
struct sTextureLock {
    int rows = 0;
    int pitch = 0;
    std::uint8_t* bits = nullptr;
    const Detail::RectT<int>* rect = nullptr;
    cTexture* texture = nullptr;
    int targetFormat = 0;
    int uniform = 0; // in: test for uniformity; -666: no usable data; out: the test's result
    int direct = 0;  // 1: bits point into the device texture
};

// A texture of the views: a description, and the device texture made at
// the first lock. Uniform content shares a cached device texture.
class cTexture {
public:
    cTexture();
    ~cTexture();
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    bool Init(int width, int height, int format, int addressMode, bool mipLevels, int minFilter, int magFilter);
    bool Lock(sTextureLock& lock, int testUniform);
    bool LockRect(sTextureLock& lock, const Detail::RectT<int>& rect, int testUniform);
    void Unlock(sTextureLock& lock);
    void Release();
    bool IsCreated() const { return texture_ != nullptr; }
    void Bind(D3D::Context* context, int stage) const;

    void FillChecker(int size, const QColor& first, const QColor& second);
    void FillStripes(int size, const QColor& first, const QColor& second);
    void FillStipple(std::uint32_t word);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Levels() const { return levels_; }
    int Uniform() const { return uniform_; }
    int Format() const { return format_; }
    int AddressMode() const { return addressMode_; }
    int MinFilter() const { return minFilter_; }
    int MagFilter() const { return magFilter_; }
    // New sampling filters for the next binds; the texels stay.
    void SetFilters(int minFilter, int magFilter)
    {
        minFilter_ = minFilter;
        magFilter_ = magFilter;
    }
    Platform::Gpu::Texture* DeviceTexture() const { return texture_; }

private:
    friend class MonotoneCache;
    bool LockBits(sTextureLock& lock);
    void Share(Platform::Gpu::Texture* texture, int uniform);

    int width_ = 0, height_ = 0, levels_ = 0, uniform_ = 0;
    Platform::Gpu::Texture* texture_ = nullptr; // one reference held
    int format_ = TF_None;
    int addressMode_ = 1;
    int minFilter_ = 0, magFilter_ = 0;
};

// Texel conversions between the formats; an unknown pair throws.
void convertTexels(void* dst, int dstFormat, int dstPitch, const void* src, int width, int height, int srcFormat);
// 1 uniform colour, -1 transparent and identical, -2 transparent, 0 not uniform.
int testUniformTexels(std::uint32_t& color, const void* texels, int width, int height, int format);
void halveTexels(void* dst, int dstPitch, const void* src, int srcWidth, int srcHeight, int format);

// Four scratch buffers through which uploads pass.
class TextureHeap {
public:
    struct Slot {
        std::uint64_t size = 0;
        std::uint8_t* buffer = nullptr;
        bool inUse = false;
    };
    // Null when all four are out ("Heap is full", logged): the upload is
    // skipped and tried again at the next frame.
    static std::uint8_t* allocate(std::uint64_t bytes);
    static void release(void* buffer);
    static int inUse();

private:
    static Slot* slotArray();
};

} // namespace Orvik::GPU

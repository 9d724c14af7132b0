/*
 * Supplies the numbers and plain structs through which the views and the software device talk. The
 * render, stage and sampler codes are used directly as array indexes in the device, so the Count
 * of each of those groups sizes its table and bounds its range check. Results are signed with
 * failures below zero. Caps, AdapterIdentifier and DisplayMode carry answers out of adapter
 * queries, while PresentParameters carries a request in and is copied by the device.
 */
#pragma once

#include <cstdint>

// The numeric codes of the graphics interface the views were designed
// around: render states, stage operations, formats and results keep their
// original values, so the views pass the same numbers to the software
// device that they would pass to a hardware one.
namespace Orvik::Platform::Gpu {

using Result = std::int32_t;

namespace Res {
constexpr Result Ok = 0;
// The literal has its top bit set, so the cast to a signed 32-bit value makes it negative:
// 0x80004005 becomes -2147467259. The failure codes below work the same way.
constexpr Result Fail = std::int32_t(0x80004005u);
constexpr Result NotImplemented = std::int32_t(0x80004001u);
constexpr Result OutOfMemory = std::int32_t(0x8007000Eu);
constexpr Result InvalidArg = std::int32_t(0x80070057u);
constexpr Result DeviceLost = std::int32_t(0x88760868u);
constexpr Result DeviceNotReset = std::int32_t(0x88760869u);
constexpr Result NotAvailable = std::int32_t(0x8876086Au);
constexpr Result InvalidCall = std::int32_t(0x8876086Cu);
constexpr Result OutOfVideoMemory = std::int32_t(0x8876017Cu);
constexpr Result DriverInternalError = std::int32_t(0x88760827u);
constexpr Result NotFound = std::int32_t(0x88760866u);
constexpr Result InvalidDevice = std::int32_t(0x8876086Bu);
constexpr Result WasStillDrawing = std::int32_t(0x8876021Cu);
} // namespace Res

// Looks at the sign alone, so Ok and any positive code count as success.
inline bool failed(Result r) { return r < 0; }

// The symbolic name of a result ("D3DERR_DEVICELOST"), or "Unknown".
const char* resultName(Result r);

namespace Fmt {
constexpr int Unknown = 0, R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24,
              A1R5G5B5 = 25, A4R4G4B4 = 26, A8 = 28, X4R4G4B4 = 30, L8 = 50, A8L8 = 51, D32 = 71, D24S8 = 75,
              D24X8 = 77, D16 = 80;
}

namespace RS {
// Each code is an index into the device's state table. The numbering has gaps, whose entries
// simply stay unused; a new code must stay below Count or setRenderState refuses it.
constexpr int ZEnable = 7, FillMode = 8, ShadeMode = 9, ZWriteEnable = 14, AlphaTestEnable = 15, LastPixel = 16,
              SrcBlend = 19, DestBlend = 20, CullMode = 22, ZFunc = 23, AlphaRef = 24, AlphaFunc = 25,
              DitherEnable = 26, AlphaBlendEnable = 27, FogEnable = 28, SpecularEnable = 29, FogColor = 34,
              FogTableMode = 35, FogStart = 36, FogEnd = 37, FogDensity = 38, RangeFogEnable = 48,
              StencilEnable = 52, StencilFail = 53, StencilZFail = 54, StencilPass = 55, StencilFunc = 56,
              StencilRef = 57, StencilMask = 58, StencilWriteMask = 59, TextureFactor = 60, Clipping = 136,
              Lighting = 137, FogVertexMode = 140, ColorVertex = 141, LocalViewer = 142,
              NormalizeNormals = 143, DiffuseMaterialSource = 145, SpecularMaterialSource = 146,
              AmbientMaterialSource = 147, EmissiveMaterialSource = 148, VertexBlend = 151,
              ClipPlaneEnable = 152, ColorWriteEnable = 168, ScissorTestEnable = 174, Count = 256;
}

namespace TSS {
// Indexes into a table kept per stage, so the same code addresses a separate value in each of the
// eight stages.
constexpr int ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6,
              TexCoordIndex = 11, TextureTransformFlags = 24, Count = 33;
}

namespace Samp {
constexpr int AddressU = 1, AddressV = 2, MagFilter = 5, MinFilter = 6, MipFilter = 7, MaxAnisotropy = 10,
              Count = 14;
}

namespace TexF {
constexpr int None = 0, Point = 1, Linear = 2;
}
namespace TAddress {
constexpr int Wrap = 1, Clamp = 3;
}

namespace TOp {
constexpr int Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, BlendTextureAlpha = 13;
}

namespace TA {
// The low four bits choose the source and the higher bits modify it, so they are combined with OR:
// Texture | Complement is 0x12, and masking that with SelectMask gives back 2, Texture.
constexpr int Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, SelectMask = 0xF, Complement = 0x10,
              AlphaReplicate = 0x20;
}

namespace Blend {
constexpr int Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6, DestAlpha = 7,
              InvDestAlpha = 8, DestColor = 9, InvDestColor = 10;
}

namespace BlendCaps {
// The bit for blend factor n is 1 << (n - 1): Blend::DestColor is 9, giving 0x100, and
// InvDestColor is 10, giving 0x200.
constexpr std::uint32_t DestColor = 0x100, InvDestColor = 0x200;
}

namespace Cmp {
constexpr int Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7,
              Always = 8;
}

namespace Prim {
constexpr int PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6;
}

namespace Xform {
// Texture matrices are numbered Texture0 plus the stage, so stages 0 to 7 take 16 to 23 and stay
// clear of World.
constexpr int View = 2, Projection = 3, Texture0 = 16, World = 256;
}

namespace TTFF {
constexpr int Disable = 0, Count2 = 2;
}

namespace Pool {
constexpr int Default = 0, Managed = 1;
}

namespace Usage {
constexpr std::uint32_t DepthStencil = 0x2, WriteOnly = 0x8, SoftwareProcessing = 0x10, Dynamic = 0x200;
}

namespace Lock {
// A vertex buffer records the flags of its last successful lock; they do not change the pointer it
// returns.
constexpr std::uint32_t NoOverwrite = 0x1000, Discard = 0x2000;
}

namespace ResType {
constexpr int Surface = 1, Texture = 3;
}

namespace Create {
constexpr std::uint32_t FpuPreserve = 0x2, PureDevice = 0x10, SoftwareVertexProcessing = 0x20,
                        HardwareVertexProcessing = 0x40;
}

namespace DevCaps {
constexpr std::uint32_t HwTransformAndLight = 0x10000, HwRasterization = 0x80000, PureDevice = 0x100000;
}

namespace LineCaps {
constexpr std::uint32_t Texture = 0x1;
}

namespace RasterCaps {
constexpr std::uint32_t ScissorTest = 0x01000000;
}

namespace ClearFlag {
// Separate bits, so one clear can name several targets: Target | ZBuffer is 3.
constexpr std::uint32_t Target = 1, ZBuffer = 2, Stencil = 4;
}

namespace Misc {
constexpr int DevTypeHal = 1;
constexpr int SwapDiscard = 1, SwapCopy = 3;
constexpr std::uint32_t PresentIntervalDefault = 0, PresentIntervalImmediate = 0x80000000u;
constexpr int FillSolid = 3, ShadeFlat = 1, ShadeGouraud = 2, CullNone = 1;
constexpr int FogNone = 0, FogLinear = 3;
constexpr int McsMaterial = 0, McsColor1 = 1;
constexpr int StencilOpZero = 2, VbfDisable = 0;
// The sum of 0x002 for the position, 0x040 for the diffuse colour and 0x200 for two coordinate
// sets.
constexpr std::uint32_t VertexFormat = 0x242; // position, diffuse, two coordinate sets
constexpr int VertexStride = 32;
} // namespace Misc

// The one vertex layout the views draw with.
struct Vertex {
    float x, y, z;
    std::uint32_t diffuse; // 0xAARRGGBB
    float u0, v0, u1, v1;
};
// Three floats, one colour and four floats take 12 + 4 + 16 = 32 bytes, equal to
// Misc::VertexStride. Vertex buffers hold raw bytes, so padding or an extra field would shift
// every vertex after the first.
static_assert(sizeof(Vertex) == 32, "vertex layout is 32 bytes");

struct Matrix {
    float m[4][4];
    static Matrix identity()
    {
        // The braces zero all sixteen elements, leaving only the diagonal to write.
        Matrix r{};
        for (int i = 0; i < 4; ++i)
            r.m[i][i] = 1.0f;
        return r;
    }
};

struct Viewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct Rect {
    // The right and bottom edges are exclusive: a texture lock accepts right equal to the level's
    // width and refuses left equal to right.
    long left, top, right, bottom;
};

// What the adapter can do; tests set it through AdapterConfig.
struct Caps {
    std::uint32_t adapterOrdinal = 0;
    std::uint32_t devCaps = 0;
    std::uint32_t lineCaps = 0;
    std::uint32_t rasterCaps = 0;
    std::uint32_t srcBlendCaps = 0;
    std::uint32_t destBlendCaps = 0;
    std::uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxAnisotropy = 0;
    std::uint32_t maxActiveLights = 0;
};

struct AdapterIdentifier {
    char driver[512] = {};
    char description[512] = {};
    char deviceName[32] = {};
    std::int64_t driverVersion = 0;
};

struct DisplayMode {
    std::uint32_t width = 0, height = 0, refreshRate = 0;
    int format = Fmt::X8R8G8B8;
};

struct PresentParameters {
    // A zero size is kept as zero here and in the viewport, while the device still allocates an
    // image one pixel wide or high.
    std::uint32_t backBufferWidth = 0, backBufferHeight = 0;
    int backBufferFormat = Fmt::Unknown;
    std::uint32_t backBufferCount = 0;
    int multiSampleType = 0;
    std::uint32_t multiSampleQuality = 0;
    int swapEffect = 0;
    void* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    // Checked against the adapter's depth formats at device creation, and only when
    // enableAutoDepthStencil is set.
    int autoDepthStencilFormat = Fmt::Unknown;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRate = 0;
    std::uint32_t presentationInterval = 0;
};

} // namespace Orvik::Platform::Gpu

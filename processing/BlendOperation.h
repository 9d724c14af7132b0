#pragma once
// The Normal blend: one colour channel of a layer laid over the backdrop
// colour (source over) with the layer alpha times the opacity, the result
// divided by the result alpha. Arguments in order: result colour, backdrop
// colour, backdrop alpha, layer colour, layer alpha. The result alpha is
// composed by the caller.
//
// The constant check turns uniform tiles into fills and shares and
// otherwise stores one of six tile cases for the block that follows, so one
// operation object serves one driver call at a time.

#include "processing/BaseDataProcessing.h"

namespace Orvik::DataStorage {

// The tile cases the check stores for the block function.
enum BlendTileCase : int {
    kBlendGeneral = 0,          // any backdrop alpha, opacity below full
    kBlendUniformAlpha = 1,     // one layer alpha over the block
    kBlendFullOpacity = 2,      // the opacity is not applied
    kBlendOpaqueFull = 3,       // opaque backdrop at full opacity: interpolation
    kBlendOpaqueUniform = 4,    // opaque backdrop, one layer alpha
    kBlendOpaque = 5,           // opaque backdrop, opacity below full
};

class BlendProcessing : public BaseDataProcessing {
public:
    // The case stored for the next block; the block function resets it to 0.
    int tileCase() const { return tileCase_; }
    void setTileCase(int c) { tileCase_ = c; }
    // The opacity clamped to 0..1 (NaN gives 0), which every case uses.
    float clampedOpacity() const { return clamped_; }

protected:
    BlendProcessing() : BaseDataProcessing(1.0f) {}

    int tileCase_ = 0;
    float clamped_ = 1.0f;
};

// The Normal blend for the element type codes of its five arguments. The
// backdrop colour and alpha must share one type: anything else is a
// programming error, logged and thrown as std::logic_error. A code other
// than -1, -2, -3 gives an empty pointer and one critical record in "lib.ds".
ProcessingPtr createProcessing_blend(int resultType, int backdropType, int backdropAlphaType, int layerType,
                                     int layerAlphaType);

} // namespace Orvik::DataStorage

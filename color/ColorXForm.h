#pragma once
// The one entry point for conversions between two (pixel format, profile)
// pairs: missing profiles become the working profile of their space, the
// transform comes from the shared cache and the run converter from the
// processing factory. Null means no conversion is needed or possible: the
// caller copies the channels both sides share.

#include "color/Processing.h"
#include "color/XForm.h"
#include "color/XFormOptions.h"
#include "storage/PixelFormat.h"

namespace Orvik::DataStorage {

// Any thread. Each call that succeeds gives a new converter over the cached
// transform; callers converting many tiles ask once and share it.
CMM::cProcessing::ptr_t getColorXForm(const PixelFormat& srcFormat, CMM::cProfile::ptr_t srcProfile,
                                      const PixelFormat& dstFormat, CMM::cProfile::ptr_t dstProfile,
                                      XFormOptions options);

// Installs the colour services where lower layers reach them (storage's
// plane-copy transform provider). The executable's main calls it once at
// start-up; tests call it themselves. Idempotent.
void registerColorServices();

} // namespace Orvik::DataStorage

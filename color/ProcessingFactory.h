#pragma once
// The processing factory: turns a ready transform into the run converter
// that walks pixel buffers through it. The everyday pairs of formats get a
// compile-time converter, every other pair the run-time one.

#include "color/Processing.h"

namespace Orvik::DataStorage {

// Null, after a critical record on "lib.cmm", for a missing or invalid
// transform and for formats that cannot be served (reserved or flavour
// bits, more than 16 working slots, sample kinds 3..7). The converter
// keeps a reference to the transform.
CMM::cProcessing::ptr_t createCMMProcessing(const CMM::cProcessing::xform_ptr& transform);

} // namespace Orvik::DataStorage

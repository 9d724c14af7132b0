#pragma once
// Creates adjustments by kind: from the native format's code (1 to 16) or
// from the type id. Kinds not built yet give none.

#include "document/LayerBlending.h"

namespace Orvik::Document {

Adjustment::ptr_t createAdjustmentByNativeCode(int code);
Adjustment::ptr_t createAdjustmentByType(int type);
// The type id a native code names, or -1.
int adjustmentTypeOfNativeCode(int code);
// The untranslated display name of a type id (context "Adjustments"), or null.
const char* adjustmentDisplayName(int type);

} // namespace Orvik::Document

/*
 * Turns a numeric kind into a new adjustment object or a display name. A native code is first
 * mapped to a type id through a constant table, and creation by code then goes through creation by
 * type, so a single switch decides which class is built. Unknown numbers are reported through the
 * result, as -1, a null name or an empty pointer, and callers have to test for them.
 */
#include "document/adjustments/AdjustmentFactory.h"

#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_ColorBalance.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"

namespace Orvik::Document {

// Indexes the table by code; slot 0 is a filler because codes start at 1. The order differs from
// the type ids: code 3 gives 5, code 4 gives 2 and code 10 gives 3, so a code must not be used as
// a type id.
int adjustmentTypeOfNativeCode(int code)
{
    // Native codes 1 to 16 by type id.
    static const int kTypeOfCode[17] = {-1, 0, 1, 5, 2, 4, 6, 7, 8, 9, 3, 10, 11, 12, 13, 14, 15};
    // The range test comes before the lookup, so 0, negative codes and 17 upwards give -1 without
    // reading the table.
    return code >= 1 && code <= 16 ? kTypeOfCode[code] : -1;
}

const char* adjustmentDisplayName(int type)
{
    // The position is the type id, so a name must stay at its id's index. The doubled ampersand is
    // Qt's way of showing a single one in labels and menus.
    static const char* const kNames[16] = {
        "Levels",      "Curves",        "Brightness/Contrast", "Vibrance/Saturation", "HueSaturation", "ColorBalance",
        "Invert",      "Threshold",     "Posterize",           "Black && White",      "PhotoFilter",   "GradientMapSolid",
        "GradientMapNoise", "SelectiveColor", "3D LUT",        "Exposure"};
    return type >= 0 && type < 16 ? kNames[type] : nullptr;
}

Adjustment::ptr_t createAdjustmentByType(int type)
{
    switch (type) {
    case Adjustment::TypeLevels:
        return Adjustment::ptr_t(new Adjustment_Levels);
    case Adjustment::TypeCurves:
        return Adjustment::ptr_t(new Adjustment_Curves);
    case Adjustment::TypeBrightnessContrast:
        return Adjustment::ptr_t(new Adjustment_BrightnessContrast);
    case Adjustment::TypeColorBalance:
        return Adjustment::ptr_t(new Adjustment_ColorBalance);
    case Adjustment::TypeInvert:
        return Adjustment::ptr_t(new Adjustment_Invert);
    case Adjustment::TypePhotoFilter:
        return Adjustment::ptr_t(new Adjustment_PhotoFilter);
    case Adjustment::TypeSelectiveColor:
        return Adjustment::ptr_t(new Adjustment_SelectiveColor);
    case Adjustment::TypeExposure:
        return Adjustment::ptr_t(new Adjustment_Exposure);
    case Adjustment::TypeGradientMapSolid:
        return Adjustment::ptr_t(new Adjustment_GradientMapSolid);
    case Adjustment::TypeGradientMapNoise:
        return Adjustment::ptr_t(new Adjustment_GradientMapNoise);
    case Adjustment::TypeLUT3D:
        return Adjustment::ptr_t(new Adjustment_LUT3D);
    case Adjustment::TypeVibranceSaturation:
        return Adjustment::ptr_t(new Adjustment_VibranceSaturation);
    case Adjustment::TypeHueSaturation:
        return Adjustment::ptr_t(new Adjustment_HueSaturation);
    case Adjustment::TypeThreshold:
        return Adjustment::ptr_t(new Adjustment_Threshold);
    case Adjustment::TypePosterize:
        return Adjustment::ptr_t(new Adjustment_Posterize);
    case Adjustment::TypeBlackAndWhite:
        return Adjustment::ptr_t(new Adjustment_BlackAndWhite);
    // The -1 of an unknown native code ends here too.
    default:
        return {};
    }
}

Adjustment::ptr_t createAdjustmentByNativeCode(int code)
{
    return createAdjustmentByType(adjustmentTypeOfNativeCode(code));
}

} // namespace Orvik::Document

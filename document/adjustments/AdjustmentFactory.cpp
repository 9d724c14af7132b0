#include "document/adjustments/AdjustmentFactory.h"

#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_ColorBalance.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"

namespace Orvik::Document {

int adjustmentTypeOfNativeCode(int code)
{
    // Native codes 1 to 16 by type id.
    static const int kTypeOfCode[17] = {-1, 0, 1, 5, 2, 4, 6, 7, 8, 9, 3, 10, 11, 12, 13, 14, 15};
    return code >= 1 && code <= 16 ? kTypeOfCode[code] : -1;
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
    case Adjustment::TypeLUT3D:
        return Adjustment::ptr_t(new Adjustment_LUT3D);
    default:
        return {};
    }
}

Adjustment::ptr_t createAdjustmentByNativeCode(int code)
{
    return createAdjustmentByType(adjustmentTypeOfNativeCode(code));
}

} // namespace Orvik::Document

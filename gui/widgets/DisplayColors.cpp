/*
 * Keeps one conversion for the whole process and applies it to pixels in place; without one, or
 * with no pixels, nothing changes.
 */
#include "gui/widgets/DisplayColors.h"

namespace Orvik::GUI {

namespace {
DisplayColorConversion& conversion()
{
    static DisplayColorConversion installed;
    return installed;
}
} // namespace

void setDisplayColorConversion(DisplayColorConversion c)
{
    conversion() = std::move(c);
}

void convertForDisplay(QRgb* pixels, int count, const QWidget* widget)
{
    if (conversion() && pixels && count > 0)
        conversion()(pixels, count, widget);
}

} // namespace Orvik::GUI

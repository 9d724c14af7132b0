/*
 * Registers a callback that converts display pixels from the working RGB profile to the screen
 * profile found for the widget, looking both up on each call.
 */
#include "gui/widgets/DisplayColors.h"

#include "color/ColorFormatCodes.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "storage/PixelFormat.h"

namespace Orvik::GUI {

void installScreenColorConversion()
{
    setDisplayColorConversion([](QRgb* pixels, int count, const QWidget* widget) {
        using namespace Orvik::DataStorage;
        cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
        if (!profiles)
            return;
        const CMM::cProfile::ptr_t working = profiles->getProfile(profiles->workingProfileName(ColorSpace_RGB));
        const CMM::cProfile::ptr_t screen = profiles->getProfile(cManagerCMM_Profile::screenProfileName(widget));
        // With a profile missing, or one and the same object for both, the pixels stay as they
        // are.
        if (!working || !screen || working == screen)
            return;
        // QRgb lies in memory as the toolkit's 32-bit ARGB pixel; alpha is carried over.
        static const PixelFormat argb = PixelFormat::argb32();
        // Source and destination are the same buffer, so the caller's pixels are overwritten.
        if (const CMM::cProcessing::ptr_t convert = getColorXForm(argb, working, argb, screen, XFormOptions{}))
            convert->process(pixels, pixels, count);
    });
}

} // namespace Orvik::GUI

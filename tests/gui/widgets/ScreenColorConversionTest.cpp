/*
 * Tests the conversion of pixels from the working colours to those of the screen. The scope object
 * installs the conversion, and convertForDisplay then changes an array of pixels in place. One
 * test expects no change, the other registers a wide-gamut profile under the screen's name for a
 * while.
 */
#include "gui/widgets/DisplayColors.h"

#include "color/ColorXForm.h"
#include "color/ProfileManager.h"

#include <QString>

#include <gtest/gtest.h>

using Orvik::DataStorage::cManagerCMM_Profile;

namespace {

struct ScreenConversionScope {
    ScreenConversionScope()
    {
        Orvik::DataStorage::registerColorServices();
        Orvik::GUI::installScreenColorConversion();
    }
    // The conversion is global, so an empty one is put back to keep later tests from running with
    // it.
    ~ScreenConversionScope() { Orvik::GUI::setDisplayColorConversion({}); }
};

} // namespace

TEST(ScreenColorConversion, SrgbScreenShowsTheWorkingColoursUnchanged)
{
    ScreenConversionScope scope;
    // Includes a half transparent and a fully transparent pixel, so a change to the alpha would be
    // noticed too.
    QRgb pixels[] = {qRgba(255, 0, 0, 255), qRgba(12, 200, 90, 128), qRgba(0, 0, 0, 0)};
    const QRgb before[] = {pixels[0], pixels[1], pixels[2]};
    Orvik::GUI::convertForDisplay(pixels, 3, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixels[i], before[i]) << i;
}

// A wide-gamut screen shows the working sRGB red less saturated in its own
// values, and the alpha stays as it was.
TEST(ScreenColorConversion, WideScreenProfileConvertsAndKeepsAlpha)
{
    ScreenConversionScope scope;
    cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
    ASSERT_NE(profiles, nullptr);
    const QString screen = cManagerCMM_Profile::screenProfileName(nullptr);
    // The profile manager is shared by all tests in the process, so the screen's profile is
    // remembered before it is replaced.
    const auto original = profiles->getProfile(screen);
    Orvik::CMM::cProfile::ptr_t wide(new Orvik::CMM::cProfile);
    ASSERT_TRUE(wide.data()->loadFromFile(QStringLiteral("/usr/share/color/argyll/ref/ClayRGB1998.icm")));
    profiles->registerProfile(screen, wide);

    QRgb pixels[] = {qRgba(255, 0, 0, 77)};
    Orvik::GUI::convertForDisplay(pixels, 1, nullptr);
    // Restored before the checks, so the manager is back in order whatever they find. The
    // assertions above that can leave the test early come before the replacement.
    profiles->registerProfile(screen, original);

    EXPECT_EQ(qAlpha(pixels[0]), 77);
    // sRGB's red lies inside the wide gamut near (219, 0, 0).
    EXPECT_NEAR(qRed(pixels[0]), 219, 3);
    EXPECT_LE(qGreen(pixels[0]), 3);
    EXPECT_LE(qBlue(pixels[0]), 3);
}

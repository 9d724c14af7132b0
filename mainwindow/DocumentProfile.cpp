// The host document's colour profile: the colour engine's profile read from
// the host's ICC bytes, or the working profile of the document's colour
// space when the host sent none, sent one of another space, or sent bytes
// that do not parse (then with a log record: the run goes on). A profile that
// names a built-in working profile becomes the manager's own, so the document
// shares it.
#include "mainwindow/HostImage.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/RunRecord.h"
#include "color/CmmLog.h"
#include "color/ColorFormatCodes.h"
#include "color/ProfileManager.h"

#include <string>

namespace Orvik::OXB {

using namespace DataStorage;
using CMM::cProfile;

namespace {

ProfileRef cache;

cProfile::ptr_t workingProfile(ColorSpaceType space)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    return m ? m->getProfile(m->workingProfileName(space)) : cProfile::ptr_t();
}

// A profile that names one of the built-in working profiles (or is not of
// the space it claims).
bool namesBuiltIn(const cProfile& profile, ColorSpaceType space)
{
    // The text tag itself: the display description puts the maker in front.
    const QString* tagged = profile.tag<QString>(CMM::makeSignature("desc"));
    const QString description = tagged ? *tagged : QString();
    switch (space) {
    case ColorSpace_Gray:
        return description == QLatin1String("Gray D50 virtual profile") ||
               profile.colorSpace != CMM::makeSignature("GRAY");
    case ColorSpace_RGB:
        return description.startsWith(QLatin1String("sRGB")) ||
               profile.colorSpace != CMM::makeSignature("RGB ");
    case ColorSpace_CMYK:
        return description == QLatin1String("CMYK virtual profile") ||
               profile.colorSpace != CMM::makeSignature("CMYK");
    case ColorSpace_LAB:
        return description == QLatin1String("Lab D50 identity") ||
               profile.colorSpace != CMM::makeSignature("Lab ");
    default:
        return false;
    }
}

} // namespace

ProfileRef DocumentProfile()
{
    rpc_log("DocumentProfile()\n");
    if (cache)
        return cache;
    ColorSpaceType wanted = ColorSpace_Unknown;
    switch (runRecord().colorMode) {
    case HostRGB: wanted = ColorSpace_RGB; break;
    case HostLab: wanted = ColorSpace_LAB; break;
    case HostGray: wanted = ColorSpace_Gray; break;
    case HostCMYK: wanted = ColorSpace_CMYK; break;
    default: break;
    }
    const std::string& bytes = hostProfileBytes();
    cProfile::ptr_t profile;
    bool unreadable = false;
    if (!bytes.empty()) {
        cProfile::ptr_t loaded(new cProfile);
        if (loaded.data()->loadFromMemory(bytes.data(), qint64(bytes.size())))
            profile = loaded;
        else
            unreadable = true;
    }
    if (!profile && !unreadable && wanted == ColorSpace_RGB)
        return ProfileRef(); // no profile: the working RGB profile wherever it is used
    if (wanted != ColorSpace_Unknown && (!profile || colorSpaceFromSignature(profile->colorSpace) != wanted))
        profile = workingProfile(wanted);
    if (profile && namesBuiltIn(*profile, wanted))
        profile = workingProfile(wanted); // so that the document shares the manager's own
    if (unreadable)
        qCWarning(CMM::cmmLog,
                  "The host's colour profile (%zu bytes) is not readable: using the working profile\n",
                  bytes.size());
    cache = toProfileRef(profile);
    return cache;
}

void clearDocumentProfile()
{
    cache = ProfileRef();
}

} // namespace Orvik::OXB

/*
 * Decides whether the current levels still serve a requested format and size, judging by level 0
 * alone.
 */
#include "storage/PixelFormat.h"
#include "storage/PlaneCache.h"

namespace Orvik::DataStorage {

int PlaneCache::ensure(const PixelFormat& format, ISize size, const ProfileRef& profile, int minLevelSize)
{
    if (!levels_.empty()) {
        const PixelPlane& p = levels_.front().plane();
        if (p.size() == size && p.getPixelFormat(kTrackedMask) == format) {
            if (p.profile().get() == profile.get())
                return 0;
            for (Level& l : levels_)
                l.plane().setProfile(profile);
            return -1;
        }
    }
    // Built aside and swapped in, so an exception from the constructor leaves the old levels
    // whole.
    PlaneCache fresh(format, size, profile, minLevelSize);
    swap(fresh);
    return 1;
}

} // namespace Orvik::DataStorage

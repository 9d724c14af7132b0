#pragma once
// The one recursive mutex the profile and transform managers share for
// their registry and cache: a registration may replace a profile, which
// updates the cache under the same lock.

#include <mutex>

namespace Orvik::DataStorage {

std::recursive_mutex& colorManagersMutex();

} // namespace Orvik::DataStorage

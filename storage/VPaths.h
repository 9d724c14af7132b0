#pragma once
// An ordered set of vector paths forming one shape: each path is combined
// with the result of the paths before it by its mode. A shared value like
// VPath; the combined toolkit path is cached (see VPathCache.h).

#include "storage/VPath.h"

namespace Orvik::DataStorage {

class VPaths : public RefCounted<MultiThreadedLocks>, public Tagged {
public:
    using PathPtr = SharedPtr<VPath, CloneViaCopyConstructor<VPath>>;

    // Stamps of the paths' caches, combined toolkit path and its bounds;
    // defined in storage/VPathCache.h.
    struct sCache;
    using CachePtr = SharedPtr<sCache>;

    VPaths();
    // New tag; shares every path and the cache.
    VPaths(const VPaths& o);
    VPaths& operator=(const VPaths&) = delete;
    ~VPaths() override;

    const std::vector<PathPtr>& paths() const { return paths_; }
    // Editing the list or a path (after detaching it) needs no further call:
    // the cache notices through the paths' cache stamps.
    std::vector<PathPtr>& paths() { return paths_; }

    // The combined toolkit path, rebuilt when a path no longer holds the
    // cache it was built from.
    CachePtr cache() const;
    // fast: the union of the paths' bounds. Otherwise exact where subtracting
    // or intersecting paths can change the result.
    DRect boundingRect(bool fast) const;

    void translate(const DPoint& offset);

private:
    bool cacheUsable(const sCache* c) const;

    std::vector<PathPtr> paths_;
    mutable SpinLock lazyLock_; // guards cache_ for const readers
    mutable CachePtr cache_;
};

} // namespace Orvik::DataStorage

#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace Orvik::GPU {

class cTexture;
struct sTextureLock;

// Uniform tiles of one colour and shape share one device texture: the
// cache owns one texture per colour, size, level count, address mode and
// format.
class MonotoneCache {
public:
    MonotoneCache();
    ~MonotoneCache();
    MonotoneCache(const MonotoneCache&) = delete;
    MonotoneCache& operator=(const MonotoneCache&) = delete;

    void assign(std::uint32_t color, sTextureLock& lock);
    void clear();
    bool empty() const { return textures_.empty(); }
    std::size_t size() const { return textures_.size(); }

private:
    std::multimap<std::uint32_t, std::unique_ptr<cTexture>> textures_;
};

} // namespace Orvik::GPU

#pragma once
// Runs an operation's process3 on small raw blocks of any element types.

#include "processing/BaseDataProcessing.h"
#include "processing/simd/CpuLevel.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::DataStorage::TestHelpers {

// One tile's worth of elements of one type.
class Block {
public:
    explicit Block(int type) : type_(type), bytes_(64 * 64 * 4, 0) {}
    void* data() { return bytes_.data(); }
    const void* data() const { return bytes_.data(); }
    void set(int i, double v)
    {
        if (type_ == -1)
            bytes_[std::size_t(i)] = std::uint8_t(v);
        else if (type_ == -2) {
            const std::uint16_t x = std::uint16_t(v);
            std::memcpy(&bytes_[std::size_t(i) * 2], &x, 2);
        } else {
            const float x = float(v);
            std::memcpy(&bytes_[std::size_t(i) * 4], &x, 4);
        }
    }
    void setAll(double v)
    {
        for (int i = 0; i < 4096; ++i)
            set(i, v);
    }
    double get(int i) const
    {
        if (type_ == -1)
            return bytes_[std::size_t(i)];
        if (type_ == -2) {
            std::uint16_t x;
            std::memcpy(&x, &bytes_[std::size_t(i) * 2], 2);
            return x;
        }
        float x;
        std::memcpy(&x, &bytes_[std::size_t(i) * 4], 4);
        return x;
    }
    const void* at(int i) const { return bytes_.data() + std::size_t(i) * std::size_t(type_ == -1 ? 1 : type_ == -2 ? 2 : 4); }

private:
    int type_;
    std::vector<std::uint8_t> bytes_;
};

// The processor level forced for a scope.
class CpuLevelScope {
public:
    explicit CpuLevelScope(int level) { Simd::setCpuLevelOverride(level); }
    ~CpuLevelScope() { Simd::setCpuLevelOverride(-1); }
};

// Keeps the kernels with an AVX2 form on their SSE2 form while alive (off: 0).
class Avx2Scope {
public:
    explicit Avx2Scope(bool on) { Simd::setAvx2Override(on ? -1 : 0); }
    ~Avx2Scope() { Simd::setAvx2Override(-1); }
};

// process3 over one row of width elements all holding (v1, v2); the first result.
inline double runOnce(BaseDataProcessing& op, int width, double v1, double v2)
{
    Block d(op.getArgType(0)), a(op.getArgType(1)), b(op.getArgType(2));
    a.setAll(v1);
    b.setAll(v2);
    op.process3(d.data(), a.data(), b.data(), ISize{width, 1}, 0);
    return d.get(0);
}

// A value of one nominal level (0..255) in a type: 8-bit v, 16-bit v * 257, float v / 255.
inline double level(int type, int v)
{
    return type == -1 ? v : type == -2 ? v * 257.0 : double(float(v) * (1.0f / 255.0f));
}

// The full value of a type: 255, 65535 or 1.
inline double fullOf(int type)
{
    return type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
}

constexpr int kCodes[] = {-1, -2, -3};

} // namespace Orvik::DataStorage::TestHelpers

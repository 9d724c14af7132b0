#pragma once
// What the kernel tests share: element names, value equality that counts
// NaN equal to NaN, and planes with canary room either side, so a kernel
// writing past its block shows.

#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace KernelTest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class T> const char* typeName()
{
    return std::is_same_v<T, u8> ? "u8" : std::is_same_v<T, u16> ? "u16" : "float";
}

template <class T> bool sameValue(T a, T b)
{
    if constexpr (std::is_same_v<T, float>)
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

// Elements on a 64-byte boundary plus shift, with 64 canary elements either side.
template <class T> class Plane {
public:
    static constexpr int kPad = 64;
    explicit Plane(int elements = 4096, int shift = 0)
        : elements_(elements), buffer_(std::size_t(elements + 2 * kPad) + 64)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(buffer_.data() + kPad);
        data_ = buffer_.data() + kPad + int((64 - addr % 64) % 64) / int(sizeof(T)) + shift;
        std::fill(buffer_.begin(), buffer_.end(), canary());
    }
    Plane(const Plane& o)
        : elements_(o.elements_), buffer_(o.buffer_), data_(buffer_.data() + (o.data_ - o.buffer_.data()))
    {
    }
    Plane& operator=(const Plane&) = delete;
    static T canary() { return std::is_same_v<T, float> ? T(-7.25f) : T(0xA5A5); }
    T* data() { return data_; }
    T& operator[](long i) { return data_[i]; }
    long first() const { return -kPad + 1; }
    long last() const { return elements_ + kPad - 2; }

private:
    int elements_;
    std::vector<T> buffer_;
    T* data_;
};

// Canaries included.
template <class T> void expectSame(Plane<T>& expected, Plane<T>& actual, const std::string& what)
{
    // Equal bytes are the same values; only a difference is looked at
    // element by element (two NaNs also count as the same).
    const std::size_t bytes = std::size_t(expected.last() - expected.first() + 1) * sizeof(T);
    if (std::memcmp(&expected[expected.first()], &actual[actual.first()], bytes) == 0)
        return;
    for (long i = expected.first(); i <= expected.last(); ++i)
        if (!sameValue(expected[i], actual[i])) {
            ADD_FAILURE() << what << " differs at " << i << ": " << double(expected[i]) << " vs "
                          << double(actual[i]);
            return;
        }
}

// One draw in five from pool, the rest uniform over the type's range (0..1 for float).
template <class T> T randomValue(std::mt19937& rng, const std::vector<T>& pool)
{
    if (rng() % 5 == 0)
        return pool[rng() % pool.size()];
    if constexpr (std::is_same_v<T, float>)
        return Orvik::TestSupport::Uniform<float>(0.0f, 1.0f)(rng);
    else
        return T(rng() % (std::numeric_limits<T>::max() + 1u));
}

} // namespace KernelTest

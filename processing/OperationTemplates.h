#pragma once
// Private to the operation families' .cpp files: element types by type
// code, the shared three-argument base and the factory table. Include only
// from a family's source file, which instantiates its templates there.

#include "processing/BaseDataProcessing.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/PixelRules.h"
#include "storage/Tile.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Orvik::DataStorage {

template <int Code> struct ElementOf;
template <> struct ElementOf<-1> { using type = std::uint8_t; };
template <> struct ElementOf<-2> { using type = std::uint16_t; };
template <> struct ElementOf<-3> { using type = float; };
template <int Code> using ElementT = typename ElementOf<Code>::type;

namespace Simd {
// The gate every vector path passes: more than one element, a capable
// processor, and whole 16-element steps. The height is not looked at.
inline bool vectorGate(int width)
{
    return width > 1 && cpuLevel() >= 1 && (width & 15) == 0;
}
} // namespace Simd

namespace Detail {

// Writes d[i] = f(i) for every element of a block; blocks lie in tiles, so
// rows are kTileSize elements apart.
template <class T, class F> inline void fillBlock(const ISize& size, T* d, F f)
{
    for (int r = 0; r < size.height; ++r)
        for (long i = long(r) * kTileSize, e = i + size.width; i < e; ++i)
            d[i] = f(i);
}

// A three-argument operation whose arguments have the type codes A, B, C.
template <int A, int B, int C> class Operation3 : public BaseDataProcessing {
public:
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
            return A;
        case 1:
            return B;
        case 2:
            return C;
        default:
            return 0;
        }
    }

protected:
    explicit Operation3(float opacity = 0.0f) : BaseDataProcessing(opacity) {}
};

// A four-argument operation whose arguments have the type codes A, B, C, D.
template <int A, int B, int C, int D> class Operation4 : public BaseDataProcessing {
public:
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    using TD = ElementT<D>;
    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
            return A;
        case 1:
            return B;
        case 2:
            return C;
        case 3:
            return D;
        default:
            return 0;
        }
    }

protected:
    explicit Operation4(float opacity = 0.0f) : BaseDataProcessing(opacity) {}
};

// The codes of a blend operation's arguments: result (a), backdrop colour
// and alpha (b), layer colour (c), layer alpha (d); 0 outside.
constexpr int blendArgType(int i, int a, int b, int c, int d)
{
    return i == 0 ? a : i == 1 || i == 2 ? b : i == 3 ? c : i == 4 ? d : 0;
}

inline int codeIndex(int code)
{
    return code == -1 ? 0 : code == -2 ? 1 : code == -3 ? 2 : -1;
}
constexpr int codeOf(int index)
{
    return -1 - index;
}

void logUnsupportedTypes(int a, int b, int c);
// The same record for a two-argument family.
void logUnsupportedPair(int a, int b);

template <template <int, int, int> class Family, std::size_t I, class... Args>
BaseDataProcessing* makeInstance3(Args... args)
{
    return new Family<codeOf(int(I) / 9), codeOf(int(I) / 3 % 3), codeOf(int(I) % 3)>(args...);
}

template <template <int, int, int> class Family, class... Args, std::size_t... I>
ProcessingPtr createFrom3(int a, int b, int c, std::index_sequence<I...>, Args... args)
{
    using Maker = BaseDataProcessing* (*)(Args...);
    static constexpr Maker makers[] = {&makeInstance3<Family, I, Args...>...};
    const int ia = codeIndex(a), ib = codeIndex(b), ic = codeIndex(c);
    if (ia < 0 || ib < 0 || ic < 0) {
        logUnsupportedTypes(a, b, c);
        return {};
    }
    return ProcessingPtr(makers[ia * 9 + ib * 3 + ic](args...));
}

// Builds Family<A,B,C>(args...) for the codes A, B, C; an empty pointer (and
// one critical record) for a code other than -1, -2, -3.
template <template <int, int, int> class Family, class... Args>
ProcessingPtr createFrom3(int a, int b, int c, Args... args)
{
    return createFrom3<Family, Args...>(a, b, c, std::make_index_sequence<27>(), args...);
}

template <template <int, int, int, int> class Family, std::size_t I> BaseDataProcessing* makeInstance4()
{
    return new Family<codeOf(int(I) / 27), codeOf(int(I) / 9 % 3), codeOf(int(I) / 3 % 3), codeOf(int(I) % 3)>();
}

template <template <int, int, int, int> class Family, std::size_t... I>
ProcessingPtr createFrom4(int a, int b, int c, int d, std::index_sequence<I...>)
{
    using Maker = BaseDataProcessing* (*)();
    static constexpr Maker makers[] = {&makeInstance4<Family, I>...};
    const int ia = codeIndex(a), ib = codeIndex(b), ic = codeIndex(c), id = codeIndex(d);
    if (ia < 0 || ib < 0 || ic < 0 || id < 0) {
        // The record names the first three codes only.
        logUnsupportedTypes(a, b, c);
        return {};
    }
    return ProcessingPtr(makers[ia * 27 + ib * 9 + ic * 3 + id]());
}

// Builds Family<A,B,C,D>() for the codes A, B, C, D; refusal as createFrom3.
template <template <int, int, int, int> class Family> ProcessingPtr createFrom4(int a, int b, int c, int d)
{
    return createFrom4<Family>(a, b, c, d, std::make_index_sequence<81>());
}

template <template <int, int> class Family, int A, class SetUp>
BaseDataProcessing* newOfSecond(int ib, SetUp& setUp)
{
    switch (ib) {
    case 0:
        return setUp(new Family<A, codeOf(0)>());
    case 1:
        return setUp(new Family<A, codeOf(1)>());
    default:
        return setUp(new Family<A, codeOf(2)>());
    }
}

// Builds Family<A,B>() for the codes A, B and hands it to setUp, which
// returns it; an empty pointer (and one critical record) for a code other
// than -1, -2, -3.
template <template <int, int> class Family, class SetUp>
ProcessingPtr createFrom2(int a, int b, SetUp setUp)
{
    const int ia = codeIndex(a), ib = codeIndex(b);
    if (ia < 0 || ib < 0) {
        logUnsupportedPair(a, b);
        return {};
    }
    switch (ia) {
    case 0:
        return ProcessingPtr(newOfSecond<Family, codeOf(0)>(ib, setUp));
    case 1:
        return ProcessingPtr(newOfSecond<Family, codeOf(1)>(ib, setUp));
    default:
        return ProcessingPtr(newOfSecond<Family, codeOf(2)>(ib, setUp));
    }
}

} // namespace Detail
} // namespace Orvik::DataStorage

#pragma once
// The two operators of grey-scale morphology. Each returns one of its
// arguments: a is the value accumulated so far, b the one newly read. An
// unordered comparison (a NaN operand) yields b under both.

namespace Orvik::DataStorage {

// Dilation: a when a >= b, else b.
template <class T> inline const T& fmax(const T& a, const T& b)
{
    return a >= b ? a : b;
}

// Erosion: a when a <= b, else b.
template <class T> inline const T& fmin(const T& a, const T& b)
{
    return a <= b ? a : b;
}

} // namespace Orvik::DataStorage

#pragma once
// Base64 as the SVG devices use it: the RFC 4648 alphabet with "=" padding,
// and one decoding rule for the encoder's device and the pictures' reader.
// Bytes outside the alphabet are skipped, a pad or the end of the text ends
// the data, and a group cut short keeps its whole bytes.

#include <algorithm>
#include <array>
#include <cstdint>

namespace Orvik::Document::FileFormat::Base64 {

inline constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, kPad for the pad, kSkip for bytes that are skipped.
inline constexpr std::uint8_t kPad = 64;
inline constexpr std::uint8_t kSkip = 255;

constexpr std::array<std::uint8_t, 256> makeDecodingTable()
{
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t)
        v = kSkip;
    for (int i = 0; i < 64; ++i)
        t[std::size_t(std::uint8_t(kAlphabet[i]))] = std::uint8_t(i);
    t[std::size_t('=')] = kPad;
    return t;
}
inline constexpr std::array<std::uint8_t, 256> kDecode = makeDecodingTable();

// One group from next() (a byte, or -1 at the end of the text) into out.
// Answers how many bytes it made, fewer than three when the data ended
// there, and sets ended then.
template <class Next> int decodeGroup(Next&& next, std::uint8_t out[3], bool& ended)
{
    std::uint32_t v = 0;
    int count = 0;
    while (count < 4) {
        const int c = next();
        if (c < 0)
            break;
        const std::uint8_t s = kDecode[std::size_t(std::uint8_t(c))];
        if (s == kSkip)
            continue;
        if (s == kPad)
            break;
        v = v << 6 | s;
        ++count;
    }
    ended = count < 4;
    v <<= 6 * (4 - count);
    out[0] = std::uint8_t(v >> 16);
    out[1] = std::uint8_t(v >> 8);
    out[2] = std::uint8_t(v);
    return count == 4 ? 3 : std::max(0, count - 1);
}

} // namespace Orvik::Document::FileFormat::Base64

// The LZW of the GIF format, least significant bit first, 9 to 12 bits, as
// packed byte arrays of colour-preset files carry it. Every call has its own
// table and stack, so decodes may run side by side.

#include "mainwindow/ColourPresets.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::MainWindow {

namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFree = 258;
constexpr int kTableSize = 4096;
constexpr int kMaxWidth = 12;
constexpr int kWindowSize = 1024;

// The source read in chunks into a small window; a code is taken from a
// 24-bit little-endian view at the bit position.
class CodeReader {
public:
    explicit CodeReader(QIODevice& source) : source_(source) {}

    // False when the source holds fewer bits than one code of width.
    bool read(int width, int& code)
    {
        if (!ensure((bitPos_ + width + 7) / 8))
            return false;
        const int byte = bitPos_ >> 3;
        std::uint32_t bits = std::uint32_t(window_[byte]);
        if (byte + 1 < filled_)
            bits |= std::uint32_t(window_[byte + 1]) << 8;
        if (byte + 2 < filled_)
            bits |= std::uint32_t(window_[byte + 2]) << 16;
        code = int((bits >> (bitPos_ & 7)) & ((1u << width) - 1));
        bitPos_ += width;
        return true;
    }

private:
    // At least bytes unread bytes (counted from the window's start) in the window.
    bool ensure(int bytes)
    {
        if (bytes <= filled_)
            return true;
        // Move what is left of the window to its front, then fill the rest.
        const int consumed = bitPos_ >> 3;
        std::memmove(window_, window_ + consumed, std::size_t(filled_ - consumed));
        filled_ -= consumed;
        bitPos_ -= consumed * 8;
        bytes -= consumed;
        while (filled_ < bytes && !exhausted_) {
            const qint64 got = source_.read(reinterpret_cast<char*>(window_) + filled_, kWindowSize - filled_);
            if (got <= 0)
                exhausted_ = true;
            else
                filled_ += int(got);
        }
        return bytes <= filled_;
    }

    QIODevice& source_;
    std::uint8_t window_[kWindowSize] = {};
    int filled_ = 0;
    int bitPos_ = 0;
    bool exhausted_ = false;
};

struct Entry {
    std::uint16_t prefix = 0;
    std::uint8_t last = 0;
};

} // namespace

int unpackLZW(QIODevice& source, char* dst, int n)
{
    if (!dst || n <= 0)
        return 0;
    CodeReader reader(source);
    std::vector<Entry> table(kTableSize);
    std::vector<std::uint8_t> stack(kTableSize + 1);
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)].last = std::uint8_t(i);

    int code = 0;
    if (!reader.read(9, code) || code == kEndCode)
        return 0;
    int width = 9;
    int next = kFirstFree;
    // A stream that does not begin with a clear decodes as if code 0 came first.
    int prev = 0;
    int out = 0;
    for (;;) {
        if (code == kClearCode) {
            if (out >= n)
                return 0;
            width = 9;
            next = kFirstFree;
            if (!reader.read(9, code) || code == kEndCode || code > 255)
                return 0;
            dst[out++] = char(code);
            prev = code;
        } else {
            if (code > next || (code == next && next >= kTableSize))
                return 0;
            // The code's string, last byte first, onto the stack.
            int depth = 0;
            int walk = code == next ? prev : code;
            for (;;) {
                if (depth >= kTableSize)
                    return 0;
                stack[std::size_t(depth++)] = table[std::size_t(walk)].last;
                if (walk < 256)
                    break;
                walk = table[std::size_t(walk)].prefix;
            }
            const std::uint8_t first = stack[std::size_t(depth - 1)];
            if (code == next) {
                // The previous string plus its own first byte.
                std::memmove(stack.data() + 1, stack.data(), std::size_t(depth));
                stack[0] = first;
                ++depth;
            }
            if (next < kTableSize) {
                table[std::size_t(next)] = Entry{std::uint16_t(prev), first};
                ++next;
                if ((next == 512 || next == 1024 || next == 2048) && width < kMaxWidth)
                    ++width;
            }
            if (depth > n - out)
                return 0;
            for (int i = depth - 1; i >= 0; --i)
                dst[out++] = char(stack[std::size_t(i)]);
            prev = code;
        }
        if (!reader.read(width, code) || code == kEndCode)
            return out;
    }
}

} // namespace Orvik::MainWindow

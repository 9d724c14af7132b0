#pragma once
// A memory stream for codec tests: bytes in, bytes out, either byte order.

#include "fileformats/BaseReadWrite.h"

#include <QBuffer>
#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <vector>

namespace CodecTest {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

inline std::vector<std::uint8_t> vec(const QByteArray& b)
{
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// Owns its bytes; reading starts at 0, writing appends.
struct MemoryStream {
    explicit MemoryStream(QByteArray initial = {}, std::uint16_t order = Orvik::Document::FileFormat::kByteOrderMM)
        : data(std::move(initial))
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
        stream = std::make_unique<Orvik::Document::FileFormat::BaseReadWrite>(&device, order);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<Orvik::Document::FileFormat::BaseReadWrite> stream;
    Orvik::Document::FileFormat::BaseReadWrite* operator->() { return stream.get(); }
    Orvik::Document::FileFormat::BaseReadWrite* get() { return stream.get(); }
};

} // namespace CodecTest

#pragma once
// A TIFF stream over memory with the directory fields a codec test sets.

#include "fileformats/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace TiffTest {

struct MemoryTiff {
    explicit MemoryTiff(QByteArray initial = {}, std::uint16_t order = Orvik::Document::FileFormat::kByteOrderII)
        : data(std::move(initial))
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
        tiff = std::make_unique<Orvik::Document::FileFormat::TiffFileStruct>(&device, order);
    }
    // Replaces the bytes and rewinds, keeping the directory fields.
    void load(const QByteArray& bytes)
    {
        device.close();
        data = bytes;
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<Orvik::Document::FileFormat::TiffFileStruct> tiff;
    Orvik::Document::FileFormat::TiffFileStruct* operator->() { return tiff.get(); }
};

inline QByteArray toBytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

} // namespace TiffTest

#pragma once
// Deflate for PSD and PSB channels: a zlib stream through a fixed buffer,
// and the prediction variant that codes byte, 16-bit and byte-plane deltas
// first. One stream per channel: the first read or write opens it, finish
// (or the destructor) closes it.

#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/codecs/ZlibPump.h"

#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

class ZipCodec : public BaseCodec {
public:
    explicit ZipCodec(BaseReadWrite* stream);
    ~ZipCodec() override;

    using BaseCodec::readArray;
    using BaseCodec::writeArray;

    int finish() override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

protected:
    // The plain zlib legs, whatever a subclass codes around them.
    int inflateBytes(void* buffer, int length);
    int deflateBytes(const void* buffer, int length);

    std::vector<std::uint8_t> m_ByteScratch;
    std::vector<std::uint16_t> m_ShortScratch;
    std::vector<std::uint32_t> m_IntScratch;

private:
    ZlibPump m_Zlib;
};

class ZipPredCodec : public ZipCodec {
public:
    using ZipCodec::ZipCodec;
    using ZipCodec::readArray;
    using ZipCodec::writeArray;

    // Four byte planes, most significant first, with one running delta.
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;
};

} // namespace Orvik::Document::FileFormat::Codecs

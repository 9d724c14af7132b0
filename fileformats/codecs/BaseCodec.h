#pragma once
// The interface of every codec, and at the same time the raw codec: each
// operation passes straight back to the plain stream operation of the same
// kind. A compressing codec overrides what it transforms and moves its
// bytes only through the plain operations of its stream (never the codec
// forwarders, so it cannot recurse). Reads count in the caller's units,
// writes return the bytes added to the file; failures throw FileFormatError.

#include "fileformats/BaseReadWrite.h"

namespace Orvik::Document::FileFormat::Codecs {

class BaseCodec {
public:
    explicit BaseCodec(BaseReadWrite* stream) : m_pStream(stream) {}
    BaseCodec(const BaseCodec&) = delete;
    BaseCodec& operator=(const BaseCodec&) = delete;
    virtual ~BaseCodec() = default;

    // Clears a stateful codec's state before a new unit of data.
    virtual void reset() {}
    // Reserved; no codec overrides it.
    virtual int reserved() { return 0; }
    // Writes what a buffering codec still holds; the bytes written.
    virtual int finish() { return 0; }
    virtual int readArray(std::uint64_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(std::uint32_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(U24* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(std::uint16_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(std::int64_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(std::int32_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(I24* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readArray(std::int16_t* items, int count) { return m_pStream->readArray(items, count); }
    virtual int readBytes(void* buffer, int length) { return m_pStream->readBytes(buffer, length); }
    virtual int writeArray(const double* items, int count) { return m_pStream->writeArray(items, count); }
    virtual int writeArray(const float* items, int count) { return m_pStream->writeArray(items, count); }
    virtual int writeArray(const std::uint64_t* items, int count) { return m_pStream->writeArray(items, count); }
    virtual int writeArray(const std::uint32_t* items, int count) { return m_pStream->writeArray(items, count); }
    virtual int writeArray(const std::uint16_t* items, int count) { return m_pStream->writeArray(items, count); }
    virtual int writeBytes(const void* buffer, int length) { return m_pStream->writeBytes(buffer, length); }

    BaseReadWrite* stream() const { return m_pStream; }

protected:
    BaseReadWrite* m_pStream;
};

} // namespace Orvik::Document::FileFormat::Codecs

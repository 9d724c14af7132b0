#pragma once
// cProfile: the colour engine's in-memory ICC profile: the header fields
// the engine needs, cached media white and black points, and the tags by
// signature. Profiles are built (loaded or assembled) by one thread and
// then shared read-only through ptr_t; planes hold them as ProfileRef.

#include "color/ColorTypes.h"
#include "color/IccTagTypes.h"
#include "storage/ColorHandles.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>

class QDataStream;
class QIODevice;

namespace Orvik::CMM {

class cProfile : public DataStorage::ColorProfileHandle {
public:
    using ptr_t = SharedPtr<cProfile, DataStorage::NoClone<cProfile>>;

    std::uint32_t deviceClass = 0xFFFFFFFFu;
    std::uint32_t colorSpace = makeSignature("RGB ");
    std::uint32_t pcs = makeSignature("XYZ ");
    std::uint32_t renderingIntent = 0;
    sCIEXYZ illuminant = kD50;
    sCIEXYZ mediaWhitePoint = kD50;
    sCIEXYZ mediaBlackPoint;
    std::uint32_t version = 0x02300000u;
    std::uint32_t flags = 0; // bit 0: embedded
    std::uint32_t attributes = 0;    // device attributes, first word (the maker's)
    std::uint32_t attributesLow = 0; // second word: the ICC's media bits (transparency, matte, ...)
    std::uint32_t cmmType = makeSignature("ORVK");
    std::uint32_t platform = makeSignature("MSFT");
    std::uint32_t manufacturer = makeSignature("ORVK");
    std::uint32_t model = 0;
    std::uint32_t creator = makeSignature("ORVK");
    QDateTime created;
    std::uint8_t profileId[16] = {};
    // Ordered by the signature as a signed number: the order tags are written in.
    std::map<std::int32_t, TagValue> tags;
    // Text tags read in a multi-language form ('mluc', or 'desc' with its
    // Unicode part): the text taken from them and their bytes, written back
    // as read while the tag still holds that text, so translations survive.
    std::map<std::int32_t, std::pair<QString, QByteArray>> textTagBytes;

    cProfile() = default;
    cProfile(const cProfile&) = default;
    cProfile& operator=(const cProfile&) = default;
    cProfile(cProfile&&) = default;
    cProfile& operator=(cProfile&&) = default;
    ~cProfile() override = default;

    std::uint32_t colorSpaceSignature() const override { return colorSpace; }
    int majorVersion() const { return int(version >> 24); }

    // Parses ICC bytes from a big-endian stream at the profile's first byte.
    // The profile changes only when the whole profile was read: a failed
    // load leaves it as it was.
    bool loadFromStream(QDataStream& stream, const QString& sourceName);
    bool loadFromFile(const QString& path);
    bool loadFromMemory(const void* bytes, qint64 length);

    // Writes ICC bytes from the stream's position on a device that can be
    // read back (the size and, from version 4, the MD5 profile ID are
    // patched in afterwards).
    bool saveToStream(QDataStream& stream);
    // Opens the device read-write with truncation; it stays open on success.
    bool saveToDevice(QIODevice* device);

    QString getDescription() const;

    // Stores a copy; the value's kind must be the signature's (else
    // std::invalid_argument). 'wtpt', 'bkpt' and 'chad' refresh the cached points.
    void setTag(std::uint32_t signature, TagValue value);
    const TagValue* findTag(std::uint32_t signature) const;
    template <class T> const T* tag(std::uint32_t signature) const
    {
        const TagValue* v = findTag(signature);
        return v ? std::get_if<T>(v) : nullptr;
    }
    bool hasTag(std::uint32_t signature) const { return findTag(signature) != nullptr; }
    bool removeTag(std::uint32_t signature);

    void updateCachedPoints(std::uint32_t signature);
    sMatrix3 chromaticAdaptation() const;

    sTagContext tagContext(QDataStream* stream, std::uint32_t signature, qint64 start) const;
};

// The plane's view of a profile.
inline DataStorage::ProfileRef toProfileRef(const cProfile::ptr_t& p)
{
    return DataStorage::ProfileRef(p.data());
}

} // namespace Orvik::CMM

/*
 * Reads an ICC profile from a stream into header fields and a table of typed tags, and writes it
 * back. The file and memory loaders wrap loadFromStream, which fills a separate profile and
 * replaces this one only on success; saveToDevice wraps saveToStream, which writes placeholders
 * first and seeks back to patch them. Tag values pass through tagTypeHandler both ways, except
 * texts whose original bytes still fit, which are written back unchanged. The media white and
 * black points are cached from tags, so loading, setTag and removeTag refresh them through
 * updateCachedPoints.
 */
#include "color/Profile.h"

#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/IccLayout.h"
#include "color/WhitePoints.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QHash>

#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace Orvik::CMM {

namespace {

constexpr std::uint32_t kWtpt = makeSignature("wtpt");
constexpr std::uint32_t kBkpt = makeSignature("bkpt");
constexpr std::uint32_t kChad = makeSignature("chad");

// QDataStream ignores setStatus once it holds an error, so an earlier status such as ReadPastEnd
// must be reset before the corrupt mark can take.
void markCorrupt(QDataStream& s)
{
    s.resetStatus();
    s.setStatus(QDataStream::ReadCorruptData);
}

// These are data types, found in the first four bytes of a tag's data, not directory signatures.
// "desc" serves as both.
constexpr std::uint32_t kMlucType = makeSignature("mluc");
constexpr std::uint32_t kDescType = makeSignature("desc");
constexpr std::uint32_t kTextType = makeSignature("text");

std::uint32_t typeOfTag(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return 0;
    // The step through uint8 keeps a byte of 0x80 or more from sign-extending into the higher
    // bytes. The bytes 64 65 73 63 give 0x64657363, which is "desc".
    const auto b = [&](int i) { return std::uint32_t(std::uint8_t(bytes[i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

bool isMultiLanguageText(const QByteArray& bytes)
{
    const std::uint32_t type = typeOfTag(bytes);
    return type == kMlucType || type == kDescType;
}

// The bytes a text tag was read from, when it still holds the text read and
// they are of the type the writer gives the tag in this version.
const QByteArray* keptTextBytes(const cProfile& p, std::int32_t signature, const TagValue& value)
{
    // Comparing the text makes stale bytes harmless: setTag leaves textTagBytes alone, and a
    // changed text simply no longer matches its kept bytes.
    const QString* text = std::get_if<QString>(&value);
    const auto kept = p.textTagBytes.find(signature);
    if (!text || kept == p.textTagBytes.end() || kept->second.first != *text)
        return nullptr;
    const std::uint32_t sig = std::uint32_t(signature);
    const bool plain = sig == makeSignature("targ") || (p.majorVersion() < 4 && sig == makeSignature("cprt"));
    // The expected type follows the current version. A "desc" tag loaded from a version 2 profile
    // keeps its bytes while the version stays below 4; once it is raised to 4, "mluc" is expected,
    // the bytes are passed over and the handler writes the text anew.
    const std::uint32_t written = plain ? kTextType : p.majorVersion() < 4 ? kDescType : kMlucType;
    return typeOfTag(kept->second.second) == written ? &kept->second.second : nullptr;
}

} // namespace

// Bundles what a tag handler gets besides the value. The version and both colour spaces are taken
// from this profile, so they must be set before any tag is read or written.
sTagContext cProfile::tagContext(QDataStream* stream, std::uint32_t signature, qint64 start) const
{
    sTagContext ctx;
    ctx.stream = stream;
    ctx.signature = signature;
    ctx.start = start;
    ctx.version = version;
    ctx.colorSpace = colorSpace;
    ctx.pcs = pcs;
    return ctx;
}

bool cProfile::loadFromStream(QDataStream& stream, const QString& sourceName)
{
    QIODevice* device = stream.device();
    if (!device)
        return false;
    // Tags are read at their offsets: the source must allow seeking.
    if (device->isSequential()) {
        qCCritical(cmmLog).noquote().nospace() << "Profile source '" << sourceName << "' cannot be read at random\n";
        return false;
    }
    // Tag offsets count from the profile's first byte, which need not be the start of the device,
    // so every later seek adds origin.
    const qint64 origin = device->pos();
    // Bytes the source holds from the profile's first byte: no count,
    // offset or size may reach past them.
    const qint64 available = device->size() - origin;

    cProfile fresh; // published only when the whole profile was read
    sIccHeader h;
    const bool headerRead = readIccHeader(stream, h);
    if (!headerRead || stream.status() != QDataStream::Ok || h.size < kIccHeaderSize) {
        markCorrupt(stream);
        qCCritical(cmmLog).noquote().nospace() << "Invalid '" << sourceName << "' profile header\n";
        return false;
    }
    fresh.deviceClass = h.deviceClass;
    fresh.colorSpace = h.colorSpace;
    fresh.pcs = h.pcs;
    fresh.renderingIntent = h.renderingIntent;
    fresh.version = h.version;
    fresh.flags = h.flags;
    fresh.attributes = h.attributes[0];
    fresh.attributesLow = h.attributes[1];
    fresh.cmmType = h.cmmType;
    fresh.platform = h.platform;
    fresh.manufacturer = h.manufacturer;
    fresh.model = h.model;
    fresh.creator = h.creator;
    fresh.created = dateTimeFromIcc(h.date);
    fresh.illuminant = xyzFromFixed(h.illuminant);
    std::memcpy(fresh.profileId, h.idAndReserved, 16);

    // Shared exit for failures after the header. The status tells whether the cause was already
    // logged, so one bad tag does not produce a second message.
    auto structureFailure = [&]() {
        // A reader below that found corrupt data has said why already.
        if (stream.status() != QDataStream::ReadCorruptData) {
            markCorrupt(stream);
            qCCritical(cmmLog).noquote().nospace() << "Corrupted '" << sourceName << "' profile structure\n";
        }
        return false;
    };

    std::int32_t count = 0;
    stream >> count;
    // The count is read as signed, so a declared count of 0x80000000 or more turns negative and is
    // refused along with zero.
    if (stream.status() != QDataStream::Ok || count <= 0)
        return structureFailure();
    // Worked in 64 bits because 12 * count can pass 32 bits: 400,000,000 entries would need
    // 4,800,000,000 bytes. With 10 entries the directory ends at 128 + 4 + 120 = 252.
    const qint64 directoryEnd = qint64(kIccHeaderSize) + 4 + 12 * qint64(count);
    if (qint64(kIccHeaderSize) + 12 * qint64(count) > qint64(h.size) ||
        directoryEnd > available)
        return structureFailure();

    // Allocated only after the directory was found to fit the source, so the count cannot ask for
    // more entries than there are bytes to fill them.
    std::vector<sIccTagEntry> entries(static_cast<std::size_t>(count));
    // The whole directory is checked before a tag is parsed, so one bad entry refuses the profile
    // even if the tags before it are sound.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sIccTagEntry& e = entries[i];
        stream >> e.signature >> e.offset >> e.size;
        if (stream.status() != QDataStream::Ok)
            return structureFailure();
        // The 8-byte tag head is the least a tag holds; a tag lies inside
        // the size the header declares.
        if (e.offset < kIccHeaderSize || e.size < 8 || qint64(e.offset) + e.size > qint64(h.size)) {
            qCCritical(cmmLog, "Invalid icTags%d[%p], offset: %d, size: %d\n", int(i + 1),
                       static_cast<const void*>(&e), int(e.offset), int(e.size));
            return structureFailure();
        }
    }

    // Tags sharing their bytes (the three curves of a gray-balanced RGB
    // profile) are parsed once; LUTs depend on their signature and are not shared.
    std::map<std::tuple<std::uint32_t, std::uint32_t, int>, TagValue> parsed;
    // Original bytes of the texts in parsed, under the same keys, so that a second tag sharing the
    // data also gets its kept bytes.
    std::map<std::tuple<std::uint32_t, std::uint32_t, int>, QByteArray> textBytes;
    for (const sIccTagEntry& e : entries) {
        // A block cut short before a tag's start: the tags before it stay;
        // a tag cut short is a structure error (and no allocation of its
        // declared size).
        if (qint64(e.offset) >= available)
            break;
        // The second test protects the int conversion of the size when the byte array is made.
        if (qint64(e.offset) + e.size > available || e.size > std::uint32_t(std::numeric_limits<int>::max()))
            return structureFailure();
        const TagFamily family = tagTypeHandler::family(e.signature);
        // The family belongs to the key because the same bytes read under another family may give
        // another kind of value.
        const auto key = std::make_tuple(e.offset, e.size, int(family));
        if (family != TagFamily::Lut) {
            const auto same = parsed.find(key);
            if (same != parsed.end()) {
                fresh.tags[std::int32_t(e.signature)] = same->second;
                // std::get cannot throw here: textBytes receives a key only when the value parsed
                // for it was a QString.
                if (const auto text = textBytes.find(key); text != textBytes.end())
                    fresh.textTagBytes[std::int32_t(e.signature)] = {std::get<QString>(same->second), text->second};
                continue;
            }
        }
        if (!device->seek(origin + e.offset))
            break;
        QByteArray bytes(int(e.size), '\0');
        if (device->read(bytes.data(), e.size) != qint64(e.size))
            return structureFailure();
        // Each tag is parsed from its own buffer, so a handler cannot read beyond the tag's
        // declared size. The start passed below is 0 for the same reason: the tag begins at the
        // buffer's first byte.
        QBuffer tagDevice(&bytes);
        tagDevice.open(QIODevice::ReadOnly);
        QDataStream tagStream(&tagDevice);
        std::optional<TagValue> value = tagTypeHandler::read(fresh.tagContext(&tagStream, e.signature, 0), e.size);
        if (!value) {
            // Passes the handler's corrupt mark on to the outer stream, where structureFailure
            // looks for it.
            if (tagStream.status() == QDataStream::ReadCorruptData)
                markCorrupt(stream);
            return structureFailure();
        }
        if (family != TagFamily::Lut)
            parsed.emplace(key, *value);
        // text points into value, so both copies must be made before value is moved into the tag
        // table below.
        if (const QString* text = std::get_if<QString>(&*value); text && isMultiLanguageText(bytes)) {
            fresh.textTagBytes[std::int32_t(e.signature)] = {*text, bytes};
            textBytes.emplace(key, bytes);
        }
        fresh.tags[std::int32_t(e.signature)] = std::move(*value);
    }
    // No tag has signature 0, so this refreshes both points. It needs the tags and header fields
    // in place, and so comes last before publishing.
    fresh.updateCachedPoints(0);
    *this = std::move(fresh);
    return true;
}

bool cProfile::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(cmmLog).noquote().nospace()
            << QStringLiteral("Failed to open file %1: %2\n").arg(path, file.errorString());
        return false;
    }
    QDataStream stream(&file);
    if (!loadFromStream(stream, path)) {
        qCDebug(cmmLog).noquote().nospace() << "Failed load profile: \"" << path << "\"\n";
        return false;
    }
    return true;
}

bool cProfile::loadFromMemory(const void* bytes, qint64 length)
{
    // An empty block parses as one: it is refused with the header message.
    const bool usable = bytes && length > 0 && length <= std::numeric_limits<int>::max();
    // fromRawData does not copy: the caller's block must stay unchanged until this call returns.
    // Lengths beyond int cannot be held and are treated as an empty block.
    const QByteArray data =
        usable ? QByteArray::fromRawData(static_cast<const char*>(bytes), int(length)) : QByteArray();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream stream(&buffer);
    return loadFromStream(stream, QStringLiteral("MemoryBlock"));
}

// Needs a device that can seek and, from version 4 on, read back what was written. The size and
// the directory are written as zeros and patched once known. Not const, because the new digest is
// also stored in profileId. On failure the device may be left with a partial profile.
bool cProfile::saveToStream(QDataStream& stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return false;
    const qint64 origin = device->pos();
    sIccHeader h;
    h.size = 0;
    h.cmmType = cmmType;
    h.version = version;
    h.deviceClass = deviceClass;
    h.colorSpace = colorSpace;
    h.pcs = pcs;
    dateTimeToIcc(created, h.date);
    h.platform = platform;
    h.flags = flags;
    h.manufacturer = manufacturer;
    h.model = model;
    h.attributes[0] = attributes;
    h.attributes[1] = attributesLow;
    h.renderingIntent = renderingIntent;
    xyzToFixed(illuminant, h.illuminant);
    h.creator = creator;
    writeIccHeader(stream, h);

    const std::uint32_t count = std::uint32_t(tags.size());
    stream << count;
    const qint64 directory = device->pos();
    static const char zeros[1024] = {};
    // Reserves 12 bytes for each tag, in blocks of at most 1024: 100 tags need 1200 bytes, written
    // as 1024 and then 176.
    for (qint64 left = qint64(count) * 12; left > 0; left -= 1024)
        stream.writeRawData(zeros, int(std::min<qint64>(left, 1024)));

    // Tags whose bytes come out the same (the intents of a printer
    // profile's tables, the curves of a gray-balanced RGB profile) point at
    // one copy, as the format allows: written apart, a print profile grows
    // threefold.
    struct sWritten {
        QByteArray bytes;
        std::uint32_t offset;
    };
    std::multimap<uint, sWritten> written; // by the hash of the bytes
    std::uint32_t i = 0;
    for (const auto& [signature, value] : tags) {
        const std::uint32_t sig = std::uint32_t(signature);
        QByteArray bytes;
        // Writing the original bytes back keeps what the plain QString does not hold, such as
        // further languages of a multi-language text.
        if (const QByteArray* kept = keptTextBytes(*this, signature, value)) {
            bytes = *kept;
        } else {
            // Handlers count their offsets and padding from the tag's start,
            // so a tag written on its own has the bytes it has in place.
            QBuffer tagDevice(&bytes);
            tagDevice.open(QIODevice::ReadWrite);
            QDataStream tagStream(&tagDevice);
            // The separate stream must encode numbers just as the caller's stream would, so its
            // settings are copied.
            tagStream.setByteOrder(stream.byteOrder());
            tagStream.setVersion(stream.version());
            tagStream.setFloatingPointPrecision(stream.floatingPointPrecision());
            if (!tagTypeHandler::write(tagContext(&tagStream, sig, 0), value) ||
                tagStream.status() != QDataStream::Ok)
                return false;
        }
        const uint hash = qHash(bytes);
        std::uint32_t offset = 0;
        bool shared = false;
        for (auto [at, last] = written.equal_range(hash); at != last; ++at) {
            // Different bytes can have the same hash, so only a full comparison allows two tags to
            // share an offset.
            if (at->second.bytes == bytes) {
                offset = at->second.offset;
                shared = true;
                break;
            }
        }
        if (!shared) {
            const qint64 start = device->pos();
            offset = std::uint32_t(start - origin);
            if (stream.writeRawData(bytes.constData(), bytes.size()) != bytes.size())
                return false;
            // Pads to a multiple of four, so that the next tag starts aligned: at position 254 it
            // adds 2 bytes, at 256 none. The directory size below leaves the padding out.
            const qint64 pad = (4 - (device->pos() - origin) % 4) % 4;
            if (pad && stream.writeRawData(zeros, int(pad)) != int(pad))
                return false;
            written.emplace(hash, sWritten{bytes, offset});
        }
        // The directory entry can be filled only now that the offset is known. The position is
        // restored afterwards so the next tag follows the last one written.
        const qint64 resume = device->pos();
        if (!device->seek(directory + 12 * qint64(i)))
            return false;
        stream << sig << offset << std::uint32_t(bytes.size());
        if (!device->seek(resume))
            return false;
        ++i;
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    const qint64 end = device->pos();
    const std::uint32_t size = std::uint32_t(end - origin);
    if (!device->seek(origin))
        return false;
    // The size is the header's first field. It must be in place before the digest is taken, which
    // covers it.
    stream << size;

    if (majorVersion() >= 4) {
        if (!device->seek(origin))
            return false;
        QCryptographicHash md5(QCryptographicHash::Md5);
        qint64 at = 0;
        char chunk[1024];
        while (at < size) {
            const qint64 want = std::min<qint64>(1024, size - at);
            if (device->read(chunk, want) != want)
                return false; // the digest needs every byte back
            for (qint64 k = 0; k < want; ++k) {
                // The ICC profile ID is computed with the flags, rendering intent and ID fields
                // taken as zero. Positions count from the profile's start, so only the first block
                // is affected, and only in the chunk, not on the device.
                const qint64 p = at + k;
                if ((p >= 44 && p < 48) || (p >= 64 && p < 68) || (p >= 84 && p < 100))
                    chunk[k] = 0;
            }
            md5.addData(chunk, int(want));
            at += want;
        }
        const QByteArray digest = md5.result();
        std::memcpy(profileId, digest.constData(), 16);
        if (!device->seek(origin + 84))
            return false;
        stream.writeRawData(digest.constData(), 16);
    }
    // Leaves the device just past the profile, not inside its header, so that a caller can go on
    // writing.
    if (!device->seek(end))
        return false;
    return stream.status() == QDataStream::Ok;
}

// Closes an open device and reopens it truncated, so earlier content is lost even when saving
// fails. On success the device stays open, on failure it is closed.
bool cProfile::saveToDevice(QIODevice* device)
{
    if (!device)
        return false;
    if (device->isOpen())
        device->close();
    if (!device->open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    QDataStream stream(device);
    if (!saveToStream(stream)) {
        device->close();
        return false;
    }
    return true;
}

// Prefers the description, with the maker put in front unless it is already contained. Without a
// usable description it falls back to the model text, followed by the maker. A description
// starting with "Copyrig" and maker or model texts containing "http" count as missing.
QString cProfile::getDescription() const
{
    auto text = [&](const char (&sig)[5]) {
        const QString* t = tag<QString>(makeSignature(sig));
        return t ? *t : QString();
    };
    QString desc = text("desc");
    if (desc.startsWith(QLatin1String("Copyrig")))
        desc.clear();
    QString maker = text("dmnd");
    if (maker.contains(QLatin1String("http")))
        maker.clear();
    if (!desc.isEmpty()) {
        if (maker.isEmpty() || desc.contains(maker))
            return desc;
        return QStringLiteral("%1 - %2").arg(maker, desc);
    }
    QString model = text("dmdd");
    if (model.contains(QLatin1String("http")))
        model.clear();
    // A model of more than 30 characters, or one that already starts with the maker's first eight,
    // is returned without the maker.
    if (!maker.isEmpty() && model.size() <= 30 && !model.startsWith(maker.left(8)))
        return QStringLiteral("%1 - %2").arg(model, maker);
    return model;
}

void cProfile::setTag(std::uint32_t signature, TagValue value)
{
    // Checked before anything changes, so a refused value leaves the old tag and the cached points
    // as they were.
    if (!tagTypeHandler::accepts(signature, value))
        throw std::invalid_argument("cProfile::setTag: value of the wrong kind for the tag");
    tags[std::int32_t(signature)] = std::move(value);
    if (signature == kWtpt || signature == kBkpt || signature == kChad)
        updateCachedPoints(signature);
}

// Returns a pointer to the stored value, not a copy; it must not be used after the tag is removed.
const TagValue* cProfile::findTag(std::uint32_t signature) const
{
    const auto it = tags.find(std::int32_t(signature));
    return it == tags.end() ? nullptr : &it->second;
}

bool cProfile::removeTag(std::uint32_t signature)
{
    const bool had = tags.erase(std::int32_t(signature)) > 0;
    if (had && (signature == kWtpt || signature == kBkpt || signature == kChad))
        updateCachedPoints(signature);
    return had;
}

void cProfile::updateCachedPoints(std::uint32_t signature)
{
    const bool v4 = majorVersion() >= 4;
    // Below version 4 the points are the plain tag values, so a change of this tag does not affect
    // them.
    if (signature == kChad && !v4)
        return;
    if (signature != kBkpt) {
        const sCIEXYZ* w = tag<sCIEXYZ>(kWtpt);
        mediaWhitePoint = w ? *w : kD50;
    }
    if (signature != kWtpt) {
        const sCIEXYZ* b = tag<sCIEXYZ>(kBkpt);
        mediaBlackPoint = b ? *b : sCIEXYZ();
    }
    if (!v4)
        return;
    sMatrix3 inverse;
    // A matrix that cannot be inverted leaves the points unadapted.
    if (!InvertMatrix3(chromaticAdaptation(), inverse))
        return;
    mediaWhitePoint = applyMatrix(inverse, mediaWhitePoint);
    mediaBlackPoint = applyMatrix(inverse, mediaBlackPoint);
}

// A stored matrix takes precedence. Otherwise one is computed for display profiles and for those
// with the lowest flag bit set, from mediaWhitePoint as it currently stands, so that member must
// be set first. If neither applies or the computation fails, a default sMatrix3 is returned.
sMatrix3 cProfile::chromaticAdaptation() const
{
    if (const sMatrix3* chad = tag<sMatrix3>(kChad))
        return *chad;
    if (deviceClass == makeSignature("mntr") || (flags & 1u)) {
        sMatrix3 m;
        if (coneAdaptationMatrix(m, mediaWhitePoint, illuminant))
            return m;
    }
    return sMatrix3();
}

} // namespace Orvik::CMM

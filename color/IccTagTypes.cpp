// The dispatcher of tag values by signature, the stream helpers and the
// small tag types: text, XYZ, chad, chrm, date-time and uninterpreted tags.

#include "color/IccTagTypes.h"

#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/IccLayout.h"
#include "color/IccTagIO.h"
#include "platform/CodePage.h"

#include <QTextCodec>
#include <QtEndian>

#include <limits>
#include <stdexcept>

namespace Orvik::CMM {

namespace Icc {

// Turns the bytes of ICC tags into typed values and back. read() and write() map the tag signature
// to a family and pass the stream on to that family's routine. The routines for interpreted types
// begin with the eight-byte head, check the type signature found there and then handle the body;
// an uninterpreted tag passes through whole. The stream's position and status are the shared
// state: a reader here that fails returns nullopt and leaves an error status behind, so callers
// test ok() after a group of reads. The stream must stand at the tag's start on entry, since only
// the offsets inside a multi-language text are resolved by seeking.
bool seekTo(QDataStream& s, qint64 position)
{
    QIODevice* d = s.device();
    // The end is a limit only for devices that cannot be written; on a writable one a position
    // past the present size goes on to the device's own seek.
    if (position < 0 || (!d->isWritable() && position > d->size()))
        return false;
    return d->seek(position);
}

std::uint32_t readHead(QDataStream& s)
{
    std::uint32_t type = 0, reserved = 0;
    s >> type >> reserved;
    // The 0 returned here has no record logged, unlike the zero type below. Callers test the
    // stream's status, not the returned value.
    if (!ok(s))
        return 0;
    if (type == 0) {
        qCCritical(cmmLog, "Bad icTagBase\n");
        corrupt(s);
    }
    return type;
}

void writeHead(QDataStream& s, std::uint32_t type)
{
    s << type << std::uint32_t(0);
}

void badType(QDataStream& s, std::uint32_t type)
{
    qCCritical(cmmLog, "Bad tag signature %x found\n", type);
    corrupt(s);
}

void pastTagEnd(QDataStream& s, const char* what, qint64 needed, qint64 held)
{
    qCCritical(cmmLog, "%s past the tag's end: %lld bytes needed, %lld held\n", what,
               static_cast<long long>(needed), static_cast<long long>(held));
    corrupt(s);
}

bool pad4(QDataStream& s, qint64 origin)
{
    // The outer modulo turns a full step of four into none: 14 bytes after origin gives 4 - 2 = 2
    // zeros, while 16 bytes gives 4 - 0 = 4, which becomes 0.
    const qint64 n = (4 - (pos(s) - origin) % 4) % 4;
    static const char zeros[4] = {};
    return n == 0 || s.writeRawData(zeros, int(n)) == int(n);
}

bool skip4(QDataStream& s, qint64 origin)
{
    // Same arithmetic as pad4, so a reader lands where the writer continued. Fewer bytes left than
    // the padding needs gives false.
    const qint64 n = (4 - (pos(s) - origin) % 4) % 4;
    return n == 0 || s.skipRawData(int(n)) == int(n);
}

std::int32_t readS15(QDataStream& s)
{
    std::int32_t v = 0;
    s >> v;
    return v;
}

void readSamples(QDataStream& s, std::uint16_t* dst, std::size_t n, bool eightBit)
{
    if (!ok(s) || n == 0)
        return;
    const std::size_t bytes = n * (eightBit ? 1 : 2);
    // readRawData takes its length as an int, so a larger request is reported as a short read
    // instead of being narrowed.
    if (bytes > std::size_t(std::numeric_limits<int>::max())) {
        s.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    // The bytes are read straight into the caller's array, which needs room for n words in both
    // cases; 8-bit data fills just its first half until it is widened.
    auto* raw = reinterpret_cast<char*>(dst);
    if (s.readRawData(raw, int(bytes)) != int(bytes)) {
        s.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    if (eightBit) {
        // Widen in place from the back: byte k lands at word k.
        const auto* b = reinterpret_cast<const std::uint8_t*>(raw);
        // Going down is what makes this work in place: word k covers bytes 2k and 2k+1, and the
        // bytes still to be read are those below k. Going up, word 0 would overwrite byte 1 before
        // it was used. The factor 257 maps 255 to 65535.
        for (std::size_t k = n; k-- > 0;)
            dst[k] = std::uint16_t(b[k] * 257);
    } else {
        // The words hold the file's byte order after the raw read; the conversion swaps them on
        // little-endian machines and leaves them as they are on big-endian ones.
        for (std::size_t k = 0; k < n; ++k)
            dst[k] = qFromBigEndian(dst[k]);
    }
}

void writeS15(QDataStream& s, float v)
{
    s << toFixed16(v);
}

} // namespace Icc

using namespace Icc;

namespace {

constexpr std::uint32_t kText = makeSignature("text");
constexpr std::uint32_t kDesc = makeSignature("desc");
constexpr std::uint32_t kMluc = makeSignature("mluc");
// Used in two roles: writeText compares it with the tag's signature, and readText also accepts it
// as a type signature with the same layout as plain text.
constexpr std::uint32_t kCprt = makeSignature("cprt");
constexpr std::uint32_t kTarg = makeSignature("targ");
constexpr std::uint32_t kXYZType = makeSignature("XYZ ");
constexpr std::uint32_t kSf32 = makeSignature("sf32");
constexpr std::uint32_t kChrm = makeSignature("chrm");
constexpr std::uint32_t kDtim = makeSignature("dtim");

// ICC ASCII texts: UTF-8 when they are valid UTF-8 (as some makers write
// them), otherwise the Windows 8-bit code page they are defined in.
QString decodeAscii(const QByteArray& raw)
{
    // Text ends at the first zero byte, so padding or leftovers behind it never reach the decoder.
    // Without a zero the whole block is taken.
    const int zero = raw.indexOf('\0');
    const QByteArray bytes = zero >= 0 ? raw.left(zero) : raw;
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a multi-byte sequence cut off at the end, which invalidChars does not
    // count; either one sends the bytes to the code page instead.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    return Platform::fromAnsiCodePage(bytes);
}

std::optional<TagValue> readText(const sTagContext& ctx, std::uint32_t size)
{
    QDataStream& s = *ctx.stream;
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type == kText || type == kCprt) {
        // The directory size includes the eight-byte head, so 8 or less leaves no characters.
        // Testing first also keeps the unsigned size - 8 below from wrapping.
        if (size <= 8)
            return QString();
        QByteArray bytes(int(size - 8), '\0');
        if (s.readRawData(bytes.data(), bytes.size()) != bytes.size()) {
            qCCritical(cmmLog, "Invalid plane text structure\n");
            corrupt(s);
            return std::nullopt;
        }
        return decodeAscii(bytes);
    }
    if (type == kDesc) {
        std::uint32_t n = 0;
        s >> n;
        // Twelve bytes are the head and the count itself. The size < 12 test must come before the
        // subtraction, which is unsigned and would wrap to a huge limit. A tag of 40 bytes can
        // hold a count of at most 28.
        if (size < 12 || n > size - 12 || !ok(s)) {
            qCCritical(cmmLog, "Invalid TextDescriptionType structure\n");
            corrupt(s);
            return std::nullopt;
        }
        if (n == 0)
            return QString();
        QByteArray bytes(int(n), '\0');
        if (s.readRawData(bytes.data(), bytes.size()) != bytes.size()) {
            qCCritical(cmmLog, "Invalid TextDescriptionType structure\n");
            corrupt(s);
            return std::nullopt;
        }
        return decodeAscii(bytes);
    }
    if (type == kMluc) {
        // A missing or unreadable record gives an empty text, not an error.
        std::uint32_t count = 0, recordSize = 0;
        s >> count >> recordSize;
        // The loop below reads records of exactly 12 bytes, so another record size is not
        // attempted. Resetting the status lets the profile's loading go on with an empty text.
        if (!ok(s) || recordSize != 12) {
            s.resetStatus();
            return QString();
        }
        // The count from the file is limited to the records the tag has room for after its 16
        // leading bytes: a size of 40 allows (40 - 16) / 12 = 2, whatever the count says.
        const std::uint32_t fit = size >= 16 ? (size - 16) / 12 : 0;
        if (count > fit)
            count = fit;
        bool taken = false;
        std::uint32_t length = 0, offset = 0;
        for (std::uint32_t i = 0; i < count && ok(s); ++i) {
            char lang[2], country[2];
            std::uint32_t len = 0, off = 0;
            s.readRawData(lang, 2);
            s.readRawData(country, 2);
            s >> len >> off;
            if (!ok(s))
                break;
            // The first record is kept as the fallback and a later English one replaces it. A
            // taken record with country US ends the search; otherwise the last English record
            // wins.
            if (!taken || (lang[0] == 'e' && lang[1] == 'n')) {
                taken = true;
                length = len;
                offset = off;
                if (country[0] == 'U' && country[1] == 'S')
                    break;
            }
        }
        // The record's offset counts from the tag's start.
        if (!ok(s) || !taken || offset == 0 || length == 0 || !seekTo(s, ctx.start + offset)) {
            s.resetStatus();
            return QString();
        }
        // The length is in bytes and the loop counts 16-bit units, so 20480 bytes are 10240 units,
        // which is also the cap for longer texts. An odd last byte is dropped.
        std::uint32_t units = length > 20480 ? 10240 : length / 2;
        QString text;
        text.reserve(int(units));
        // Units are appended as they come, so a surrogate pair passes through as its two halves. A
        // read that fails midway discards the text gathered so far.
        for (std::uint32_t i = 0; i < units; ++i) {
            std::uint16_t u = 0;
            s >> u;
            if (!ok(s)) {
                s.resetStatus();
                return QString();
            }
            text.append(QChar(u));
        }
        return text;
    }
    badType(s, type);
    return std::nullopt;
}

bool writeText(const sTagContext& ctx, const QString& text)
{
    QDataStream& s = *ctx.stream;
    std::uint32_t type;
    // The type follows from version and tag: before version 4, cprt and targ are plain text and
    // the other text tags are descriptions; from version 4 on, only targ stays plain and the rest
    // become multi-language texts.
    if (ctx.majorVersion() < 4)
        type = (ctx.signature == kCprt || ctx.signature == kTarg) ? kText : kDesc;
    else
        type = ctx.signature == kTarg ? kText : kMluc;
    writeHead(s, type);
    if (type == kText) {
        const QByteArray bytes = Platform::toAnsiCodePage(text);
        s.writeRawData(bytes.constData(), bytes.size());
        s << std::uint8_t(0);
    } else if (type == kDesc) {
        const QByteArray bytes = Platform::toAnsiCodePage(text);
        // The count includes the terminating zero, which is the first of the 79 zeros written
        // below.
        s << std::uint32_t(bytes.size() + 1);
        s.writeRawData(bytes.constData(), bytes.size());
        static const char zeros[79] = {};
        s.writeRawData(zeros, 79); // the zero byte, then empty Unicode and ScriptCode parts
    } else {
        // One record of 12 bytes follows the 16 leading bytes, so the characters start at 16 + 12
        // = 28 from the tag's start, the origin readText uses for offsets. The length is in bytes:
        // a two-unit text is stored with length 4.
        s << std::uint32_t(1) << std::uint32_t(12);
        s.writeRawData("enUS", 4);
        s << std::uint32_t(2 * text.size()) << std::uint32_t(28);
        for (QChar c : text)
            s << std::uint16_t(c.unicode());
    }
    return ok(s);
}

std::optional<TagValue> readXYZ(QDataStream& s)
{
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type != kXYZType && type != 0x07C3B10Cu) {
        badType(s, type);
        return std::nullopt;
    }
    std::int32_t v[3];
    for (std::int32_t& x : v)
        x = readS15(s);
    // One check covers all three reads, because an error status stays set until it is reset.
    if (!ok(s))
        return std::nullopt;
    return xyzFromFixed(v);
}

std::optional<TagValue> readChad(QDataStream& s, std::uint32_t size)
{
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type != kSf32) {
        badType(s, type);
        return std::nullopt;
    }
    // The head and nine four-byte numbers take 8 + 36 = 44 bytes, so a smaller tag cannot hold the
    // matrix. Up to 11 bytes beyond that are tolerated and left unread.
    if (size < 44 || size > 55) {
        qCCritical(cmmLog, "Bad array size of %lu entries.\n", static_cast<unsigned long>(size / 12));
        corrupt(s);
        return std::nullopt;
    }
    sMatrix3 m;
    // The stored numbers are signed with 16 fraction bits: 65536 becomes 1.0 and -32768 becomes
    // -0.5.
    for (float& v : m.m)
        v = float(readS15(s) / 65536.0);
    if (!ok(s))
        return std::nullopt;
    return m;
}

std::optional<TagValue> readChrm(QDataStream& s)
{
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type != kChrm) {
        badType(s, type);
        return std::nullopt;
    }
    // The colorant field is read to step over it and is not kept in the value; write() stores 0
    // there.
    std::uint16_t channels = 0, colorant = 0;
    s >> channels >> colorant;
    if (!ok(s))
        return std::nullopt;
    if (channels != 3) {
        qCCritical(cmmLog, "Bad channels count %d.\n", int(channels));
        corrupt(s);
        return std::nullopt;
    }
    sChromaticities c;
    for (sCIExyY& p : c.primaries) {
        p.x = float(readS15(s) / 65536.0);
        p.y = float(readS15(s) / 65536.0);
        // The tag stores only x and y, so Y is filled in here to keep the rule stated for
        // sChromaticities.
        p.Y = 1.0f;
    }
    if (!ok(s))
        return std::nullopt;
    return c;
}

std::optional<TagValue> readDateTime(QDataStream& s)
{
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type != kDtim) {
        badType(s, type);
        return std::nullopt;
    }
    std::uint16_t v[6];
    for (std::uint16_t& x : v)
        s >> x;
    if (!ok(s))
        return std::nullopt;
    return dateTimeFromIcc(v);
}

std::optional<TagValue> readUnknown(QDataStream& s, std::uint32_t size)
{
    if (size == 0) {
        // A block without a size cannot be kept: a load error, not the end of the process.
        qCCritical(cmmLog, "create_sUnknownTag: Block size not defined\n");
        corrupt(s);
        return std::nullopt;
    }
    // The size is cut to what the device still holds, so a tag whose directory size runs past the
    // data keeps the bytes that exist: size 100 with 60 left reads 60. The lower bound of 0 keeps
    // the array size from going negative. No head is read first, so it stays part of the bytes.
    const qint64 available = s.device()->size() - pos(s);
    const int n = int(std::min<qint64>(size, std::max<qint64>(available, 0)));
    QByteArray bytes(n, '\0');
    const int got = n > 0 ? s.readRawData(bytes.data(), n) : 0;
    if (got < 1) {
        s.setStatus(QDataStream::ReadPastEnd);
        return std::nullopt;
    }
    bytes.truncate(got);
    return sRawTag{bytes};
}

} // namespace

// Decides which alternative of TagValue a signature holds. create, accepts, read and write all
// switch on the result, so a new family needs a case in each of them, and a signature moved
// between families changes the value type its users must expect.
TagFamily tagTypeHandler::family(std::uint32_t sig)
{
    switch (sig) {
    case makeSignature("desc"):
    case makeSignature("dmnd"):
    case makeSignature("dmdd"):
    case makeSignature("vued"):
    case makeSignature("cprt"):
    case makeSignature("targ"):
        return TagFamily::Text;
    case makeSignature("wtpt"):
    case makeSignature("bkpt"):
    case makeSignature("rXYZ"):
    case makeSignature("gXYZ"):
    case makeSignature("bXYZ"):
        return TagFamily::XYZ;
    case makeSignature("chad"):
        return TagFamily::Chad;
    case makeSignature("chrm"):
        return TagFamily::Chrm;
    case makeSignature("calt"):
        return TagFamily::DateTime;
    case makeSignature("rTRC"):
    case makeSignature("gTRC"):
    case makeSignature("bTRC"):
    case makeSignature("kTRC"):
        return TagFamily::Curve;
    case makeSignature("A2B0"):
    case makeSignature("A2B1"):
    case makeSignature("A2B2"):
    case makeSignature("B2A0"):
    case makeSignature("B2A1"):
    case makeSignature("B2A2"):
    case makeSignature("gamt"):
    case makeSignature("pre0"):
    case makeSignature("pre1"):
    case makeSignature("pre2"):
        return TagFamily::Lut;
    // Unlisted signatures are not an error; they are carried as raw bytes.
    default:
        return TagFamily::Unknown;
    }
}

TagValue tagTypeHandler::create(std::uint32_t sig, std::size_t count)
{
    switch (family(sig)) {
    case TagFamily::Text:
        return QString();
    case TagFamily::XYZ:
        return sCIEXYZ();
    case TagFamily::Chad:
        return sMatrix3();
    case TagFamily::Chrm:
        return sChromaticities();
    case TagFamily::DateTime:
        return QDateTime();
    case TagFamily::Curve:
        return cToneCurve();
    case TagFamily::Lut:
        return cLUT();
    case TagFamily::Unknown:
        break;
    }
    // count matters for this family alone. An empty block is refused by an exception here, whereas
    // readUnknown reports it through the stream.
    if (count == 0)
        throw std::invalid_argument("create_sUnknownTag: Block size not defined");
    return sRawTag{QByteArray(int(count), '\0')};
}

bool tagTypeHandler::accepts(std::uint32_t sig, const TagValue& v)
{
    switch (family(sig)) {
    case TagFamily::Text:
        return std::holds_alternative<QString>(v);
    case TagFamily::XYZ:
        return std::holds_alternative<sCIEXYZ>(v);
    case TagFamily::Chad:
        return std::holds_alternative<sMatrix3>(v);
    case TagFamily::Chrm:
        return std::holds_alternative<sChromaticities>(v);
    case TagFamily::DateTime:
        return std::holds_alternative<QDateTime>(v);
    case TagFamily::Curve:
        return std::holds_alternative<cToneCurve>(v);
    case TagFamily::Lut:
        return std::holds_alternative<cLUT>(v);
    case TagFamily::Unknown:
        return std::holds_alternative<sRawTag>(v);
    }
    return false;
}

// Does not move to ctx.start itself, so the caller positions the stream first. XYZ, chrm and
// date-time have a fixed length and are read without looking at size.
std::optional<TagValue> tagTypeHandler::read(const sTagContext& ctx, std::uint32_t size)
{
    QDataStream& s = *ctx.stream;
    switch (family(ctx.signature)) {
    case TagFamily::Text:
        return readText(ctx, size);
    case TagFamily::XYZ:
        return readXYZ(s);
    case TagFamily::Chad:
        return readChad(s, size);
    case TagFamily::Chrm:
        return readChrm(s);
    case TagFamily::DateTime:
        return readDateTime(s);
    case TagFamily::Curve: {
        std::optional<cToneCurve> c = readCurve(s, size);
        if (!c)
            return std::nullopt;
        // The curve is moved into the variant, which avoids copying its data; the LUT below is
        // handled the same way.
        return std::move(*c);
    }
    case TagFamily::Lut: {
        std::optional<cLUT> l = readLut(ctx, size);
        if (!l)
            return std::nullopt;
        return std::move(*l);
    }
    case TagFamily::Unknown:
        return readUnknown(s, size);
    }
    return std::nullopt;
}

bool tagTypeHandler::write(const sTagContext& ctx, const TagValue& value)
{
    // Checked before anything is written, so a value of the wrong kind leaves the stream untouched
    // and the std::get calls below cannot throw.
    if (!accepts(ctx.signature, value))
        return false;
    QDataStream& s = *ctx.stream;
    switch (family(ctx.signature)) {
    case TagFamily::Text:
        return writeText(ctx, std::get<QString>(value));
    case TagFamily::XYZ: {
        const sCIEXYZ& c = std::get<sCIEXYZ>(value);
        writeHead(s, kXYZType);
        writeS15(s, c.X);
        writeS15(s, c.Y);
        writeS15(s, c.Z);
        return ok(s);
    }
    case TagFamily::Chad:
        writeHead(s, kSf32);
        for (float v : std::get<sMatrix3>(value).m)
            writeS15(s, v);
        return ok(s);
    case TagFamily::Chrm:
        writeHead(s, kChrm);
        s << std::uint16_t(3) << std::uint16_t(0);
        for (const sCIExyY& p : std::get<sChromaticities>(value).primaries) {
            writeS15(s, p.x);
            writeS15(s, p.y);
        }
        return ok(s);
    case TagFamily::DateTime: {
        writeHead(s, kDtim);
        std::uint16_t v[6];
        dateTimeToIcc(std::get<QDateTime>(value), v);
        for (std::uint16_t x : v)
            s << x;
        return ok(s);
    }
    case TagFamily::Curve:
        return writeCurve(s, std::get<cToneCurve>(value), ctx.majorVersion());
    case TagFamily::Lut:
        return writeLut(ctx, std::get<cLUT>(value));
    case TagFamily::Unknown: {
        // No writeHead here: the stored bytes already begin with the tag's own head, and a second
        // one would shift the contents.
        const QByteArray& b = std::get<sRawTag>(value).bytes;
        return s.writeRawData(b.constData(), b.size()) == b.size() && ok(s);
    }
    }
    return false;
}

} // namespace Orvik::CMM

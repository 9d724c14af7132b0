// Pictures of image elements: PNG, or JPEG when the PNG reader refuses,
// from a base64 data URL or from a linked file; placed into the user space
// by the element's box, aspect rule and transform.

#include "fileformats/svg/SvgImage.h"

#include "document/MetaData.h"
#include "fileformats/BaseReadWrite.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/Base64.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "storage/PixelPlane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Orvik::Document::FileFormat {

namespace {

using Base64::kDecode;
using Base64::kPad;
using Base64::kSkip;

// The table shifted into place for each of a group's four characters; the
// top bit marks a byte outside the alphabet (pads and skipped bytes).
constexpr std::uint32_t kBad = 0x80000000u;
// Values below kPad are real six-bit digits and move to their place in a 24-bit word. They reach
// bit 23 at most, so the mark in bit 31 survives when four entries are combined. With the standard
// alphabet "TWFu" gives 19<<18 | 22<<12 | 5<<6 | 46 = 0x4D616E, the bytes of "Man".
constexpr std::array<std::uint32_t, 256> makeShiftedTable(int shift)
{
    std::array<std::uint32_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = kDecode[std::size_t(i)] < kPad ? std::uint32_t(kDecode[std::size_t(i)]) << shift : kBad;
    return t;
}
constexpr std::array<std::uint32_t, 256> kD0 = makeShiftedTable(18);
constexpr std::array<std::uint32_t, 256> kD1 = makeShiftedTable(12);
constexpr std::array<std::uint32_t, 256> kD2 = makeShiftedTable(6);
constexpr std::array<std::uint32_t, 256> kD3 = makeShiftedTable(0);

// Encoded bytes read from the loader at a time.
constexpr int kChunk = 1 << 16;

bool startsWithNoCase(const char* data, qint64 size, const char* prefix)
{
    const qint64 n = qint64(std::strlen(prefix));
    // The length is tested first because the data need not end in a null, and the comparison would
    // otherwise run past it.
    return size >= n && qstrnicmp(data, prefix, uint(n)) == 0;
}

} // namespace

ImageLoader::~ImageLoader() = default;

ImageLoaderFile::ImageLoaderFile(BaseReadWrite& stream, qint64 offset, qint64 count)
    : m_Stream(stream), m_Offset(offset), m_Count(std::max<qint64>(count, 0))
{
}

// The stream is seeked before each read, so it does not matter where another user of the shared
// stream left it. The count caps the request, which keeps bytes behind the payload out. A failed
// seek or read returns 0, which refill() takes as the end of the data.
int ImageLoaderFile::read(char* buffer, int n)
{
    const int want = int(std::min<qint64>(n, m_Count - m_Pos));
    if (want <= 0)
        return 0;
    if (!m_Stream.seek(m_Offset + m_Pos))
        return 0;
    const int got = std::max(0, m_Stream.readBytes(buffer, want));
    m_Pos += got;
    return got;
}

// The end itself is a valid position, and the next read there gives 0. m_Pos changes only once the
// stream has accepted the move.
bool ImageLoaderFile::seek(qint64 position)
{
    if (position < 0 || position > m_Count || !m_Stream.seek(m_Offset + position))
        return false;
    m_Pos = position;
    return true;
}

int ImageLoaderMemory::read(char* buffer, int n)
{
    const int want = int(std::min<qint64>(n, m_Count - m_Pos));
    if (want <= 0)
        return 0;
    std::memcpy(buffer, m_Bytes + m_Pos, std::size_t(want));
    m_Pos += want;
    return want;
}

// Positions run from 0 to m_Count - 1. The restart points ImageData seeks to have at least four
// characters behind them, so none of them falls on the end.
bool ImageLoaderMemory::seek(qint64 position)
{
    if (position < 0 || position >= m_Count)
        return false;
    m_Pos = position;
    return true;
}

ImageData::ImageData(std::unique_ptr<ImageLoader> loader) : m_Loader(std::move(loader))
{
    m_Encoded.resize(kChunk);
}

ImageData::~ImageData() = default;

// An upper bound, since pads and skipped bytes are counted as if they carried data. Eight
// characters ending in "==" report 6 bytes although only 4 can be read.
qint64 ImageData::size() const
{
    return m_Loader->size() * 3 / 4;
}

// Empties the chunk and the waiting bytes and clears both end flags, so the next decode has to
// refill. m_LoaderPos and m_Decoded are left to the caller, which must set them to match the
// loader's new place.
void ImageData::rewindState()
{
    m_EncodedPos = m_EncodedEnd = 0;
    m_LoaderDone = m_Ended = false;
    m_WaitingCount = m_WaitingPos = 0;
}

// Overwrites the chunk, so it may be called only when m_EncodedPos has reached m_EncodedEnd.
// Afterwards m_LoaderPos is the encoded offset of the chunk's end, from which the start is found
// as m_LoaderPos - m_EncodedEnd.
bool ImageData::refill()
{
    if (m_LoaderDone)
        return false;
    m_EncodedPos = 0;
    m_EncodedEnd = m_Loader->read(m_Encoded.data(), kChunk);
    if (m_EncodedEnd <= 0) {
        m_EncodedEnd = 0;
        m_LoaderDone = true;
        return false;
    }
    m_LoaderPos += m_EncodedEnd;
    return true;
}

// Each round first hands out bytes left from a group, then decodes whole groups straight into the
// output, then takes one group through m_Waiting. A request for 1 byte thus decodes a group of 3,
// copies one and keeps two for the next call.
qint64 ImageData::decode(char* out, qint64 n)
{
    if (!out)
        return skip(n);
    qint64 done = 0;
    while (done < n) {
        if (m_WaitingPos < m_WaitingCount) {
            const qint64 k = std::min<qint64>(n - done, m_WaitingCount - m_WaitingPos);
            std::memcpy(out + done, m_Waiting + m_WaitingPos, std::size_t(k));
            m_WaitingPos += int(k);
            done += k;
            m_Decoded += k;
            continue;
        }
        // Tested only after the waiting bytes are gone, because the group that sets m_Ended may
        // still have bytes to deliver.
        if (m_Ended)
            break;
        // Whole groups straight from the chunk while the output has room.
        if (n - done >= 3) {
            const auto* in = reinterpret_cast<const std::uint8_t*>(m_Encoded.constData());
            const qint64 chunkStart = m_LoaderPos - m_EncodedEnd;
            int p = m_EncodedPos;
            char* o = out + done;
            qint64 room = (n - done) / 3;
            // With nothing waiting, p stands between groups, the only kind of place where decoding
            // may restart.
            if (p + 4 <= m_EncodedEnd)
                addRestart(chunkStart + p);
            const int end = m_EncodedEnd;
            while (room > 0 && p + 4 <= end) {
                // One OR joins the four digits and also collects the bad mark of any of them, so a
                // single test covers the group.
                const std::uint32_t v = kD0[in[p]] | kD1[in[p + 1]] | kD2[in[p + 2]] | kD3[in[p + 3]];
                if (v & kBad) {
                    // Line breaks and spaces between groups are passed over
                    // here; anything else goes to the careful path.
                    if (kDecode[in[p]] != kSkip)
                        break;
                    // Only a skipped byte in the group's first place is handled here. One inside
                    // the group, as in "TW", a line break, "Fu", ends the loop; decodeGroup takes
                    // that group and the next round returns to this loop.
                    ++p;
                    continue;
                }
                o[0] = char(v >> 16);
                o[1] = char(v >> 8);
                o[2] = char(v);
                o += 3;
                p += 4;
                --room;
            }
            m_EncodedPos = p;
            // Counts only what this pass wrote, since done still holds the total from before it.
            m_Decoded += (o - out) - done;
            done = o - out;
            if (done >= n)
                break;
        }
        // One group character by character: skipped bytes, chunk ends, pads.
        bool ended = false;
        // The callback refills as needed, so a group may lie across two chunks. It gives -1 when
        // the loader has no more.
        const int bytes = Base64::decodeGroup(
            [this]() -> int {
                if (m_EncodedPos >= m_EncodedEnd && !refill())
                    return -1;
                return std::uint8_t(m_Encoded[m_EncodedPos++]);
            },
            m_Waiting, ended);
        if (ended)
            m_Ended = true;
        m_WaitingCount = bytes;
        m_WaitingPos = 0;
        // No bytes means no progress is possible, and going on would loop forever.
        if (bytes == 0)
            break;
    }
    return done;
}

void ImageData::addRestart(qint64 encoded)
{
    // Points lie at least 64 KiB of decoded data apart. After a seek back m_Decoded is below the
    // last point, the difference is negative and nothing is added, so the list stays in ascending
    // order without duplicates.
    if (m_Restarts.empty() || m_Decoded - m_Restarts.back().decoded >= kChunk)
        m_Restarts.push_back({m_Decoded, encoded});
}

qint64 ImageData::skip(qint64 n)
{
    qint64 done = 0;
    // Using up the waiting bytes brings the position to a group's start, on which the counting
    // below depends.
    if (m_WaitingPos < m_WaitingCount) {
        const qint64 k = std::min<qint64>(n, m_WaitingCount - m_WaitingPos);
        m_WaitingPos += int(k);
        m_Decoded += k;
        done += k;
    }
    // Whole groups: only their characters are counted, 64 at a time while
    // no pad can end the data among them.
    const qint64 need = (n - done) / 3 * 4;
    // Counts alphabet characters only. To skip 100 bytes with none waiting, 33 groups or 132
    // characters are counted for 99 bytes, and the last byte is decoded at the end.
    qint64 counted = 0;
    bool stopped = false;
    while (counted < need && !m_Ended && !stopped) {
        if (m_EncodedPos >= m_EncodedEnd && !refill())
            break;
        const auto* in = reinterpret_cast<const std::uint8_t*>(m_Encoded.constData());
        const qint64 chunkStart = m_LoaderPos - m_EncodedEnd;
        int p = m_EncodedPos;
        const int end = m_EncodedEnd;
        while (end - p >= 64 && need - counted >= 64) {
            // A block with a line break in it adds 63, not 64, so the next block may begin inside
            // a group, where no restart is possible. addRestart() reads m_Decoded, which is
            // therefore raised for the call and put back.
            if (counted % 4 == 0) {
                const qint64 before = m_Decoded;
                m_Decoded += counted / 4 * 3;
                addRestart(chunkStart + p);
                m_Decoded = before;
            }
            // Compares the vectoriser turns into a few wide operations.
            std::uint8_t significant = 0, pads = 0;
            for (int k = 0; k < 64; ++k) {
                const std::uint8_t b = in[p + k];
                // Setting bit 0x20 folds upper case onto lower, and the unsigned wrap turns each
                // range test into one comparison. The sum is at most 64 and fits the byte.
                significant += std::uint8_t(std::uint8_t((b | 0x20) - 'a') < 26) +
                               std::uint8_t(std::uint8_t(b - '0') < 10) + std::uint8_t(b == '+') +
                               std::uint8_t(b == '/');
                pads |= std::uint8_t(b == '=');
            }
            // The block is left uncounted, and the loop below walks it to find exactly where the
            // pad stands.
            if (pads)
                break;
            counted += significant;
            p += 64;
        }
        while (p < end && counted < need) {
            const std::uint8_t s = kDecode[in[p]];
            if (s == kPad) {
                stopped = true;
                break;
            }
            ++p;
            counted += s < kPad;
        }
        m_EncodedPos = p;
    }
    // The count needed is a multiple of four, so a remainder can only mean that the data ran out
    // inside a group.
    const qint64 whole = counted / 4;
    m_Decoded += whole * 3;
    done += whole * 3;
    if (counted % 4 != 0) {
        // The data ended inside a group: its whole bytes were the last.
        const qint64 rest = std::max<qint64>(0, counted % 4 - 1);
        // Two characters left over carry one byte and three carry two; a single one carries none.
        m_Decoded += rest;
        done += rest;
        m_Ended = true;
        return done;
    }
    if (stopped || m_LoaderDone) {
        m_Ended = m_Ended || stopped;
        if (counted < need)
            return done;
    }
    // The last bytes of a group, through the careful path.
    char scratch[3];
    // At most two bytes normally remain here. decode() gets a real buffer, so it does not call
    // back into skip(), and the rest of the group it opens waits for the next read.
    while (done < n) {
        const qint64 k = decode(scratch, std::min<qint64>(n - done, 3));
        if (k == 0)
            break;
        done += k;
    }
    return done;
}

qint64 ImageData::readData(char* data, qint64 maxSize)
{
    if (maxSize < 1)
        return 0;
    return decode(data, maxSize);
}

// Going back restarts at a remembered point and skips forward from there. With points at 0, 70000
// and 140000, a seek from 200000 to 100000 restarts at 70000 and skips 30000 bytes.
bool ImageData::seek(qint64 position)
{
    if (position < 0 || position >= m_Loader->size())
        return false;
    if (position < m_Decoded) {
        // Back to the last restart point at or before the position (the
        // start when there is none).
        Restart from{0, 0};
        for (auto it = m_Restarts.rbegin(); it != m_Restarts.rend(); ++it)
            if (it->decoded <= position) {
                from = *it;
                break;
            }
        // The loader moves first, so when it refuses, the decoder's state still fits the chunk it
        // holds.
        if (!m_Loader->seek(from.encoded))
            return false;
        rewindState();
        m_LoaderPos = from.encoded;
        m_Decoded = from.decoded;
    }
    const qint64 skip = position - m_Decoded;
    // A null output makes decode() count instead of decode. A position behind the real end comes
    // up short here and fails.
    if (skip > 0 && decode(nullptr, skip) != skip)
        return false;
    return QIODevice::seek(position);
}

bool isNetworkReference(const QString& name)
{
    for (const char* scheme : {"http:", "https:", "ftp:"})
        if (name.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

QString resolveImageFile(const QString& name, const QString& svgFolder)
{
    if (name.isEmpty() || isNetworkReference(name))
        return {};
    QString path = name;
    // QUrl undoes the percent escapes of a file URL; one that names no local file gives an empty
    // path.
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(name).toLocalFile();
    if (path.isEmpty())
        return {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    const auto regular = [](const QString& p) {
        struct stat st;
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 && S_ISREG(st.st_mode);
    };
    const QString slashed = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The name is tried as written first, because a backslash is a legal character in a file name
    // here; only then is it read as a separator.
    for (const QString& p : {path, slashed}) {
        if (QDir::isAbsolutePath(p)) {
            if (regular(p))
                return p;
        } else {
            const QString here = svgFolder.isEmpty() ? p : svgFolder + QLatin1Char('/') + p;
            if (regular(here))
                return here;
        }
    }
    if (svgFolder.isEmpty())
        return {};
    // For "C:\pics\a.png" the earlier attempts look below the SVG's folder for that whole path,
    // and this one for "a.png" in the folder itself.
    const QString last = slashed.section(QLatin1Char('/'), -1);
    const QString beside = svgFolder + QLatin1Char('/') + last;
    return !last.isEmpty() && regular(beside) ? beside : QString();
}

// Fills the slot only when a complete picture was read; on the quiet returns it stays as it was,
// which buildImage() tests. A reference outside the input throws instead.
void SvgFileStruct::loadImagePlane(PlanePtr& slot, const SvgNodeData::Ptr& node)
{
    // As with every other reference, the plain "href" of newer files counts
    // when "xlink:href" is absent.
    QVariant value = SvgNodeData::attribute(node, QByteArrayLiteral("xlink:href"));
    if (!value.isValid())
        value = SvgNodeData::attribute(node, QByteArrayLiteral("href"));
    if (!value.isValid())
        return;
    std::unique_ptr<QIODevice> device;
    QByteArray payload;
    const char* data = nullptr;
    qint64 size = 0;
    qint64 first = 0;
    const bool inFile = SVG::holdsFileDataRef(value);
    if (inFile) {
        const auto ref = value.value<SVG::FileDataRef>();
        // The length is compared with what is left behind the start, not added to it, so large
        // values cannot overflow the check.
        if (ref.first < 0 || ref.second < 0 || ref.first > bytes().size() || ref.second > bytes().size() - ref.first)
            throwFileFormatError("Read error!");
        data = bytes().constData() + ref.first;
        size = ref.second;
        first = ref.first;
    } else {
        payload = value.toByteArray();
        data = payload.constData();
        size = payload.size();
    }
    if (startsWithNoCase(data, size, "data:")) {
        const void* comma = std::memchr(data, ',', std::size_t(size));
        if (!comma)
            return;
        // The payload starts after the comma: for "data:image/png;base64," n is 22. The media type
        // has no say, since the readers below try the bytes in turn.
        const qint64 n = static_cast<const char*>(comma) - data + 1;
        std::unique_ptr<ImageLoader> loader;
        if (inFile) {
            loader = std::make_unique<ImageLoaderFile>(*this, first + n, size - n);
        } else {
            payload = payload.mid(int(n));
            // The loader keeps a bare pointer into payload, so payload must stay alive and
            // unchanged until the readers have finished.
            loader = std::make_unique<ImageLoaderMemory>(payload.constData(), payload.size());
        }
        device = std::make_unique<ImageData>(std::move(loader));
        // Unbuffered, because ImageData already holds a chunk of its own.
        device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    } else {
        // The name ends at the first null byte or after 64 KiB, whichever comes first.
        const QByteArray raw(data, int(qstrnlen(data, uint(std::min<qint64>(size, 1 << 16)))));
        const QString path = resolveImageFile(QString::fromUtf8(raw), m_Folder);
        if (path.isEmpty())
            return;
        // Opened without blocking and checked again on the open file: the
        // name may have become a FIFO or a device since it was looked at.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        auto file = std::make_unique<QFile>();
        // Until the QFile has taken the descriptor over, closing it is this function's duty.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
        device = std::move(file);
    }
    DataStorage::PixelPlane plane;
    DataStorage::ProfileRef profile;
    MetaData::ptr_t meta(new MetaData);
    bool loaded = false;
    {
        FileFormatPNG png;
        loaded = png.LoadPlane(device.get(), &plane, &profile, &meta, nullptr, nullptr);
    }
    if (!loaded) {
        // A fresh object, so nothing the PNG attempt noted is mixed into the JPEG's metadata.
        meta = MetaData::ptr_t(new MetaData);
        FileFormatJpeg jpeg;
        loaded = jpeg.LoadPlane(device.get(), &plane, &profile, &meta, nullptr, nullptr);
    }
    // A picture cut short is no picture: its missing rows would show blank.
    if (!loaded || plane.width() <= 0 || plane.height() <= 0)
        return;
    if (const auto& hints = meta->GetSection("/TMP/FileHints"); hints && hints->GetValue("Truncated").toBool())
        return;
    plane.setProfile(profile);
    slot = PlanePtr::make(std::move(plane));
}

SvgFileStruct::LayerPtr SvgFileStruct::buildImage(const SvgNodeData::Ptr& node)
{
    auto r = std::make_shared<SVGLayerStruct>();
    r->kind = SVGLayerStruct::Image;
    if (!node->id.isEmpty())
        r->name = valueText(node->id);
    loadImagePlane(r->image, node);
    if (!r->image)
        return {};
    const double iw = r->image->width(), ih = r->image->height();
    const double em = toUserUnits(node->fontSize(), height, 0);
    const double x = geometry(node, "x", true, em), y = geometry(node, "y", false, em);
    // A missing width or height takes the picture's own pixel size.
    const double w = node->hasAttribute("width") ? geometry(node, "width", true, em) : iw;
    const double h = node->hasAttribute("height") ? geometry(node, "height", false, em) : ih;
    const QByteArray aspect =
        node->hasAttribute("preserveAspectRatio")
            ? valueBytes(SvgNodeData::attribute(node, "preserveAspectRatio")).simplified()
            : QByteArray();
    // A kept aspect leaves room along one side, shared out as the alignment
    // says (centred by default). A slice would need the picture clipped to
    // its box, so it is fitted like a meet.
    const SvgFit f = fitAspect(aspect, iw, ih, w, h, false);
    // A 200 by 100 picture centred in a 100 by 100 box is scaled by 0.5 both ways to 100 by 50, so
    // left is x and top is y + (100 - 50) * 0.5 = y + 25.
    const double left = x + (w - iw * f.sx) * f.ax, top = y + (h - ih * f.sy) * f.ay;
    // The factors apply from left to right: scale the pixels, move them into the box, then apply
    // the element's total transform.
    r->transform = ::Orvik::Detail::Matrix3x3::scaling(f.sx, f.sy) *
                   ::Orvik::Detail::Matrix3x3::translation(left, top) * node->accumulatedTransform();
    return r;
}

} // namespace Orvik::Document::FileFormat

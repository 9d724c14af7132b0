// The writing side of JpegFileStruct: the library's compression steps, the
// Exif, Photoshop, profile and comment segments this system writes itself,
// and the EXIF thumbnail.
#include "fileformats/jpeg/JpegFileStruct.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

// Builds the whole segment in memory, so writeExifMarker can measure it before anything reaches
// the file.
QByteArray exifSegment(JpegFileStruct& self, const ContainerNode::ptr_t& ifd0, const ContainerNode::ptr_t& ifd1)
{
    QByteArray tiff;
    QBuffer device(&tiff);
    device.open(QIODevice::ReadWrite);
    TagsFileStruct writer(&device, self.byteOrder());
    self.writeTiffStructure(ifd0, ifd1, writer);
    device.close();
    // The length is given because the identifier contains zero bytes; without it the array would
    // end after "Exif".
    QByteArray segment("Exif\0\0", 6);
    segment.append(tiff);
    return segment;
}

} // namespace

// The library derives its settings from the input colour space, so in_color_space and
// input_components must be set first. Changes to other settings belong after this call, which
// would reset them.
void JpegFileStruct::setDefaults()
{
    jpeg_set_defaults(compressInfo.get());
}

// Needs setDefaults before it, which sets up comp_info. The TRUE keeps the quantisation values
// within the 8 bits of baseline JPEG.
void JpegFileStruct::setQuality(int quality)
{
    jpeg_set_quality(compressInfo.get(), quality, TRUE);
    // The defaults for YCbCr sample the first component 2 x 2 against 1 x 1 for the others. With 1
    // x 1 here too, the colour components keep full resolution.
    compressInfo->comp_info[0].h_samp_factor = 1;
    compressInfo->comp_info[0].v_samp_factor = 1;
}

// The segment writers below belong between this call and the first writeScanlines, where the
// library accepts extra markers.
void JpegFileStruct::startCompress(bool writeAllTables)
{
    jpeg_start_compress(compressInfo.get(), writeAllTables ? TRUE : FALSE);
}

void JpegFileStruct::writeScanlines(JSAMPARRAY rows, JDIMENSION count)
{
    jpeg_write_scanlines(compressInfo.get(), rows, count);
}

// Every row of image_height must have been written before, or the library reports an error.
void JpegFileStruct::finishCompress()
{
    jpeg_finish_compress(compressInfo.get());
}

// Offsets in a TIFF structure count from its own header, so it is built in a separate buffer
// starting at 0 and then appended to the target as a whole.
void JpegFileStruct::writeTiffStructure(const ContainerNode::ptr_t& ifd0, const ContainerNode::ptr_t& ifd1,
                                        BaseReadWrite& target)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    TagsFileStruct tags(&device, target.byteOrder());
    // These eight bytes are the TIFF header: byte order mark, the fixed 42, and 8 as the offset of
    // the first directory, which follows directly.
    tags.writeU16(target.byteOrder());
    tags.writeU16(42);
    tags.writeU32(8);
    std::vector<std::uint32_t> relocations;
    std::uint32_t next = 0;
    TagsFileStruct::writeExifIfds(ifd0, tags, relocations, next);
    // A zero next means there is no link field to patch, and then the second directory cannot be
    // attached.
    if (ifd1 && next) {
        // A directory starts on a word boundary; IFD0's values may end on an
        // odd byte (an ASCII text of odd length).
        if (tags.size() % 2) {
            tags.seek(tags.size());
            tags.writeU8(0);
        }
        // The link after IFD0 receives the current end of the data, where IFD1 is about to be
        // written. This must follow the padding: with 101 bytes the pad makes it 102, and 102 is
        // the offset stored.
        tags.seek(next);
        tags.writeU32(std::uint32_t(tags.size()));
        tags.seek(tags.size());
        relocations.clear();
        std::uint32_t last = 0;
        TagsFileStruct::writeExifIfds(ifd1, tags, relocations, last);
    }
    device.close();
    target.seek(target.size());
    target.writeBytes(bytes.constData(), bytes.size());
}

// Tries with the thumbnail, then without, then gives up with a warning, so the image itself is
// still saved. A segment of exactly the limit is already refused.
void JpegFileStruct::writeExifMarker(const ContainerNode::ptr_t& ifd0, const ContainerNode::ptr_t& ifd1)
{
    QByteArray segment = exifSegment(*this, ifd0, ifd1);
    if (segment.size() >= kMaxExifSegment && ifd1) {
        // The orientation and GPS matter more than the thumbnail.
        qCWarning(fileFormatLog()) << "JPEG: the Exif segment is too long; it is written without its thumbnail";
        segment = exifSegment(*this, ifd0, nullptr);
    }
    if (segment.size() >= kMaxExifSegment) {
        qCWarning(fileFormatLog()) << "JPEG: the Exif segment is too long (" << segment.size()
                                   << "bytes ); it is left out";
        return;
    }
    jpeg_write_marker(compressInfo.get(), JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(segment.constData()),
                      unsigned(segment.size()));
}

// Wraps the IPTC data in a Photoshop resource block within an APP13 segment. Empty data writes no
// segment.
void JpegFileStruct::writePhotoshopMarker(const MetaData::ptr_t& metadata)
{
    const QByteArray iptc = TagsFileStruct::writeIptc(metadata);
    if (iptc.isEmpty())
        return;
    // The payload: 26 bytes of header, the block and its pad byte.
    if (iptc.size() + (iptc.size() & 1) > kMaxIptcBlock) {
        qCWarning(fileFormatLog()) << "JPEG: the IPTC block is too long (" << iptc.size() << "bytes ); it is left out";
        return;
    }
    // The 14 bytes include the closing zero of the identifier, which is part of the format.
    QByteArray payload("Photoshop 3.0\0", 14);
    payload.append("8BIM", 4);
    payload.append(char(0x04)).append(char(0x04));
    // An empty resource name: a length of zero and one byte to make it even.
    payload.append(char(0)).append(char(0));
    const std::uint32_t n = std::uint32_t(iptc.size());
    // The length is big-endian whatever the byte order of the EXIF part, and leaves out the pad
    // byte. For 301 bytes it is 0, 0, 1, 45, followed by 301 data bytes and one zero.
    payload.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    payload.append(iptc);
    if (n & 1)
        payload.append(char(0));
    jpeg_write_marker(compressInfo.get(), JPEG_APP0 + 13, reinterpret_cast<const JOCTET*>(payload.constData()),
                      unsigned(payload.size()));
}

void JpegFileStruct::writeIccMarkers(const std::uint8_t* bytes, std::size_t length)
{
    if (length == 0)
        return;
    // Rounds up, so one byte more than a full chunk makes two segments. The count is needed before
    // the first is written, as each segment carries it.
    const std::size_t count = (length + kIccChunkData - 1) / kIccChunkData;
    if (count > std::size_t(kMaxIccChunks)) {
        qCWarning(fileFormatLog()) << "JPEG: the profile needs" << count << "segments; it is left out";
        return;
    }
    // Eleven letters and the closing zero fill the array exactly; the zero is written too.
    static const char id[12] = "ICC_PROFILE";
    j_compress_ptr c = compressInfo.get();
    std::size_t done = 0;
    for (std::size_t k = 1; done < length; ++k) {
        const std::size_t d = std::min<std::size_t>(length - done, kIccChunkData);
        // The 14 extra bytes are the 12 of the identifier, the segment number and the count. The
        // library needs the exact length ahead, and the byte calls below must add up to it.
        jpeg_write_m_header(c, JPEG_APP0 + 2, unsigned(d + 14));
        for (char ch : id)
            jpeg_write_m_byte(c, ch);
        // Segment numbers start at 1. Number and count take one byte each, which is why a larger
        // profile cannot be stored.
        jpeg_write_m_byte(c, int(k));
        jpeg_write_m_byte(c, int(count));
        for (std::size_t i = 0; i < d; ++i)
            jpeg_write_m_byte(c, bytes[done + i]);
        done += d;
    }
}

void JpegFileStruct::writeCommentMarkers(const MetaData::ptr_t& metadata)
{
    if (!metadata)
        return;
    const MetaDataSection::ptr_t& text = metadata->GetSection("/TMP/TEXT");
    if (!text)
        return;
    for (const auto& entry : text->Entries()) {
        // The reader takes each byte as a Latin-1 character, so this gives
        // back the bytes it read.
        const QString s = entry.second.toString();
        // One character beyond Latin-1 switches the whole text to UTF-8, so a comment never mixes
        // the two encodings.
        const bool latin1 = std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x100; });
        const QByteArray bytes = latin1 ? s.toLatin1() : s.toUtf8();
        int done = 0;
        // The test comes last so that an empty text still writes one empty comment segment; a long
        // one is spread over several.
        do {
            const int n = std::min(bytes.size() - done, kMaxComment);
            jpeg_write_marker(compressInfo.get(), JPEG_COM, reinterpret_cast<const JOCTET*>(bytes.constData() + done),
                              unsigned(n));
            done += n;
        } while (done < bytes.size());
    }
}

// Gives an empty array when the plane cannot be converted or has no red channel, so the caller can
// leave the thumbnail out. The image is asked for at a size of 256.
QByteArray encodeExifThumbnail(const DataStorage::PixelPlane& plane)
{
    using namespace DataStorage;
    QImage image;
    if (!planeToImage(image, plane, 256))
        return QByteArray();
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    PixelPlane thumb;
    if (!planeFromPaintDevice(thumb, image, false, false))
        return QByteArray();
    // JPEG has no alpha, so transparency is worked into the colours before the channel goes;
    // removing it alone would show the raw colours of transparent pixels.
    if (thumb.hasChannel(kChAlpha)) {
        flattenTransparency(thumb);
        thumb.removeChannel(kChAlpha);
    }
    if (!thumb.hasChannel(kChRed))
        return QByteArray();
    const int w = thumb.width();
    const int h = thumb.height();
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    {
        JpegFileStruct jpeg(&device, JpegFileStruct::Writer{});
        jpeg_compress_struct& c = *jpeg.compressInfo;
        c.image_width = JDIMENSION(w);
        c.image_height = JDIMENSION(h);
        c.in_color_space = JCS_RGB;
        c.input_components = 3;
        jpeg.setDefaults();
        // These settings follow setDefaults because the library resets the Adobe marker, density
        // and coding flags there.
        c.write_Adobe_marker = TRUE;
        c.density_unit = 1;
        c.X_density = 72;
        c.Y_density = 72;
        c.optimize_coding = TRUE;
        jpeg.setQuality(90);
        jpeg.startCompress(true);
        const PixelFormat rgb(std::vector<int>{kChRed, kChGreen, kChBlue}, kTypeUInt8);
        // Rows lie 3 * w bytes apart without padding, the step used both by the copy and by the
        // row pointers in the loop.
        std::vector<JSAMPLE> pixels(std::size_t(w) * std::size_t(h) * 3);
        tGetData(thumb, thumb.rect(), pixels.data(), unsigned(3 * w), rgb);
        for (int y = 0; y < h; ++y) {
            JSAMPROW row = pixels.data() + std::size_t(y) * std::size_t(3 * w);
            jpeg.writeScanlines(&row, 1);
        }
        jpeg.finishCompress();
    }
    return bytes;
}

} // namespace Orvik::Document::FileFormat

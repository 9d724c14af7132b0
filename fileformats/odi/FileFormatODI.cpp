/*
 * Reads and writes an OpenDocument image package: a zip archive whose picture is a PNG member,
 * with the pixel work left to FileFormatPNG. The loading methods run CheckFile and then
 * withPicture, which finds the picture's name in content.xml and hands that member to a PNG object
 * as a QIODevice. Save does the reverse and writes four members in a fixed order. Minizip works
 * through callbacks on the caller's device, which it does not close. An archive handle has one
 * current member, so members are opened one after another.
 */
#include "fileformats/odi/FileFormatODI.h"

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "storage/PixelPlane.h"

#include <QDateTime>
#include <QIODevice>
#include <QXmlStreamReader>

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// CheckFile compares these 40 characters and Save stores them. A zip local header takes 30 bytes
// plus the member's name, so behind the 8 letters of "mimetype" the text starts at 38.
const char kMimeType[] = "application/vnd.oasis.opendocument.image";
constexpr int kMimeLength = 40;

// The href has to equal the name Save gives the picture, and the nesting has to follow
// odiImagePath, or readImageHref would not lead back to the picture.
const char kContent[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content office:version=\"1.2\"\n"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"\n"
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n\t<office:body>\n\t\t<office:image>\n\t\t\t<draw:frame>\n"
    "\t\t\t\t<draw:image xlink:href=\"Background.png\"/>\n\t\t\t</draw:frame>\n\t\t</office:image>\n"
    "\t</office:body>\n</office:document-content>\n";

// Lists content.xml and the picture under the names Save gives them, so renaming a member means
// changing this text too.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.image\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"Background.png\" manifest:media-type=\"image/png\"/>\n"
    "</manifest:manifest>\n";

// The elements from the root down to the picture. readImageHref walks them by index and takes the
// href from the last one, index 4.
const char* const odiImagePath[] = {"office:document-content", "office:body", "office:image", "draw:frame",
                                    "draw:image"};

// minizip's file functions on a QIODevice; the device is the stream.
voidpf ZCALLBACK deviceOpen(voidpf opaque, const void*, int)
{
    // The device comes in as opaque and goes back as the stream, so nothing is opened and the name
    // is ignored.
    return opaque;
}
uLong ZCALLBACK deviceRead(voidpf, voidpf stream, void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buf), qint64(size));
    // The result is unsigned, so a failed read is reported as 0 bytes, which minizip sees as a
    // short count. deviceWrite does the same.
    return n < 0 ? 0 : uLong(n);
}
uLong ZCALLBACK deviceWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}
ZPOS64_T ZCALLBACK deviceTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice*>(stream)->pos());
}
long ZCALLBACK deviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* d = static_cast<QIODevice*>(stream);
    // An origin other than CUR or END counts from 0. A target before the start or a seek the
    // device refuses gives -1, which minizip takes as failure.
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = d->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = d->size();
    const qint64 to = base + qint64(offset);
    return to >= 0 && d->seek(to) ? 0 : -1;
}
int ZCALLBACK deviceClose(voidpf, voidpf)
{
    // The device belongs to the caller and stays open after the archive is closed.
    return 0;
}
int ZCALLBACK deviceError(voidpf, voidpf)
{
    // No error is ever reported here; failures show only in the counts of deviceRead and
    // deviceWrite and in the result of deviceSeek.
    return 0;
}

zlib_filefunc64_def deviceFunctions(QIODevice* device)
{
    zlib_filefunc64_def f{};
    f.zopen64_file = deviceOpen;
    f.zread_file = deviceRead;
    f.zwrite_file = deviceWrite;
    f.ztell64_file = deviceTell;
    f.zseek64_file = deviceSeek;
    f.zclose_file = deviceClose;
    f.zerror_file = deviceError;
    f.opaque = device;
    return f;
}

class ZipReader;

// One member of an open archive, inflated as it is read. Backward seeks
// re-inflate from the member's start.
class FileInZip : public QIODevice {
public:
    // The archive handle is borrowed and must outlive this object, whose destructor still closes
    // the member on it.
    FileInZip(unzFile zip, const QByteArray& name) : m_Zip(zip), m_Name(name) {}
    ~FileInZip() override { FileInZip::close(); }

    bool open(OpenMode mode) override
    {
        if (!QIODevice::open(mode))
            return false;
        unz_file_info64 info;
        // The 2 asks for a search that ignores case. The base device is already open at this
        // point, so a failure in any of the three calls closes it again.
        if (unzLocateFile(m_Zip, m_Name.constData(), 2) != UNZ_OK ||
            unzGetCurrentFileInfo64(m_Zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(m_Zip) != UNZ_OK) {
            QIODevice::close();
            return false;
        }
        m_Open = true;
        // The stored size is only a claim, and readers allocate what size()
        // says: it cannot exceed what the member's bytes inflate to at most
        // (deflate expands at most 1032 times; a stored member is its bytes).
        ZPOS64_T most = info.compressed_size;
        // 100 deflated bytes allow at most 100 * 1032 + 1032 = 104232. Above 2^52 the product is
        // replaced by 2^62, which keeps it from wrapping and lets the result fit a qint64.
        if (info.compression_method != 0)
            most = most > (ZPOS64_T(1) << 52) ? ZPOS64_T(1) << 62 : most * 1032 + 1032;
        m_Size = qint64(std::min({info.uncompressed_size, most, ZPOS64_T(1) << 62}));
        return true;
    }
    void close() override
    {
        // m_Open tells whether the archive's member is open, isOpen() whether the device is. They
        // differ after a failed reopen in seek, so each is checked on its own.
        if (m_Open)
            unzCloseCurrentFile(m_Zip);
        m_Open = false;
        if (isOpen())
            QIODevice::close();
    }
    qint64 size() const override { return m_Open ? m_Size : 0; }
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override
    {
        if (!m_Open || position < 0 || position > m_Size)
            return false;
        // Inflating only runs forward. To go from 10000 back to 5000 the member is reopened, the
        // base position is set to 0, and 4096 + 904 bytes are read and dropped.
        if (position < pos()) {
            unzCloseCurrentFile(m_Zip);
            if (unzOpenCurrentFile(m_Zip) != UNZ_OK) {
                // From now on size() gives 0 and readData gives -1, though the base device still
                // counts as open.
                m_Open = false;
                return false;
            }
            QIODevice::seek(0);
        }
        char scratch[4096];
        while (pos() < position) {
            const qint64 n = read(scratch, std::min<qint64>(sizeof scratch, position - pos()));
            // The member ended before the size it claims, or its data could not be inflated.
            if (n <= 0)
                return false;
        }
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!m_Open)
            return -1;
        // Minizip takes an unsigned count and returns an int, so one call is held to 2^30 bytes. A
        // result of 0 is the member's end; its error codes are negative and all become -1.
        const int n = unzReadCurrentFile(m_Zip, data, unsigned(std::min<qint64>(maxSize, 1 << 30)));
        return n < 0 ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_Zip;
    QByteArray m_Name;
    qint64 m_Size = 0;
    bool m_Open = false;
};

// The archive of one read operation.
class ZipReader {
public:
    explicit ZipReader(QIODevice* device)
    {
        device->seek(0);
        // Minizip copies this table, so a local is enough, but the device has to outlive the
        // handle. A device that holds no archive leaves m_Zip null.
        zlib_filefunc64_def f = deviceFunctions(device);
        m_Zip = unzOpen2_64("", &f);
    }
    ~ZipReader()
    {
        if (m_Zip)
            unzClose(m_Zip);
    }
    // A copy would close the same handle a second time.
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return m_Zip != nullptr; }
    std::unique_ptr<FileInZip> openMember(const QByteArray& name)
    {
        // The member works on this reader's handle, so it must be destroyed before the reader;
        // withPicture gets that from its order of declaration.
        auto member = std::make_unique<FileInZip>(m_Zip, name);
        if (!member->open(QIODevice::ReadOnly))
            return nullptr;
        return member;
    }

private:
    unzFile m_Zip = nullptr;
};

// A new member of an archive being written.
class NewFileInZip : public QIODevice {
public:
    // The name is kept as a pointer and not copied, so the text must last until open has run; Save
    // passes literals.
    NewFileInZip(zipFile zip, const char* name, bool compress) : m_Zip(zip), m_Name(name), m_Compress(compress) {}
    ~NewFileInZip() override { NewFileInZip::close(); }

    bool open(OpenMode mode) override
    {
        if (!QIODevice::open(mode))
            return false;
        const QDateTime now = QDateTime::currentDateTime();
        zip_fileinfo info{};
        info.tmz_date.tm_sec = uInt(now.time().second());
        info.tmz_date.tm_min = uInt(now.time().minute());
        info.tmz_date.tm_hour = uInt(now.time().hour());
        info.tmz_date.tm_mday = uInt(now.date().day());
        // Minizip counts months from 0, so January is 0, while the year is given in full.
        info.tmz_date.tm_mon = uInt(now.date().month() - 1);
        info.tmz_date.tm_year = uInt(now.date().year());
        // A member that is not compressed uses method 0 at level 0, others are deflated at level
        // 1.
        m_Open = zipOpenNewFileInZip(m_Zip, m_Name, &info, nullptr, 0, nullptr, 0, nullptr,
                                     m_Compress ? Z_DEFLATED : 0, m_Compress ? 1 : 0) == ZIP_OK;
        if (!m_Open)
            QIODevice::close();
        return m_Open;
    }
    // False when the member could not be finished.
    bool finish()
    {
        bool ok = true;
        // Closing the member writes out what deflate still holds, so a write failure may show only
        // here. A second call, such as the destructor's, finds m_Open false, does nothing and
        // returns true.
        if (m_Open)
            ok = zipCloseFileInZip(m_Zip) == ZIP_OK;
        m_Open = false;
        if (isOpen())
            QIODevice::close();
        return ok;
    }
    // Drops the result, which is why writeMember calls finish itself.
    void close() override { finish(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        // The length is narrowed to unsigned below, so writes above 2^30 bytes are refused instead
        // of cut.
        if (!m_Open || n > (qint64(1) << 30))
            return -1;
        return zipWriteInFileInZip(m_Zip, data, unsigned(n)) == ZIP_OK ? n : -1;
    }

private:
    zipFile m_Zip;
    const char* m_Name;
    bool m_Compress;
    bool m_Open = false;
};

bool writeMember(zipFile zip, const char* name, bool compress, const std::function<bool(QIODevice*)>& body)
{
    NewFileInZip member(zip, name, compress);
    if (!member.open(QIODevice::WriteOnly))
        return false;
    const bool ok = body(&member);
    // finish stands first so that the member is closed at this point whether or not the body
    // succeeded.
    return member.finish() && ok;
}

} // namespace

FileFormatODI::FileFormatODI() : CatalogFormat(FormatODI) {}

FileFormatODI::~FileFormatODI() = default;

QByteArray FileFormatODI::readImageHref(const QByteArray& contentXml)
{
    QXmlStreamReader xml(contentXml);
    // Without namespace processing, names and attributes are compared with their prefixes, as
    // odiImagePath spells them.
    xml.setNamespaceProcessing(false);
    int i = 0;
    bool matched = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        // i is the step of the path wanted next. Elements off the path are passed over without
        // setting it back, and i < 5 keeps the index inside the array.
        if (t == QXmlStreamReader::StartElement && i < 5 && xml.qualifiedName() == QLatin1String(odiImagePath[i])) {
            if (i == 4 && xml.attributes().hasAttribute(QStringLiteral("xlink:href")))
                return xml.attributes().value(QStringLiteral("xlink:href")).toString().toLocal8Bit();
            matched = true;
            ++i;
        } else if (t == QXmlStreamReader::EndElement && matched &&
                   xml.qualifiedName() == QLatin1String(odiImagePath[i - 1])) {
            // The deepest element matched so far has closed without naming a picture, so the
            // search ends. A first draw:frame with no draw:image gives an empty name even if a
            // later frame has one.
            break;
        }
    }
    // Malformed XML arrives here too, since atEnd() turns true on an error. withPicture treats the
    // empty name as a bad file.
    return {};
}

bool FileFormatODI::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    bool ok = false;
    // Minizip finds the directory near the archive's end, so a device that cannot seek is refused.
    if (!device->isSequential()) {
        ZipReader zip(device);
        if (zip.isOpen())
            if (const auto member = zip.openMember("mimetype")) {
                // Only the first 40 bytes count: a shorter text fails, and whatever follows them
                // is ignored.
                const QByteArray head = member->read(kMimeLength);
                ok = head == QByteArray(kMimeType, kMimeLength);
            }
    }
    // The ZipReader is gone by now, and the caller gets the device back at its start whether or
    // not the check passed.
    device->seek(0);
    if (!ok)
        m_LastError = textBadFileFormat();
    return ok;
}

namespace {

// Runs op on the picture member through a PNG format. A package that names
// no picture, a missing member or a picture the PNG format refuses throws,
// the PNG format's own message kept.
template <class Op> bool withPicture(QIODevice* device, Op&& op)
{
    ZipReader zip(device);
    if (!zip.isOpen())
        throw std::runtime_error("Not open zip file!");
    QByteArray name;
    // content lives only for this statement, so its member is closed before the picture is opened
    // on the same handle.
    if (const auto content = zip.openMember("content.xml"))
        name = FileFormatODI::readImageHref(content->readAll());
    if (name.isEmpty())
        throwFileFormatError("Bad File Format");
    const auto picture = zip.openMember(name);
    if (!picture)
        throwFileFormatError("Read error!");
    FileFormatPNG png;
    // The function returns true or throws; a false from op becomes an exception below, while the
    // PNG object with its message still exists.
    if (op(png, picture.get()))
        return true;
    if (png.m_LastError.isEmpty())
        throwFileFormatError("Bad File Format");
    throw FileFormatError(png.m_LastError);
}

} // namespace

bool FileFormatODI::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                              QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatODI::LoadPlane()", true, [&] {
        return withPicture(device, [&](FileFormatPNG& png, QIODevice* picture) {
            return png.LoadPlane(picture, plane, profile, metadata, thumbnail, progress);
        });
    });
}

bool FileFormatODI::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    // metadata must point to an object that already exists; a null one is refused before the
    // device is touched.
    if (!metadata || !*metadata || !CheckFile(device))
        return false;
    return runGuarded("FileFormatODI::LoadMetaInfo()", false, [&] {
        return withPicture(device, [&](FileFormatPNG& png, QIODevice* picture) {
            return png.LoadMetaInfo(picture, metadata);
        });
    });
}

bool FileFormatODI::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef* profile)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatODI::GetImageInfo()", false, [&] {
        return withPicture(device, [&](FileFormatPNG& png, QIODevice* picture) {
            return png.GetImageInfo(picture, info, profile);
        });
    });
}

QList<QSize> FileFormatODI::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatODI::GetThumbnailSizes()", false, [&] {
        return withPicture(device, [&](FileFormatPNG& png, QIODevice* picture) {
            sizes = png.GetThumbnailSizes(picture);
            // True even for an empty list, because withPicture would throw on false.
            return true;
        });
    });
    return sizes;
}

bool FileFormatODI::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatODI::LoadThumbnail()", false, [&] {
        return withPicture(device, [&](FileFormatPNG& png, QIODevice* picture) {
            return png.LoadThumbnail(picture, image, largestSide, progress);
        });
    });
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatODI, FileSaveOptionsPNG)

bool FileFormatODI::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* options = dynamic_cast<FileSaveOptionsPNG*>(request);
    // Minizip goes back to fill in a member's sizes after writing it, so a device that cannot seek
    // is refused.
    if (!options || !options->m_pDevice || options->m_pDevice->isSequential())
        return false;
    return runGuarded("FileFormatODI::Save()", true, [&] {
        const PixelPlane& plane = options->m_Plane;
        const bool alpha = options->keeps(FeatureAlpha);
        // The colour model follows the channels that will be stored: a narrower mask is used when
        // the request does not keep alpha.
        const int model = colorModelOfSet(plane.getChannels(ChannelSet(alpha ? 0x3FFFEu : 0x1FFEu)));
        FileFormatPNG png;
        // The picture follows this request, not the choices stored for plain
        // PNG files, and stores its choices where this request does.
        SaveOptionsRef pngOptions = png.CreateSaveOptions(model, plane.defaultType(), plane.size(),
                                                          std::uint32_t(options->m_SourceFeatures),
                                                          std::uint32_t(options->m_LostFeatures),
                                                          options->m_SettingsGroup);
        auto* p = dynamic_cast<FileSaveOptionsPNG*>(pngOptions.data());
        p->m_UsedFeatures = options->m_UsedFeatures;
        p->m_Plane = plane;
        p->m_MetaData = options->m_MetaData;
        p->m_Compression = options->m_Compression;
        p->m_Interlaced = options->m_Interlaced;
        p->m_Resolution = options->m_Resolution;

        zlib_filefunc64_def f = deviceFunctions(options->m_pDevice);
        zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &f);
        if (!zip)
            return false;
        // Makes a body for writeMember that writes n bytes and fails on a short write. It keeps
        // only the pointer, so the text must outlive it, as the constants above do.
        auto bytes = [](const char* text, int n) {
            return [text, n](QIODevice* d) { return d->write(text, n) == n; };
        };
        // "mimetype" first and stored, so readers can sniff the type at offset 38.
        bool ok = writeMember(zip, "mimetype", false, bytes(kMimeType, kMimeLength)) &&
                  writeMember(zip, "content.xml", true, bytes(kContent, int(sizeof kContent) - 1)) &&
                  writeMember(zip, "Background.png", false, [&](QIODevice* d) {
                      // The member exists only while this body runs, so the PNG's target is set
                      // here and not with the other options. It is stored without compression
                      // because PNG data is already deflated.
                      p->m_pDevice = d;
                      const bool saved = png.Save(p, progress);
                      if (!saved)
                          m_LastError = png.m_LastError;
                      return saved;
                  }) &&
                  writeMember(zip, "META-INF/manifest.xml", true, bytes(kManifest, int(sizeof kManifest) - 1));
        // Runs even after a member failed, since it also frees the handle. The && chain stops at
        // the first failure, so later members are then left out and ok is false.
        if (zipClose(zip, nullptr) != ZIP_OK) {
            m_LastError = QStringLiteral("File saving error");
            return false;
        }
        return ok;
    });
}

} // namespace Orvik::Document::FileFormat

#include "fileformats/raw/FileFormatLibRaw.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawCompat.h"
#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLoggingCategory>
#include <QTransform>

#include <memory>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// The LibRaw object of one call: recycled and deleted on every path.
struct RawDeleter {
    void operator()(LibRaw* raw) const
    {
        raw->recycle();
        delete raw;
    }
};
using RawPtr = std::unique_ptr<LibRaw, RawDeleter>;

RawPtr newRaw()
{
    return RawPtr(new LibRaw(0));
}

// Logs a failed LibRaw call; true when it succeeded.
bool succeeded(int code, const char* where)
{
    if (code == LIBRAW_SUCCESS)
        return true;
    qCCritical(fileFormatLog) << where << libraw_strerror(code);
    return false;
}

// The whole device from its start; the file check left it at 0.
QByteArray fileBytes(QIODevice* device)
{
    device->seek(0);
    return device->readAll();
}

// Opens and unpacks; null after logging when a call fails.
RawPtr openUnpacked(const QByteArray& bytes, const char* badSize, const char* openText, const char* unpackText)
{
    if (bytes.isEmpty()) {
        qCCritical(fileFormatLog) << badSize;
        return nullptr;
    }
    RawPtr raw = newRaw();
    if (!succeeded(LibRawCompat::openBuffer(*raw, bytes), openText))
        return nullptr;
    if (!succeeded(raw->unpack(), unpackText))
        return nullptr;
    return raw;
}

template <class T> QVariant variant(const T& v)
{
    return QVariant::fromValue(v);
}

// A zero-terminated character field of LibRaw, never read past its end.
template <std::size_t N> QVariant text(const char (&field)[N])
{
    return QString::fromUtf8(field, int(strnlen(field, N)));
}

void put(ContainerNode& c, const char* key, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(key);
    node->setValue(value);
    c.setData(node);
}

ContainerNode::ptr_t child(ContainerNode& parent, const char* name)
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    parent.setChild(c);
    return c;
}

} // namespace

FileFormatLibRaw::FileFormatLibRaw() : CatalogFormat(FormatLibRaw) {}

FileFormatLibRaw::~FileFormatLibRaw() = default;

bool FileFormatLibRaw::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (device->isOpen())
            device->close();
        if (!device->open(QIODevice::ReadOnly)) {
            m_LastError = textCanNotOpen();
            return false;
        }
    }
    if (device->isSequential()) {
        m_LastError = QCoreApplication::translate("FileFormat", "File is sequential!");
        return false;
    }
    const QByteArray bytes = fileBytes(device);
    if (!bytes.isEmpty()) {
        RawPtr raw = newRaw();
        if (LibRawCompat::openBuffer(*raw, bytes) == LIBRAW_SUCCESS) {
            device->seek(0);
            return true;
        }
    }
    m_LastError = textBadFileFormat();
    return false;
}

bool FileFormatLibRaw::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatLibRaw::GetImageInfo()", false, [&] {
        const QByteArray bytes = fileBytes(device);
        RawPtr raw = openUnpacked(bytes, "GetImageInfo: Bad buffer size", "GetImageInfo: rawProcessor->open_buffer: ",
                                  "GetImageInfo: rawProcessor->unpack: ");
        if (!raw || !succeeded(raw->dcraw_process(), "GetImageInfo: rawProcessor->dcraw_process: "))
            return false;
        int code = 0;
        libraw_processed_image_t* image = raw->dcraw_make_mem_image(&code);
        if (!image) {
            succeeded(code ? code : LIBRAW_UNSPECIFIED_ERROR, "GetImageInfo: rawProcessor->dcraw_make_mem_image: ");
            return false;
        }
        const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> hold(
            image, [](libraw_processed_image_t* p) { LibRaw::dcraw_clear_mem(p); });
        if (image->type != LIBRAW_IMAGE_BITMAP) {
            qCCritical(fileFormatLog) << "GetImageInfo: type != LIBRAW_IMAGE_BITMAP";
            return false;
        }
        if (info) {
            info->width = image->width;
            info->height = image->height;
            info->bitsPerChannel = image->bits == 8 ? 8 : 16;
            info->channelCount = 0;
            info->colorModel = image->colors == 1 ? 1 : 2;
        }
        return true;
    });
}

QList<QSize> FileFormatLibRaw::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatLibRaw::GetThumbnailSizes()", false, [&] {
        const QByteArray bytes = fileBytes(device);
        RawPtr raw = openUnpacked(bytes, "GetThumbnailSizes: Bad buffer size",
                                  "GetThumbnailSizes: rawProcessor->open_buffer: ",
                                  "GetThumbnailSizes: rawProcessor->unpack: ");
        if (!raw)
            return false;
        for (const QSize& s : LibRawCompat::thumbnailSizes(*raw))
            sizes.append(s);
        return true;
    });
    return sizes;
}

QImage FileFormatLibRaw::DecodeThumbnail(LibRaw& raw, int size, std::uint16_t flip)
{
    if (!succeeded(raw.unpack_thumb(), "Open thumbnail: "))
        return QImage();
    int code = 0;
    libraw_processed_image_t* memory = raw.dcraw_make_mem_thumb(&code);
    if (!memory) {
        qCCritical(fileFormatLog) << "Null thumbnail, error code = " << code;
        return QImage();
    }
    const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> hold(
        memory, [](libraw_processed_image_t* p) { LibRaw::dcraw_clear_mem(p); });
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    const int format = int(t.tformat);
    if (!t.thumb) {
        qCCritical(fileFormatLog) << "thumbData.thumb is nullptr";
        return QImage();
    }
    if (t.tcolors != 1 && t.tcolors != 3) {
        qCCritical(fileFormatLog) << "thumbData.tcolors = " << t.tcolors;
        return QImage();
    }
    if (format < 1 || format > 6) {
        qCCritical(fileFormatLog) << "Unknown thumbnail format = " << format;
        return QImage();
    }
    if (format >= 3) {
        qCCritical(fileFormatLog) << "Unexpected thumbnail format: " << LibRawCompat::thumbnailFormatName(format);
        return QImage();
    }
    QImage image;
    if (format == 1) {
        image = QImage::fromData(reinterpret_cast<const uchar*>(t.thumb), int(t.tlength));
        if (image.isNull())
            return image;
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
    } else {
        // Rows of tcolors x twidth bytes, as many as tlength holds, sampled
        // straight into the fitted image (nearest pixel).
        const int w = t.twidth, h = t.theight, c = t.tcolors;
        const std::uint64_t need = std::uint64_t(w) * std::uint64_t(h) * std::uint64_t(c);
        if (w <= 0 || h <= 0 || need > t.tlength || size <= 0)
            return QImage();
        const QSize fitted = QSize(w, h).scaled(size, size, Qt::KeepAspectRatio);
        const int dw = std::max(fitted.width(), 1), dh = std::max(fitted.height(), 1);
        image = QImage(dw, dh, c == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (image.isNull())
            return image;
        std::vector<std::size_t> columns(static_cast<std::size_t>(dw));
        for (int x = 0; x < dw; ++x)
            columns[std::size_t(x)] = std::size_t((2 * std::int64_t(x) + 1) * w / (2 * std::int64_t(dw))) * std::size_t(c);
        const auto* bytes = reinterpret_cast<const uchar*>(t.thumb);
        for (int y = 0; y < dh; ++y) {
            const uchar* row = bytes + std::size_t((2 * std::int64_t(y) + 1) * h / (2 * std::int64_t(dh))) * std::size_t(c) * std::size_t(w);
            uchar* out = image.scanLine(y);
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < c; ++k)
                    out[x * c + k] = row[columns[std::size_t(x)] + std::size_t(k)];
        }
    }
    if (flip == 3)
        image = image.transformed(QTransform().rotate(180), Qt::FastTransformation);
    else if (flip == 5)
        image = image.transformed(QTransform().rotate(-90), Qt::FastTransformation);
    else if (flip == 4 || flip == 6)
        image = image.transformed(QTransform().rotate(90), Qt::FastTransformation);
    return image;
}

bool FileFormatLibRaw::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatLibRaw::LoadThumbnail()", false, [&] {
        const auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->setStepCount(5);
        const QByteArray bytes = fileBytes(device);
        if (bytes.isEmpty()) {
            qCCritical(fileFormatLog) << "LoadThumbnail: Bad buffer size";
            return false;
        }
        stepOrThrowIfCanceled(progress);
        RawPtr raw = newRaw();
        if (!succeeded(LibRawCompat::openBuffer(*raw, bytes), "LoadThumbnail: rawProcessor->open_buffer: "))
            return false;
        stepOrThrowIfCanceled(progress);
        if (!succeeded(raw->unpack(), "LoadThumbnail: rawProcessor->unpack: "))
            return false;
        stepOrThrowIfCanceled(progress);
        if (!succeeded(raw->dcraw_process(), "LoadThumbnail: rawProcessor->dcraw_process: "))
            return false;
        stepOrThrowIfCanceled(progress);
        const QImage thumbnail = DecodeThumbnail(*raw, largestSide, 0);
        if (image)
            *image = thumbnail;
        stepOrThrowIfCanceled(progress);
        // A decoded thumbnail that is null is no answer to count as one.
        return !thumbnail.isNull();
    });
}

bool FileFormatLibRaw::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!CheckFile(device) || !metadata || !*metadata)
        return false;
    return runGuarded("FileFormatLibRaw::LoadMetaInfo()", false, [&] {
        const QByteArray bytes = fileBytes(device);
        RawPtr raw = openUnpacked(bytes, "LoadMetaInfo: Bad buffer size", "LoadMetaInfo: rawProcessor->open_buffer: ",
                                  "LoadMetaInfo: rawProcessor->unpack: ");
        if (!raw)
            return false;
        ContainerNode root;
        FillRawMetaData(root, *raw);
        const LibRawView view = LibRawCompat::viewOf(*raw);
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        FillCameraSensorWithExtendedData(sensor, view);
        sensor.FillToneTable();
        if (sensor.fujiWidth < 1) {
            sensor.width = std::int32_t(view.dataWidth);
            sensor.height = std::int32_t(view.dataHeight);
        } else {
            sensor.width = std::int32_t(view.dataRawWidth);
            sensor.height = std::int32_t(view.dataRawHeight);
        }
        sensor.WriteFilterRecord(root, (m_Flags & 1) != 0);
        mergeIntoRoot(*metadata, root);
        return true;
    });
}

bool FileFormatLibRaw::LoadPlane(QIODevice* device, PixelPlane*, ProfileRef*, MetaData::ptr_t*, QImage*,
                                 ProgressData*)
{
    // The development of the whole image comes with the raw load pipeline.
    if (!CheckFile(device))
        return false;
    qCCritical(fileFormatLog) << "FileFormatLibRaw::LoadPlane() : raw development is not available";
    return false;
}

bool FileFormatLibRaw::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

SaveOptionsRef FileFormatLibRaw::CreateSaveOptions(int, int, ISize, std::uint32_t, std::uint32_t, const QString&)
{
    return SaveOptionsRef();
}

SaveOptionsRef FileFormatLibRaw::CreateSaveOptionsWithPage(int, int, ISize, std::uint32_t, std::uint32_t,
                                                           const QString&)
{
    return SaveOptionsRef();
}

bool FileFormatLibRaw::Save(FileSaveOptionsBase*, ProgressData*)
{
    return false;
}

void FileFormatLibRaw::FillRawMetaData(ContainerNode& root, const LibRaw& raw)
{
    const libraw_data_t& d = raw.imgdata;
    const libraw_lensinfo_t& lens = d.lens;

    ContainerNode::ptr_t tmp = child(root, "TMP");
    ContainerNode::ptr_t info = child(*tmp, "LensInfo");
    put(*info, "EXIF_MaxAp", lens.EXIF_MaxAp);
    put(*info, "FocalLengthIn35mmFormat", int(lens.FocalLengthIn35mmFormat));
    put(*info, "InternalLensSerial", text(lens.InternalLensSerial));
    put(*info, "Lens", text(lens.Lens));
    put(*info, "LensMake", text(lens.LensMake));
    put(*info, "LensSerial", text(lens.LensSerial));
    put(*info, "MaxAp4MaxFocal", lens.MaxAp4MaxFocal);
    put(*info, "MaxAp4MinFocal", lens.MaxAp4MinFocal);
    put(*info, "MinFocal", lens.MinFocal);
    put(*info, "MaxFocal", lens.MaxFocal);
    ContainerNode::ptr_t dng = child(*info, "dng");
    put(*dng, "MaxAp4MaxFocal", lens.dng.MaxAp4MaxFocal);
    put(*dng, "MaxAp4MinFocal", lens.dng.MaxAp4MinFocal);
    put(*dng, "MaxFocal", lens.dng.MaxFocal);
    put(*dng, "MinFocal", lens.dng.MinFocal);
    const libraw_makernotes_lens_t& mn = lens.makernotes;
    ContainerNode::ptr_t notes = child(*info, "makernotes");
    put(*notes, "Adapter", text(mn.Adapter));
    put(*notes, "AdapterID", variant<qulonglong>(mn.AdapterID));
    put(*notes, "Attachment", text(mn.Attachment));
    put(*notes, "AttachmentID", variant<qulonglong>(mn.AttachmentID));
    put(*notes, "body", text(mn.body));
    put(*notes, "CameraFormat", int(mn.CameraFormat));
    put(*notes, "CameraMount", int(mn.CameraMount));
    put(*notes, "CamID", variant<qulonglong>(mn.CamID));
    put(*notes, "CurAp", mn.CurAp);
    put(*notes, "CurFocal", mn.CurFocal);
    put(*notes, "FocalLengthIn35mmFormat", mn.FocalLengthIn35mmFormat);
    put(*notes, "FocalType", int(mn.FocalType));
    put(*notes, "FocalUnits", int(mn.FocalUnits));
    put(*notes, "FocusRangeIndex", mn.FocusRangeIndex);
    put(*notes, "Lens", text(mn.Lens));
    put(*notes, "LensFeatures_pre", text(mn.LensFeatures_pre));
    put(*notes, "LensFeatures_suf", text(mn.LensFeatures_suf));
    put(*notes, "LensFormat", int(mn.LensFormat));
    put(*notes, "LensFStops", mn.LensFStops);
    put(*notes, "LensID", variant<qulonglong>(mn.LensID));
    put(*notes, "LensMount", int(mn.LensMount));
    put(*notes, "MaxAp", mn.MaxAp);
    put(*notes, "MaxAp4CurFocal", mn.MaxAp4CurFocal);
    put(*notes, "MaxAp4MaxFocal", mn.MaxAp4MaxFocal);
    put(*notes, "MaxAp4MinFocal", mn.MaxAp4MinFocal);
    put(*notes, "MaxFocal", mn.MaxFocal);
    put(*notes, "MinAp", mn.MinAp);
    put(*notes, "MinAp4CurFocal", mn.MinAp4CurFocal);
    put(*notes, "MinAp4MaxFocal", mn.MinAp4MaxFocal);
    put(*notes, "MinAp4MinFocal", mn.MinAp4MinFocal);
    put(*notes, "MinFocal", mn.MinFocal);
    put(*notes, "MinFocusDistance", mn.MinFocusDistance);
    put(*notes, "Teleconverter", text(mn.Teleconverter));
    put(*notes, "TeleconverterID", variant<qulonglong>(mn.TeleconverterID));
    ContainerNode::ptr_t nikon = child(*info, "nikon");
    put(*nikon, "EffectiveMaxAp", lens.nikon.EffectiveMaxAp);
    put(*nikon, "LensFStops", int(lens.nikon.LensFStops));
    put(*nikon, "LensIDNumber", int(lens.nikon.LensIDNumber));
    put(*nikon, "LensType", int(lens.nikon.LensType));
    put(*nikon, "MCUVersion", int(lens.nikon.MCUVersion));

    ContainerNode::ptr_t std = child(root, "STD");
    put(*std, "Author", text(d.other.artist));
    put(*std, "Software", text(d.idata.software));
    put(*std, "Comment", text(d.other.desc));
    put(*std, "CreationDate", variant<qlonglong>(qlonglong(d.other.timestamp)));
    put(*std, "DateTime", QVariant());
    put(*std, "Width", int(d.sizes.raw_width));
    put(*std, "Height", int(d.sizes.raw_height));
    put(*std, "Make", text(d.idata.make));
    put(*std, "Model", text(d.idata.model));

    ContainerNode::ptr_t xmp = child(root, "XMP");
    put(*xmp, "XMLPacket", d.idata.xmpdata ? QString::fromUtf8(d.idata.xmpdata, int(d.idata.xmplen)) : QString());

    const libraw_gps_info_t& gps = d.other.parsed_gps;
    ContainerNode::ptr_t g = child(root, "GPS");
    const struct {
        const char* name;
        const float* v;
    } triples[] = {{"Longitude", gps.longitude}, {"Latitude", gps.latitude}, {"gpstimestamp ", gps.gpstimestamp}};
    for (const auto& t : triples) {
        ContainerNode::ptr_t c = child(*g, t.name);
        put(*c, "Deg", t.v[0]);
        put(*c, "min", t.v[1]);
        put(*c, "sec", t.v[2]);
    }
    put(*g, "altitude", gps.altitude);
    put(*g, "altref", int(gps.altref));
    put(*g, "latref", int(gps.latref));
    put(*g, "longref", int(gps.longref));
    put(*g, "gpsstatus", int(gps.gpsstatus));
    put(*g, "gpsparsed", int(gps.gpsparsed));

    ContainerNode::ptr_t exif = child(root, "EXIF");
    put(*exif, "ExifColorSpace", int(d.color.ExifColorSpace));
    put(*exif, "UniqueCameraModel", text(d.color.UniqueCameraModel));
    put(*exif, "LocalizedCameraModel", text(d.color.LocalizedCameraModel));
    put(*exif, "iso_speed", d.other.iso_speed);
    put(*exif, "shutter", d.other.shutter);
    put(*exif, "aperture", d.other.aperture);
    put(*exif, "focal_len", d.other.focal_len);
    put(*exif, "timestamp", variant<qlonglong>(qlonglong(d.other.timestamp)));
    put(*exif, "shot_order", uint(d.other.shot_order));
    put(*exif, "desc", text(d.other.desc));
    put(*exif, "artist", text(d.other.artist));
    put(*exif, "width", int(d.sizes.raw_width));
    put(*exif, "height", int(d.sizes.raw_height));
    put(*exif, "flip", int(d.sizes.flip));
    put(*exif, "pixel_aspect", double(d.sizes.pixel_aspect));
    put(*exif, "make", text(d.idata.make));
    put(*exif, "model", text(d.idata.model));
    put(*exif, "maker_index", uint(d.idata.maker_index));
    put(*exif, "normalized_make", text(d.idata.normalized_make));
    put(*exif, "normalized_model", text(d.idata.normalized_model));
    put(*exif, "software", text(d.idata.software));
    put(*exif, "dng_version", uint(d.idata.dng_version));
    put(*exif, "colors", int(d.idata.colors));
}

FileFormatBase* createFileFormatLibRaw()
{
    return new FileFormatLibRaw;
}

void registerFileFormatLibRaw()
{
    setFormatFactory(FormatLibRaw, &createFileFormatLibRaw);
}

} // namespace Orvik::Document::FileFormat

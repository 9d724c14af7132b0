/*
 * Reads camera raw files through LibRaw and hands out their size, thumbnails, metadata and
 * developed image; saving and loading single channels are refused. The reading calls begin with
 * CheckFile, which opens the device if needed and probes the file, then read the bytes again and
 * work on a LibRaw object of their own that ends with the call. LoadPlane takes the longest path:
 * unpack, collect metadata, fill a CameraSensor, develop into the plane, merge the metadata and
 * mark the plane as sRGB. Bit 0 of m_Flags asks for the linear raw data to be kept in the
 * metadata.
 */
#include "fileformats/raw/FileFormatLibRaw.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawCompat.h"
#include "fileformats/raw/RawPipeline.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/ProgressData.h"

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
    // A unique_ptr does not call its deleter for null, so raw needs no test here.
    void operator()(LibRaw* raw) const
    {
        raw->recycle();
        delete raw;
    }
};
using RawPtr = std::unique_ptr<LibRaw, RawDeleter>;

RawPtr newRaw()
{
    // The 0 means no LibRaw option flags. The object is large, which is a reason to keep it on the
    // heap and not on the stack.
    return RawPtr(new LibRaw(0));
}

// Logs a failed LibRaw call; true when it succeeded.
bool libRawSucceeded(int code, const char* where)
{
    // Compared for equality and not for a negative sign, since LibRaw can also return positive
    // system error numbers.
    if (code == LIBRAW_SUCCESS)
        return true;
    qCCritical(fileFormatLog) << where << libraw_strerror(code);
    return false;
}

// The whole device from its start; the file check left it at 0.
QByteArray rawFileBytes(QIODevice* device)
{
    // CheckFile has to leave the device open and seekable for this; the rewind also makes a second
    // read return the whole file again.
    device->seek(0);
    return device->readAll();
}

// Opens and unpacks; null after logging when a call fails.
RawPtr openUnpacked(const QByteArray& bytes, const char* badSize, const char* openText, const char* unpackText)
{
    // The caller must keep bytes alive longer than the returned object, as LibRaw's buffer stream
    // reads the given memory and not a copy. The callers declare bytes before raw, so raw is
    // destroyed first; keep that order.
    if (bytes.isEmpty()) {
        qCCritical(fileFormatLog) << badSize;
        return nullptr;
    }
    RawPtr raw = newRaw();
    if (!libRawSucceeded(LibRawCompat::openBuffer(*raw, bytes), openText))
        return nullptr;
    if (!libRawSucceeded(raw->unpack(), unpackText))
        return nullptr;
    return raw;
}

template <class T> QVariant rawVariant(const T& v)
{
    // The call sites name T, which fixes the stored type (qulonglong for ids, qlonglong for times)
    // whatever integer type the LibRaw field has.
    return QVariant::fromValue(v);
}

// A zero-terminated character field of LibRaw, never read past its end.
template <std::size_t N> QVariant rawText(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its last byte without a terminator yields N bytes.
    return QString::fromUtf8(field, int(strnlen(field, N)));
}

void putRawValue(ContainerNode& c, const char* key, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(key);
    node->setValue(value);
    c.setData(node);
}

ContainerNode::ptr_t rawChild(ContainerNode& parent, const char* name)
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    // The child is attached while still empty and filled later through the returned pointer, which
    // relies on the parent holding this same object.
    parent.setChild(c);
    return c;
}

} // namespace

FileFormatLibRaw::FileFormatLibRaw() : CatalogFormat(FormatLibRaw) {}

FileFormatLibRaw::~FileFormatLibRaw() = default;

// On success the device stays open at position 0. Failures store a text in m_LastError, except for
// a null device, which returns false without one.
bool FileFormatLibRaw::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        // A device opened for writing only cannot be read, so it is closed and opened again for
        // reading.
        if (device->isOpen())
            device->close();
        if (!device->open(QIODevice::ReadOnly)) {
            m_LastError = textCanNotOpen();
            return false;
        }
    }
    // The readers rewind and read the file a second time, which a sequential device cannot do.
    if (device->isSequential()) {
        m_LastError = formatText("File is sequential!");
        return false;
    }
    const QByteArray bytes = rawFileBytes(device);
    if (!bytes.isEmpty()) {
        RawPtr raw = newRaw();
        // Only the opening is tried, so a file may pass here and still fail to unpack later. The
        // code is compared directly and not through libRawSucceeded, which keeps a failed probe
        // out of the log.
        if (LibRawCompat::openBuffer(*raw, bytes) == LIBRAW_SUCCESS) {
            device->seek(0);
            return true;
        }
    }
    // Reached by an empty file as well as by one LibRaw does not recognise.
    m_LastError = textBadFileFormat();
    return false;
}

bool FileFormatLibRaw::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatLibRaw::GetImageInfo()", false, [&] {
        const QByteArray bytes = rawFileBytes(device);
        RawPtr raw = openUnpacked(bytes, "GetImageInfo: Bad buffer size", "GetImageInfo: rawProcessor->open_buffer: ",
                                  "GetImageInfo: rawProcessor->unpack: ");
        // The size is taken from the processed bitmap and not from the header, so asking for the
        // image info costs a full decode.
        if (!raw || !libRawSucceeded(raw->dcraw_process(), "GetImageInfo: rawProcessor->dcraw_process: "))
            return false;
        int code = 0;
        libraw_processed_image_t* image = raw->dcraw_make_mem_image(&code);
        if (!image) {
            // A null image with code 0 would count as success in libRawSucceeded and log nothing,
            // so an unspecified error stands in for it.
            libRawSucceeded(code ? code : LIBRAW_UNSPECIFIED_ERROR, "GetImageInfo: rawProcessor->dcraw_make_mem_image: ");
            return false;
        }
        // The bitmap is a separate allocation that recycling the LibRaw object does not free. The
        // holder releases it on each return below.
        const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> hold(
            image, [](libraw_processed_image_t* p) { LibRaw::dcraw_clear_mem(p); });
        if (image->type != LIBRAW_IMAGE_BITMAP) {
            qCCritical(fileFormatLog) << "GetImageInfo: type != LIBRAW_IMAGE_BITMAP";
            return false;
        }
        // info may be null: the call then only tells whether the file can be processed.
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
    // The guarded result is dropped because the list is the answer; a file that fails to unpack
    // leaves it empty.
    runGuarded("FileFormatLibRaw::GetThumbnailSizes()", false, [&] {
        const QByteArray bytes = rawFileBytes(device);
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

// Decodes the embedded thumbnail of an opened LibRaw object, fits it into a square of side size
// with its proportions kept, then turns it as flip says. Each failure gives a null image, which
// LoadThumbnail reports as false and LoadPlane answers with a picture made from the plane.
QImage FileFormatLibRaw::DecodeThumbnail(LibRaw& raw, int size, std::uint16_t flip)
{
    if (!libRawSucceeded(raw.unpack_thumb(), "Open thumbnail: "))
        return QImage();
    int code = 0;
    // This copy is made only to learn whether LibRaw can produce the thumbnail. The pixels below
    // are read from imgdata.thumbnail, which belongs to raw.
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
    // Only format 1 (JPEG) and format 2 (8-bit bitmap) are decoded. Formats 3 to 6 are known but
    // refused below by name; anything else is logged by number.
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
        // Scaling works both ways: a thumbnail smaller than size is enlarged.
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
    } else {
        // Rows of tcolors x twidth bytes, as many as tlength holds, sampled
        // straight into the fitted image (nearest pixel).
        const int w = t.twidth, h = t.theight, c = t.tcolors;
        // Counted in 64 bits: 65535 x 65535 x 3 is about 12.9 billion and would not fit in 32. A
        // thumbnail with fewer bytes than its size needs is refused before any row is read.
        const std::uint64_t need = std::uint64_t(w) * std::uint64_t(h) * std::uint64_t(c);
        if (w <= 0 || h <= 0 || need > t.tlength || size <= 0)
            return QImage();
        const QSize fitted = QSize(w, h).scaled(size, size, Qt::KeepAspectRatio);
        // A very flat picture can round to nothing: 4000 x 10 fitted into 256 gives 256 x 0, so
        // each side is held to at least 1.
        const int dw = std::max(fitted.width(), 1), dh = std::max(fitted.height(), 1);
        image = QImage(dw, dh, c == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (image.isNull())
            return image;
        std::vector<std::size_t> columns(static_cast<std::size_t>(dw));
        // Takes the source column under the centre of target pixel x, as a byte offset. With w
        // 1000, dw 250 and c 3, x = 0 gives column 2 and offset 6, and x = 249 gives column 998.
        // The result stays below w for x below dw.
        for (int x = 0; x < dw; ++x)
            columns[std::size_t(x)] = std::size_t((2 * std::int64_t(x) + 1) * w / (2 * std::int64_t(dw))) * std::size_t(c);
        const auto* bytes = reinterpret_cast<const uchar*>(t.thumb);
        for (int y = 0; y < dh; ++y) {
            // The same centre rule picks the row; source rows follow each other without padding.
            const uchar* row = bytes + std::size_t((2 * std::int64_t(y) + 1) * h / (2 * std::int64_t(dh))) * std::size_t(c) * std::size_t(w);
            // QImage pads its rows to four bytes, so each target row is fetched by scanLine and
            // not computed from dw.
            uchar* out = image.scanLine(y);
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < c; ++k)
                    out[x * c + k] = row[columns[std::size_t(x)] + std::size_t(k)];
        }
    }
    // Turned as the plane is: a quarter turn where the orientation
    // transposes, then the mirror that is left.
    switch (orientationForFlip(flip)) {
    case 2: image = image.mirrored(true, false); break;
    case 3: image = image.transformed(QTransform().rotate(180), Qt::FastTransformation); break;
    case 4: image = image.mirrored(false, true); break;
    // The quarter turn moves (x, y) to (h - 1 - y, x) and the mirror then gives (y, x), a plain
    // transpose. Mirroring before the turn would give the other diagonal, which is case 7.
    case 5: image = image.transformed(QTransform().rotate(90), Qt::FastTransformation).mirrored(true, false); break;
    case 6: image = image.transformed(QTransform().rotate(90), Qt::FastTransformation); break;
    case 7: image = image.transformed(QTransform().rotate(-90), Qt::FastTransformation).mirrored(true, false); break;
    case 8: image = image.transformed(QTransform().rotate(-90), Qt::FastTransformation); break;
    // Any other orientation leaves the image as decoded.
    default: break;
    }
    return image;
}

bool FileFormatLibRaw::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatLibRaw::LoadThumbnail()", false, [&] {
        const auto stage = ProgressData::scopedStage(progress);
        // Matches the five stepOrThrowIfCanceled calls below; adding or removing a step means
        // changing this count too. Each of those calls is also a point where the user's cancel
        // takes effect.
        if (progress)
            progress->setStepCount(5);
        const QByteArray bytes = rawFileBytes(device);
        if (bytes.isEmpty()) {
            qCCritical(fileFormatLog) << "LoadThumbnail: Bad buffer size";
            return false;
        }
        stepOrThrowIfCanceled(progress);
        RawPtr raw = newRaw();
        if (!libRawSucceeded(LibRawCompat::openBuffer(*raw, bytes), "LoadThumbnail: rawProcessor->open_buffer: "))
            return false;
        stepOrThrowIfCanceled(progress);
        if (!libRawSucceeded(raw->unpack(), "LoadThumbnail: rawProcessor->unpack: "))
            return false;
        stepOrThrowIfCanceled(progress);
        if (!libRawSucceeded(raw->dcraw_process(), "LoadThumbnail: rawProcessor->dcraw_process: "))
            return false;
        stepOrThrowIfCanceled(progress);
        const QImage thumbnail = DecodeThumbnail(*raw, largestSide, 0);
        // Assigned even when the thumbnail is null, so after a false result from this point the
        // caller's image has been cleared.
        if (image)
            *image = thumbnail;
        stepOrThrowIfCanceled(progress);
        // A decoded thumbnail that is null is no answer to count as one.
        return !thumbnail.isNull();
    });
}

bool FileFormatLibRaw::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    // Both the pointer and the metadata it points to must exist, since the result is merged into
    // existing metadata and not created here.
    if (!CheckFile(device) || !metadata || !*metadata)
        return false;
    return runGuarded("FileFormatLibRaw::LoadMetaInfo()", false, [&] {
        const QByteArray bytes = rawFileBytes(device);
        RawPtr raw = openUnpacked(bytes, "LoadMetaInfo: Bad buffer size", "LoadMetaInfo: rawProcessor->open_buffer: ",
                                  "LoadMetaInfo: rawProcessor->unpack: ");
        if (!raw)
            return false;
        // Everything is collected in a tree of its own and merged as the last step, so a failure
        // on the way leaves the caller's metadata unchanged.
        ContainerNode root;
        FillRawMetaData(root, *raw);
        const LibRawView view = LibRawCompat::viewOf(*raw);
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        // Has to follow FillFromLibRaw, whose colour count and sensor kind set the size of the
        // matrices.
        FillCameraSensorWithExtendedData(sensor, view);
        sensor.FillToneTable();
        // A sensor with a Fuji width takes the raw dimensions of the view; others take its data
        // dimensions.
        if (sensor.fujiWidth < 1) {
            sensor.width = std::int32_t(view.dataWidth);
            sensor.height = std::int32_t(view.dataHeight);
        } else {
            sensor.width = std::int32_t(view.dataRawWidth);
            sensor.height = std::int32_t(view.dataRawHeight);
        }
        // No raw data is stored on this path, so the record carries what the flag asks for.
        // LoadPlane passes what the development reported instead.
        sensor.WriteFilterRecord(root, (m_Flags & 1) != 0);
        mergeIntoRoot(*metadata, root);
        return true;
    });
}

bool FileFormatLibRaw::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                                 QImage* preview, ProgressData* progress)
{
    // A null plane returns false at once, before the device is touched.
    if (!plane || !CheckFile(device))
        return false;
    return runGuarded("FileFormat:LoadPlane()", true, [&] {
        const auto stage = ProgressData::scopedStage(progress);
        const DataStorage::ProgressWeights weights = rawStageWeights();
        const QByteArray bytes = rawFileBytes(device);
        // Every failure leaves a message for the window's box: LibRaw's own
        // codes go to the log.
        if (bytes.isEmpty()) {
            qCCritical(fileFormatLog) << "LoadPlane: Bad buffer size";
            throwFileFormatError("Read error!");
        }
        throwIfCanceled(progress);
        RawPtr raw = newRaw();
        if (!libRawSucceeded(LibRawCompat::openBuffer(*raw, bytes), "LoadPlane: rawProcessor->open_buffer: "))
            throwFileFormatError("Bad File Format");
        throwIfCanceled(progress);
        beginRawStage(progress, weights, "unpack");
        const int unpacked = raw->unpack();
        // The stage is closed before the result is examined, so it also ends when unpacking
        // failed.
        endRawStage(progress);
        if (!libRawSucceeded(unpacked, "LoadPlane: rawProcessor->unpack: "))
            throwFileFormatError("Read error!");
        throwIfCanceled(progress);
        ContainerNode root;
        // Taken from the LibRaw object before the development starts; the tree reaches the caller
        // only if the development succeeds.
        FillRawMetaData(root, *raw);
        throwIfCanceled(progress);
        const LibRawView view = LibRawCompat::viewOf(*raw);
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        // Keeping the raw data needs both the flag and metadata to put it in.
        const bool keep = (m_Flags & 1) != 0 && metadata && *metadata;
        // Handed to developRawImage, which supplies the linear plane; the returned value says
        // whether keeping was in effect.
        const auto keepRaw = [&](const PixelPlane& linear) {
            if (!keep)
                return false;
            // A function-level static, so the type is registered with Qt once, on first use, under
            // its fully qualified name.
            static const int type = qRegisterMetaType<PixelPlane>("Orvik::DataStorage::PixelPlane");
            (void)type;
            // Metadata may be shared, so it is detached before the edit, and the section likewise
            // below; other holders then do not see the raw data appear.
            MetaData* edit = metadata->detach();
            MetaDataSection::ptr_t& section = edit->SectionForEdit("/TMP/FILTER_Raw");
            if (MetaDataSection* s = section.detach())
                s->SetValue("rawData", QVariant::fromValue(linear));
            return true;
        };
        bool rawKept = false;
        if (!developRawImage(view, sensor, *plane, progress, weights, keepRaw, rawKept))
            throwFileFormatError("Bad File Format");
        // Has to wait for the development, which fills in the sensor further and settles rawKept.
        sensor.WriteFilterRecord(root, rawKept);
        if (metadata && *metadata)
            mergeIntoRoot(*metadata, root);
        // The plane is sRGB now, whatever profile the file embeds.
        auto* manager = DataStorage::cManagerCMM_Profile::instance();
        const ProfileRef srgb = CMM::toProfileRef(manager->getProfile(QStringLiteral("*sRGB")));
        // Set before the preview is made, because the fallback there converts with the profile it
        // reads back from the plane.
        plane->setProfile(srgb);
        if (profile)
            *profile = srgb;
        if (preview) {
            *preview = DecodeThumbnail(*raw, 256, sensor.flip);
            // With no usable embedded thumbnail the preview is scaled from the developed plane. If
            // that fails too, the preview stays null and the load still succeeds.
            if (preview->isNull()) {
                const PixelPlane copy(*plane);
                QImage image;
                if (DataStorage::imageFromPlane(image, copy.profile(), copy, true))
                    *preview = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::FastTransformation);
            }
        }
        return true;
    });
}

bool FileFormatLibRaw::LoadChannel(QIODevice*, ChannelRef&)
{
    // Refused without reading the device or setting m_LastError.
    return false;
}

SaveOptionsRef FileFormatLibRaw::CreateSaveOptions(int, int, ISize, std::uint32_t, std::uint32_t, const QString&)
{
    // An empty reference: there are no save options, in line with Save, which returns false.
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

// Copies LibRaw's fields into five branches under root: TMP, STD, XMP, GPS and EXIF. It only reads
// raw, which must already be opened, and the node names are the keys by which values are found, so
// renaming one changes the metadata's layout.
void FileFormatLibRaw::FillRawMetaData(ContainerNode& root, const LibRaw& raw)
{
    const libraw_data_t& d = raw.imgdata;
    const libraw_lensinfo_t& lens = d.lens;

    ContainerNode::ptr_t tmp = rawChild(root, "TMP");
    ContainerNode::ptr_t info = rawChild(*tmp, "LensInfo");
    putRawValue(*info, "EXIF_MaxAp", lens.EXIF_MaxAp);
    putRawValue(*info, "FocalLengthIn35mmFormat", int(lens.FocalLengthIn35mmFormat));
    putRawValue(*info, "InternalLensSerial", rawText(lens.InternalLensSerial));
    putRawValue(*info, "Lens", rawText(lens.Lens));
    putRawValue(*info, "LensMake", rawText(lens.LensMake));
    putRawValue(*info, "LensSerial", rawText(lens.LensSerial));
    putRawValue(*info, "MaxAp4MaxFocal", lens.MaxAp4MaxFocal);
    putRawValue(*info, "MaxAp4MinFocal", lens.MaxAp4MinFocal);
    putRawValue(*info, "MinFocal", lens.MinFocal);
    putRawValue(*info, "MaxFocal", lens.MaxFocal);
    // Lens data from the DNG tags, the maker notes and the Nikon block goes into separate
    // children, because the same key, such as MaxFocal, occurs in several and their values may
    // differ.
    ContainerNode::ptr_t dng = rawChild(*info, "dng");
    putRawValue(*dng, "MaxAp4MaxFocal", lens.dng.MaxAp4MaxFocal);
    putRawValue(*dng, "MaxAp4MinFocal", lens.dng.MaxAp4MinFocal);
    putRawValue(*dng, "MaxFocal", lens.dng.MaxFocal);
    putRawValue(*dng, "MinFocal", lens.dng.MinFocal);
    const libraw_makernotes_lens_t& mn = lens.makernotes;
    ContainerNode::ptr_t notes = rawChild(*info, "makernotes");
    putRawValue(*notes, "Adapter", rawText(mn.Adapter));
    // Lens, mount and body ids can need all 64 bits, so they are stored unsigned and not as int.
    putRawValue(*notes, "AdapterID", rawVariant<qulonglong>(mn.AdapterID));
    putRawValue(*notes, "Attachment", rawText(mn.Attachment));
    putRawValue(*notes, "AttachmentID", rawVariant<qulonglong>(mn.AttachmentID));
    putRawValue(*notes, "body", rawText(mn.body));
    // The small integer fields are widened to int so that the variant holds a plain number
    // whatever their width in LibRaw.
    putRawValue(*notes, "CameraFormat", int(mn.CameraFormat));
    putRawValue(*notes, "CameraMount", int(mn.CameraMount));
    putRawValue(*notes, "CamID", rawVariant<qulonglong>(mn.CamID));
    putRawValue(*notes, "CurAp", mn.CurAp);
    putRawValue(*notes, "CurFocal", mn.CurFocal);
    putRawValue(*notes, "FocalLengthIn35mmFormat", mn.FocalLengthIn35mmFormat);
    putRawValue(*notes, "FocalType", int(mn.FocalType));
    putRawValue(*notes, "FocalUnits", int(mn.FocalUnits));
    putRawValue(*notes, "FocusRangeIndex", mn.FocusRangeIndex);
    putRawValue(*notes, "Lens", rawText(mn.Lens));
    putRawValue(*notes, "LensFeatures_pre", rawText(mn.LensFeatures_pre));
    putRawValue(*notes, "LensFeatures_suf", rawText(mn.LensFeatures_suf));
    putRawValue(*notes, "LensFormat", int(mn.LensFormat));
    putRawValue(*notes, "LensFStops", mn.LensFStops);
    putRawValue(*notes, "LensID", rawVariant<qulonglong>(mn.LensID));
    putRawValue(*notes, "LensMount", int(mn.LensMount));
    putRawValue(*notes, "MaxAp", mn.MaxAp);
    putRawValue(*notes, "MaxAp4CurFocal", mn.MaxAp4CurFocal);
    putRawValue(*notes, "MaxAp4MaxFocal", mn.MaxAp4MaxFocal);
    putRawValue(*notes, "MaxAp4MinFocal", mn.MaxAp4MinFocal);
    putRawValue(*notes, "MaxFocal", mn.MaxFocal);
    putRawValue(*notes, "MinAp", mn.MinAp);
    putRawValue(*notes, "MinAp4CurFocal", mn.MinAp4CurFocal);
    putRawValue(*notes, "MinAp4MaxFocal", mn.MinAp4MaxFocal);
    putRawValue(*notes, "MinAp4MinFocal", mn.MinAp4MinFocal);
    putRawValue(*notes, "MinFocal", mn.MinFocal);
    putRawValue(*notes, "MinFocusDistance", mn.MinFocusDistance);
    putRawValue(*notes, "Teleconverter", rawText(mn.Teleconverter));
    putRawValue(*notes, "TeleconverterID", rawVariant<qulonglong>(mn.TeleconverterID));
    ContainerNode::ptr_t nikon = rawChild(*info, "nikon");
    putRawValue(*nikon, "EffectiveMaxAp", lens.nikon.EffectiveMaxAp);
    putRawValue(*nikon, "LensFStops", int(lens.nikon.LensFStops));
    putRawValue(*nikon, "LensIDNumber", int(lens.nikon.LensIDNumber));
    putRawValue(*nikon, "LensType", int(lens.nikon.LensType));
    putRawValue(*nikon, "MCUVersion", int(lens.nikon.MCUVersion));

    ContainerNode::ptr_t std = rawChild(root, "STD");
    putRawValue(*std, "Author", rawText(d.other.artist));
    putRawValue(*std, "Software", rawText(d.idata.software));
    putRawValue(*std, "Comment", rawText(d.other.desc));
    putRawValue(*std, "CreationDate", rawVariant<qlonglong>(qlonglong(d.other.timestamp)));
    // The key is present but holds an invalid variant; the time itself is under CreationDate, in
    // seconds as LibRaw gives it.
    putRawValue(*std, "DateTime", QVariant());
    // These are the dimensions of the whole sensor with its margins, so they can exceed those of
    // the developed image.
    putRawValue(*std, "Width", int(d.sizes.raw_width));
    putRawValue(*std, "Height", int(d.sizes.raw_height));
    putRawValue(*std, "Make", rawText(d.idata.make));
    putRawValue(*std, "Model", rawText(d.idata.model));

    ContainerNode::ptr_t xmp = rawChild(root, "XMP");
    // The packet is taken by its stated length and needs no terminator. A file without one still
    // gets the key, with an empty text.
    putRawValue(*xmp, "XMLPacket", d.idata.xmpdata ? QString::fromUtf8(d.idata.xmpdata, int(d.idata.xmplen)) : QString());

    const libraw_gps_info_t& gps = d.other.parsed_gps;
    ContainerNode::ptr_t g = rawChild(root, "GPS");
    // The table borrows pointers to arrays of three floats inside raw and lives only for the loop
    // below.
    const struct {
        const char* name;
        const float* v;
    } triples[] = {{"Longitude", gps.longitude}, {"Latitude", gps.latitude}, {"gpstimestamp ", gps.gpstimestamp}};
    for (const auto& t : triples) {
        ContainerNode::ptr_t c = rawChild(*g, t.name);
        // The time stamp shares these key names with the angles, so 14:30:05 is stored as Deg 14,
        // min 30, sec 5.
        putRawValue(*c, "Deg", t.v[0]);
        putRawValue(*c, "min", t.v[1]);
        putRawValue(*c, "sec", t.v[2]);
    }
    putRawValue(*g, "altitude", gps.altitude);
    // The reference fields are single characters in LibRaw and are stored as their codes: a
    // latitude reference of 'N' becomes 78.
    putRawValue(*g, "altref", int(gps.altref));
    putRawValue(*g, "latref", int(gps.latref));
    putRawValue(*g, "longref", int(gps.longref));
    putRawValue(*g, "gpsstatus", int(gps.gpsstatus));
    putRawValue(*g, "gpsparsed", int(gps.gpsparsed));

    // Some values repeat those under STD, such as the size, make and model, so a change to one
    // branch usually belongs in the other as well.
    ContainerNode::ptr_t exif = rawChild(root, "EXIF");
    putRawValue(*exif, "ExifColorSpace", int(d.color.ExifColorSpace));
    putRawValue(*exif, "UniqueCameraModel", rawText(d.color.UniqueCameraModel));
    putRawValue(*exif, "LocalizedCameraModel", rawText(d.color.LocalizedCameraModel));
    putRawValue(*exif, "iso_speed", d.other.iso_speed);
    putRawValue(*exif, "shutter", d.other.shutter);
    putRawValue(*exif, "aperture", d.other.aperture);
    putRawValue(*exif, "focal_len", d.other.focal_len);
    putRawValue(*exif, "timestamp", rawVariant<qlonglong>(qlonglong(d.other.timestamp)));
    putRawValue(*exif, "shot_order", uint(d.other.shot_order));
    putRawValue(*exif, "desc", rawText(d.other.desc));
    putRawValue(*exif, "artist", rawText(d.other.artist));
    putRawValue(*exif, "width", int(d.sizes.raw_width));
    putRawValue(*exif, "height", int(d.sizes.raw_height));
    // LibRaw's own flip code, stored unconverted; DecodeThumbnail passes such a code through
    // orientationForFlip before using it.
    putRawValue(*exif, "flip", int(d.sizes.flip));
    putRawValue(*exif, "pixel_aspect", double(d.sizes.pixel_aspect));
    putRawValue(*exif, "make", rawText(d.idata.make));
    putRawValue(*exif, "model", rawText(d.idata.model));
    putRawValue(*exif, "maker_index", uint(d.idata.maker_index));
    putRawValue(*exif, "normalized_make", rawText(d.idata.normalized_make));
    putRawValue(*exif, "normalized_model", rawText(d.idata.normalized_model));
    putRawValue(*exif, "software", rawText(d.idata.software));
    putRawValue(*exif, "dng_version", uint(d.idata.dng_version));
    putRawValue(*exif, "colors", int(d.idata.colors));
}

FileFormatBase* createFileFormatLibRaw()
{
    // The object comes from new and passes to the caller, who has to delete it.
    return new FileFormatLibRaw;
}

void registerFileFormatLibRaw()
{
    // Hands over only the function's address; no format object is created at this point.
    setFormatFactory(FormatLibRaw, &createFileFormatLibRaw);
}

} // namespace Orvik::Document::FileFormat

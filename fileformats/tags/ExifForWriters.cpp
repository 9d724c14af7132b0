/*
 * Prepares EXIF and GPS values for writers in two forms. For directory writers, exifForTagWriter
 * turns the document's sections into containers, joining split values through splitExifValue, and
 * putRequiredExifEntries then adds the mandatory entries, so it has to run on the finished
 * containers. For writers that work from sections, withRequiredExifValues fills the gaps in the
 * metadata itself. Both ways share the default version constants, but only the container way takes
 * over a newer version from the file read.
 */
#include "fileformats/tags/ExifForWriters.h"

#include <algorithm>
#include <utility>

namespace Orvik::Document::FileFormat {

namespace {

const char kExifVersion[] = "0230";
const char kFlashpixVersion[] = "0100";
const char kGpsVersion[] = "2.3.0.0";

void putExifEntry(ContainerNode& container, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    container.setData(node);
}

// Presence is judged by the name of the node looked up, not by its value, so an entry with an
// empty value still counts as held.
bool holdsExifEntry(const ContainerNode& container, const char* name)
{
    return !container.getData(QByteArray(name))->name().isEmpty();
}

} // namespace

QVariant splitExifValue(const MetaData& meta, std::uint16_t tag)
{
    if (tag == 34855) {
        const MetaDataSection::ptr_t& iso = meta.GetSection("/EXIF/PhotographicSensitivity");
        if (!iso || !iso->HasValue("ISO Speed"))
            return QVariant();
        // The speed has to come first and the latitude second, as the parts become the values of
        // one entry in this order. Without a speed there is no result, even if a latitude is
        // known.
        QVariantList parts{iso->GetValue("ISO Speed")};
        if (iso->HasValue("ISO Latitude"))
            parts.append(iso->GetValue("ISO Latitude"));
        return parts;
    }
    if (tag == 37385) {
        const MetaDataSection::ptr_t& flash = meta.GetSection("/EXIF/Flash");
        if (!flash || !flash->HasValue("Fired: "))
            return QVariant();
        auto yes = [&](const char* key) { return flash->GetValue(key).toString() == QLatin1String("True"); };
        static const char* const modes[] = {"Unknown", "On", "Off", "Auto"};
        // A mode text that matches none of the four stays 0, the same as "Unknown".
        int mode = 0;
        for (int i = 0; i < 4; ++i)
            if (flash->GetValue("Mode: ").toString() == QLatin1String(modes[i]))
                mode = i;
        // Bit 0 is the firing, bits 1 and 2 the return value in place, bits 3 and 4 the mode, bit
        // 5 the function flag and bit 6 red-eye. Fired with return 6, mode "Auto" and red-eye
        // gives 1 + 6 + 24 + 64 = 95.
        return (yes("Fired: ") ? 0x01 : 0) | (flash->GetValue("Return: ").toInt() & 0x06) | mode << 3 |
               (yes("Function: ") ? 0x20 : 0) | (yes("RedEyeMode: ") ? 0x40 : 0);
    }
    return QVariant();
}

ContainerNode::ptr_t exifForTagWriter(const MetaData& metadata, ContainerNode::ptr_t* gps)
{
    const ContainerNode::ptr_t exif = makeContainerNode(QByteArrayLiteral("EXIF"));
    ContainerNode::ptr_t gpsBelowExif;
    if (const MetaDataSection::ptr_t& section = metadata.GetSection("/EXIF")) {
        ContainerNode copy;
        fromSection(copy, *section);
        for (const DataNode::ptr_t& node : copy.dataNodes())
            exif->setData(node);
        // The GPS child is held back from the result. A caller that passes no gps pointer
        // therefore gets no GPS values at all.
        for (const ContainerNode::ptr_t& child : copy.children()) {
            if (child->name() == "GPS")
                gpsBelowExif = child;
            else
                exif->setChild(child);
        }
    }
    for (const auto& [tag, name] : {std::pair<std::uint16_t, const char*>{37385, "Flash"},
                                    std::pair<std::uint16_t, const char*>{34855, "ISOSpeedRatings"}}) {
        // A whole entry already in the section wins; the parts are joined only when there is none.
        const QVariant whole = holdsExifEntry(*exif, name) ? QVariant() : splitExifValue(metadata, tag);
        if (!whole.isValid())
            continue;
        DataNode::ptr_t node = makeDataNode(QByteArray(name));
        // A single value is wrapped in a list so that one loop serves both: ISO may append two
        // values, flash appends one.
        for (const QVariant& v : whole.type() == QVariant::List ? whole.toList() : QVariantList{whole})
            node->append(v);
        exif->setData(node);
    }
    if (gps) {
        *gps = gpsBelowExif;
        // A top-level "/GPS" section replaces the child found below "/EXIF"; the two are not
        // merged.
        if (const MetaDataSection::ptr_t& section = metadata.GetSection("/GPS")) {
            *gps = makeContainerNode(QByteArrayLiteral("GPS"));
            fromSection(**gps, *section);
        }
    }
    return exif;
}

QByteArray exifVersionToWrite(const ContainerNode& exif)
{
    const DataNode::ptr_t node = exif.getData(QByteArrayLiteral("ExifVersion"));
    // Only the first four bytes count, and they must all be digits. For four digits the byte order
    // is the numeric order, so "0232" is kept, while "0221", "abcd" and a missing entry give
    // "0230".
    const QByteArray read = node ? node->valueAt(0).toByteArray().left(4) : QByteArray();
    const bool digits = read.size() == 4 &&
                        std::all_of(read.begin(), read.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits && read > QByteArray("0230") ? read : QByteArray("0230");
}

void putRequiredExifEntries(ContainerNode* ifd0, ContainerNode* exif, ContainerNode* gps, ExifPixels pixels)
{
    const bool jpeg = pixels != ExifPixels::Other;
    if (ifd0 && jpeg)
        putExifEntry(*ifd0, "YCbCrPositioning", 1u);
    if (exif) {
        // Put down in every case; the new value is worked out from the old entry before that is
        // set.
        putExifEntry(*exif, "ExifVersion", exifVersionToWrite(*exif));
        if (!holdsExifEntry(*exif, "FlashpixVersion"))
            putExifEntry(*exif, "FlashpixVersion", QByteArray(kFlashpixVersion));
        // The length is passed because the codes contain zero bytes, at which a plain C string
        // would end: the grey value would shrink to one byte.
        if (pixels == ExifPixels::JpegYCbCr)
            putExifEntry(*exif, "ComponentsConfiguration", QByteArray("\1\2\3\0", 4));
        else if (pixels == ExifPixels::JpegGrey)
            putExifEntry(*exif, "ComponentsConfiguration", QByteArray("\1\0\0\0", 4));
        else if (pixels == ExifPixels::JpegInks && holdsExifEntry(*exif, "ComponentsConfiguration")) {
            // The file read's Y Cb Cr codes would misdescribe the inks.
            ContainerNode kept(exif->name());
            // The container is rebuilt without the one entry and assigned back only after both
            // loops, so it does not change while it is walked.
            for (const DataNode::ptr_t& node : exif->dataNodes())
                if (node->name() != "ComponentsConfiguration")
                    kept.addData(node);
            for (const ContainerNode::ptr_t& child : exif->children())
                kept.addChild(child);
            *exif = kept;
        }
    }
    if (gps && !holdsExifEntry(*gps, "GPSVersionID"))
        putExifEntry(*gps, "GPSVersionID", QString::fromLatin1(kGpsVersion));
}

MetaData::ptr_t withRequiredExifValues(const MetaData::ptr_t& metadata, unsigned colorSpace)
{
    // May be the caller's own object, so the edits below go through detach() first.
    MetaData::ptr_t out = metadata ? metadata : MetaData::ptr_t(new MetaData);
    // A section that does not exist counts as one without the value.
    const auto holds = [&](const char* path, const char* name) {
        const MetaDataSection::ptr_t& section = out->GetSection(path);
        return section && section->HasValue(name);
    };
    const std::pair<const char*, QVariant> wanted[] = {{"ExifVersion", QByteArray(kExifVersion)},
                                                       {"FlashpixVersion", QByteArray(kFlashpixVersion)},
                                                       {"ColorSpace", colorSpace}};
    for (const auto& [name, value] : wanted)
        if (!holds("/EXIF", name))
            out.detach()->SectionForEdit("/EXIF").detach()->SetValue(name, value);
    // The GPS values may sit below "/EXIF", as the WebP reader keeps them,
    // or at the top, as the tag reader does.
    const char* gpsAt = nullptr;
    // The first place with entries wins, "/GPS" before "/EXIF/GPS"; an empty section does not
    // count as GPS data.
    for (const char* path : {"/GPS", "/EXIF/GPS"})
        if (const MetaDataSection::ptr_t& gps = out->GetSection(path);
            !gpsAt && gps && !gps->Entries().empty())
            gpsAt = path;
    // A version in either place is enough to leave both sections alone.
    if (gpsAt && !holds("/GPS", "GPSVersionID") && !holds("/EXIF/GPS", "GPSVersionID"))
        out.detach()->SectionForEdit(gpsAt).detach()->SetValue("GPSVersionID",
                                                               QString::fromLatin1(kGpsVersion));
    return out;
}

} // namespace Orvik::Document::FileFormat

/*
 * Carries the steps that file formats share around their own readers and writers. For saving, it
 * works out which features of a plane or document the format would lose, fills the request, and
 * converts the plane according to the feature bits held in that request. For loading, it wraps the
 * plane a format reads into a new document with one raster layer. The remaining functions choose
 * and serialise colour profiles, read the stored resolution and enforce process-wide image size
 * limits, which are held in two atomics.
 */
#include "fileformats/BaseBehaviours.h"

#include "app/ProductInfo.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"
#include "storage/PlaneImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

// The feature a lost bit answers, for the format's lack of it.
void markSource(FileFormatBase& format, std::uint32_t feature, std::uint32_t lostBit, std::uint32_t& source,
                std::uint32_t& lost)
{
    // The feature is recorded as present even if the format supports it; only the lost bit depends
    // on the format.
    source |= feature;
    if (!(format.GetFeatures() & feature))
        lost |= lostBit;
}

// Whether a metadata holder has standard metadata (EXIF, IPTC, XMP, or an
// author or copyright) and whether it has sections of the program's own.
void classifyMetadata(const MetaData& metadata, bool& standard, bool& privateSections)
{
    const MetaDataSection::ptr_t& root = metadata.Root();
    standard = privateSections = false;
    if (!root || (root->Entries().empty() && root->Subsections().empty()))
        return;
    // Known names are struck off this list, and whatever remains counts as private. EXIF with GPS
    // leaves nothing, while EXIF with an unknown section leaves that one.
    QList<QByteArray> names;
    for (const MetaDataSection::ptr_t& sub : root->Subsections())
        names << sub->Name();
    for (const char* name : {"EXIF", "IPTC", "XMP"})
        if (names.removeAll(name) > 0)
            standard = true;
    // These two are neither standard nor private, so they leave the list without setting a flag.
    names.removeAll("GPS");
    names.removeAll("TEXT");
    // The removal has to come first in the condition: with the test of standard in front, a file
    // with EXIF would leave STD in the list and report it as private.
    if (names.removeAll("STD") > 0 && !standard) {
        if (const MetaDataSection::ptr_t& std = metadata.GetSection("/STD"))
            standard = std->HasValue("Author") || std->HasValue("Copyright");
    }
    names.removeOne("TMP");
    privateSections = !names.isEmpty();
}

const DocumentData* activeDocument(const DocumentList& documents)
{
    // Can be null, so callers test the result before using it.
    return documents.current();
}

// Whether a profile is of the colour space of a plane of colorModel; a
// palette holds RGB colours.
bool profileFits(const DataStorage::ProfileRef& profile, int colorModel)
{
    // Model 5 is compared as 2, so an RGB profile fits a palette plane.
    return colorModelOfSignature(profile->colorSpaceSignature()) == (colorModel == 5 ? 2 : colorModel);
}

void warnUnfitProfile(const char* format)
{
    qCWarning(fileFormatLog()).noquote()
        << QStringLiteral("%1: the plane's profile does not fit its colours; the working profile stands in")
               .arg(QLatin1String(format));
}

QString cannotConvertText()
{
    return formatText("The image cannot be converted to the colour model of this format");
}

} // namespace

void LayersCountVisitor::LeaveGroup(LayerGroup* group)
{
    // Groups are counted on the way out, by the same rule as a direct visit.
    VisitGroup(group);
}

void LayersCountVisitor::VisitGroup(LayerGroup* group)
{
    // A group with id 0 adds nothing to the counts.
    if (group && group->GetId() != 0) {
        ++layers;
        ++nonRasterLayers;
    }
}

void LayersCountVisitor::VisitLayer(Layer* layer)
{
    ++layers;
    const int kind = layer->GetKind();
    if (kind != Layer::KindRaster) {
        ++nonRasterLayers;
        if (kind == Layer::KindSmartObject)
            ++smartObjects;
    } else if (!layer->GetEffects().empty()) {
        // Effects count as an additional layer, so a single raster layer with effects gives 2 and
        // is enough to report layers as lost in a format without them.
        ++layers;
    }
}

void FileFormatBase::GetLostDataForPlane(const PixelPlane& plane, const DataStorage::ProfileRef& profile,
                                         const MetaData::ptr_t& metadata, std::uint32_t& source, std::uint32_t& lost)
{
    // Both masks are cleared here, so anything a caller wants to add must be added after this
    // call.
    source = lost = 0;
    const ChannelSet set = plane.getChannels(ChannelSet(DataStorage::kTrackedMask));
    const int model = colorModelOfSet(set);
    const int type = plane.getColorType();
    // The format answers with the model it would use instead; a different answer means a
    // conversion. This bit and the sample type bit have no counterpart in source.
    if (GetSupportedColorModel(model) != model)
        lost |= LostColorModel;
    if (GetSupportedSampleType(type) != type)
        lost |= LostSampleType;
    // A plane whose colour model changes is converted anyway: its profile does not count.
    if (profile && !(lost & LostColorModel))
        markSource(*this, FeatureProfile, LostProfile, source, lost);
    if (DataStorage::hasTranslucentAlpha(plane))
        markSource(*this, FeatureAlpha, LostAlpha, source, lost);
    if (metadata) {
        bool standard = false;
        bool privateSections = false;
        classifyMetadata(*metadata, standard, privateSections);
        if (privateSections)
            markSource(*this, FeaturePrivateData, LostPrivateData, source, lost);
        if (standard)
            markSource(*this, FeatureExif, LostExif, source, lost);
    }
}

void FileFormatBase::GetLostDataForDocument(const DocumentList& documents, const PixelPlane& plane,
                                            std::uint32_t& source, std::uint32_t& lost)
{
    const DocumentData* document = activeDocument(documents);
    // Has to run before the marks below, because it resets both masks.
    GetLostDataForPlane(plane, document ? document->GetProfile() : DataStorage::ProfileRef(),
                        document ? document->GetMetaData() : MetaData::ptr_t(), source, lost);
    if (documents.snapshots.current >= 0)
        markSource(*this, FeatureDocuments, LostDocuments, source, lost);
    // Everything further down needs the document itself; the plane and snapshot results already
    // stand.
    if (!document)
        return;
    if (!document->Paths().empty())
        markSource(*this, FeaturePaths, LostPaths, source, lost);
    if (!document->Selections().empty())
        markSource(*this, FeatureSelections, LostSelections, source, lost);
    // Formats with this flag skip the layer walk, so none of the three layer features is reported
    // for them.
    if (m_Flags & kFlagDontCountLayers)
        return;
    LayersCountVisitor count;
    if (Layer* root = document->Root().data())
        root->Accept(count);
    // One plain raster layer is not a loss, as the flattened plane holds the same content.
    if (count.layers > 1)
        markSource(*this, FeatureLayers, LostLayers, source, lost);
    if (count.nonRasterLayers > 0)
        markSource(*this, FeatureNonRasterLayers, LostNonRasterLayers, source, lost);
    if (count.smartObjects > 0)
        markSource(*this, FeatureSmartObjects, LostSmartObjects, source, lost);
}

void FileFormatBase::PrepareSaveFromPlane(FileSaveOptionsBase* request, const PixelPlane& plane,
                                          const DataStorage::ProfileRef& profile, const MetaData::ptr_t& metadata)
{
    request->m_Plane = plane;
    // ConvertForSave takes the profile from the plane, so it must be attached here, replacing
    // whatever the plane carried.
    request->m_Plane.setProfile(profile);
    request->m_MetaData = metadata;
}

void FileFormatBase::PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                             const PixelPlane& plane)
{
    const DocumentData* document = activeDocument(documents);
    // Without an active document the request gets a null profile and null metadata.
    PrepareSaveFromPlane(request, plane, document ? document->GetProfile() : DataStorage::ProfileRef(),
                         document ? document->GetMetaData() : MetaData::ptr_t());
}

// Works on the plane in the request, in place. The lost, source and used bits must be set
// beforehand, as they alone decide what is converted. On failure m_LastError is set and the plane
// is left as it was.
bool FileFormatBase::ConvertForSave(FileSaveOptionsBase* request)
{
    using namespace DataStorage;
    const std::uint32_t lost = std::uint32_t(request->m_LostFeatures);
    const std::uint32_t source = std::uint32_t(request->m_SourceFeatures);
    const std::uint32_t used = std::uint32_t(request->m_UsedFeatures);
    PixelPlane& plane = request->m_Plane;
    // The plane has a profile that this save will not use. Its pixels then need converting even if
    // the format loses nothing.
    const bool profileDropped = (source & FeatureProfile) && !(used & FeatureProfile);
    if ((lost & (LostProfile | LostColorModel | LostSampleType)) || profileDropped) {
        const ChannelSet set = plane.getChannels(ChannelSet(kTrackedMask));
        ChannelSet target = GetSupportedPixelFormat(set);
        // Alpha follows the plane here, whatever the format supports: the flattening at the end
        // still needs it.
        target = plane.hasChannel(kChAlpha) ? ChannelSet(target | kAlphaBit) : ChannelSet(target & ~kAlphaBit);
        PixelPlane converted(target, GetSupportedSampleType(plane.getColorType()), plane.size());
        const ProfileRef profile = plane.profile();
        const ChannelSet colour(kColorGroupMask);
        // A profile of another colour space stands for the working one, as the writers label the pixels.
        const TransformRef xform = getColorXForm(plane.getPixelFormat(colour),
                                                 conversionSource(profile, colorModelOfSet(set)),
                                                 converted.getPixelFormat(colour), nullptr);
        // With the profile kept, the colour values must stay as they are, because the profile
        // describes them; the channels are then copied without a transform.
        const bool profileKept = profile && (source & used & FeatureProfile);
        if (!xform || profileKept) {
            // Copying channels cannot turn one colour model into another.
            if (colorModelOfSet(set) != colorModelOfSet(target)) {
                m_LastError = cannotConvertText();
                return false;
            }
            copyChannels(converted, plane, target, plane.rect(), {0, 0});
            // Only this branch passes the profile on. Transformed pixels no longer match it.
            converted.setProfile(profile);
        } else {
            copyData(converted, plane, *xform, plane.rect(), {0, 0});
            // The transform is built for the colour channels alone, so alpha is copied separately.
            if (target & kAlphaBit)
                copyChannels(converted, plane, ChannelSet::of(kChAlpha), plane.rect(), {0, 0});
        }
        plane = converted;
    }
    // Flattening reads alpha, so it must precede the removal.
    if (lost & LostAlpha) {
        flattenTransparency(plane);
        plane.removeChannel(kChAlpha);
    }
    return true;
}

// Returns false without adding a document if LoadPlane fails. Otherwise the plane becomes the only
// layer of a new document, which is appended to the snapshots.
bool FileFormatBase::LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    MetaData::ptr_t metadata(new MetaData);
    PixelPlane plane;
    ProfileRef profile;
    QImage thumbnail;
    if (!LoadPlane(device, &plane, &profile, &metadata, &thumbnail, progress))
        return false;
    return runGuarded("FileFormatBase::LoadData()", true, [&] {
        plane.setProfile(profile);
        DocumentData::ptr_t document(new DocumentData);
        DocumentData* doc = document.data();
        doc->SetChannels(plane.getChannels(ChannelSet(kAllChannelsMask)));
        doc->SetElementType(plane.getColorType());
        doc->SetSize(plane.width(), plane.height());
        doc->SetProfile(profile);
        doc->SetMetaData(metadata);

        RasterLayer::ptr_t raster(new RasterLayer);
        RasterLayer* layer = raster.data();
        // Uniformly full alpha names the layer as a background; anything else gives "Layer 1".
        const bool opaque = isUniformMax(plane.getChannel(kChAlpha));
        layer->SetName(opaque ? QCoreApplication::translate("Document", "Background")
                              : QCoreApplication::translate("Document", "Layer %1").arg(1));
        layer->SetPixels(PlanePtr(new PixelPlane(plane)));
        ChannelRef mask(new DataChannel(plane.size(), kTypeUInt8));
        // Asked of the same device once LoadPlane is done with it. On a false result the prepared
        // mask is never attached.
        const bool hasMask = LoadChannel(device, mask);
        if (hasMask)
            layer->SetMask(mask);
        // The 0x4000 bit joins the document's channels only when a mask was loaded.
        layer->SetBlendChannels(ChannelSet(doc->GetChannels() | (hasMask ? 0x4000u : 0u)));
        layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // A second smart pointer made from the raw one, which requires the reference count to live
        // in the object itself. The same holds for the document pointer below.
        Layer::ptr_t added(layer);
        // The id returned here ties the thumbnails to the layer, so the layer must be added before
        // they are set.
        const std::uint32_t id = doc->AddLayer(added, 0, 0, 1);
        if (hasMask) {
            QImage maskImage;
            // A mask that cannot be turned into an image only costs its thumbnail, not the load.
            if (channelToImage(maskImage, *mask, Qt::white, 256))
                doc->SetThumbnail(1, id, maskImage, QString());
        }
        if (!thumbnail.isNull()) {
            // Stored under id 0 and again under the layer's id, as the single layer looks like the
            // whole image.
            doc->SetThumbnail(0, 0, thumbnail, QString());
            doc->SetThumbnail(0, id, thumbnail, QString());
        }
        // Comes last, so a failure in an earlier step leaves the list unchanged.
        documents->snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
        return true;
    });
}

void packUniformTiles(const PixelPlane& plane)
{
    for (int id = 1; id <= 30; ++id) {
        if (const DataStorage::DataChannel* channel = plane.getChannel(id))
            for (int t = 0; t < channel->tileCount(); ++t)
                channel->isTileUniform(t);
    }
}

// Gives 0 for any other colour space, which matches none of the models 1 to 5 in profileFits.
int colorModelOfSignature(std::uint32_t signature)
{
    switch (signature) {
    case DataStorage::kSigGrayData:
        return 1;
    case DataStorage::kSigRgbData:
        return 2;
    case DataStorage::kSigCmykData:
        return 3;
    case DataStorage::kSigLabData:
        return 4;
    default:
        return 0;
    }
}

// Replaces a missing or unfit profile with the default of the model, and a recognised one with the
// manager's shared instance. Returns true only if there was no profile before; the other
// replacements return false.
bool adoptBuiltInProfile(DataStorage::ProfileRef* profile, int colorModel)
{
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    if (!profile || !manager)
        return false;
    const auto builtIn = [&](const QString& name) { return CMM::toProfileRef(manager->getProfile(name)); };
    if (!*profile || colorModelOfSignature((*profile)->colorSpaceSignature()) != colorModel) {
        // Has to be read before the assignment below overwrites the pointer.
        const bool hadNone = !*profile;
        *profile = builtIn(DataStorage::cManagerCMM_Profile::defaultProfileName(colorModel));
        return hadNone;
    }
    const auto* icc = dynamic_cast<const CMM::cProfile*>(profile->get());
    const QString description = icc ? icc->getDescription() : QString();
    // A profile of another class, or one without a description, cannot be recognised and stays.
    if (description.isEmpty())
        return false;
    QString name;
    switch (colorModel) {
    case 1:
        if (description == QLatin1String("Gray Gamma 2.2"))
            name = QStringLiteral("*Gray_2.2");
        else if (description == QLatin1String("Gray Gamma 1.8"))
            name = QStringLiteral("*Gray_1.8");
        else if (description == QLatin1String("Gray D50 virtual profile")) {
            name = QStringLiteral("-Gray D50 virtual profile");
            // The first such profile is registered under this name and kept by the caller; later
            // ones find it and are swapped for that shared instance.
            if (!manager->hasProfile(name)) {
                manager->registerProfile(name, CMM::cProfile::ptr_t(const_cast<CMM::cProfile*>(icc)));
                return false;
            }
        }
        break;
    case 2:
        // A prefix match, so "sRGB IEC61966-2.1" is recognised too; the other descriptions must
        // match exactly.
        if (description.startsWith(QLatin1String("sRGB")))
            name = DataStorage::cManagerCMM_Profile::defaultProfileName(2);
        break;
    case 3:
        if (description == QLatin1String("CMYK virtual profile"))
            name = DataStorage::cManagerCMM_Profile::defaultProfileName(3);
        break;
    case 4:
        if (description == QLatin1String("Lab D50 identity"))
            name = QStringLiteral("*Lab");
        else if (description == QLatin1String("Lab D65 identity"))
            name = QStringLiteral("*LabD65");
        break;
    default:
        break;
    }
    // The caller's profile is replaced only if the lookup succeeds.
    if (!name.isEmpty())
        if (DataStorage::ProfileRef shared = builtIn(name))
            *profile = shared;
    return false;
}

// Returns the plane's own profile only if it is kept and fits the colour model, otherwise the
// working profile of that model. The result is empty when there is no manager.
DataStorage::ProfileRef profileToSave(const DataStorage::ProfileRef& planeProfile, bool kept, int colorModel,
                                      const char* format)
{
    if (kept && planeProfile) {
        if (profileFits(planeProfile, colorModel))
            return planeProfile;
        // Readers drop or misapply it (an RGB profile in a grey file), and
        // the pixels were never converted to it.
        warnUnfitProfile(format);
    }
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    if (!manager)
        return {};
    return CMM::toProfileRef(manager->getProfile(manager->workingProfileName(colorModel)));
}

// The returned pointer is borrowed, so the caller must hold the profile for as long as it is used.
// Null tells the caller to take the working profile. A null format suppresses the warning.
const DataStorage::ColorProfileHandle* conversionSource(const DataStorage::ProfileRef& profile, int colorModel,
                                                        const char* format)
{
    if (!profile)
        return nullptr;
    if (profileFits(profile, colorModel))
        return profile.get();
    if (format)
        warnUnfitProfile(format);
    return nullptr;
}

QByteArray profileBytes(const DataStorage::ProfileRef& profile)
{
    const auto* p = dynamic_cast<const CMM::cProfile*>(profile.data());
    // An empty array stands both for a profile of another class and for a failed write.
    if (!p)
        return QByteArray();
    // Writing stamps the profile's ID into it: a copy keeps the shared one untouched.
    CMM::cProfile copy(*p);
    QBuffer buffer;
    return copy.saveToDevice(&buffer) ? buffer.data() : QByteArray();
}

// The outputs are written only on success, so a caller's defaults survive a false return.
bool storedResolution(const MetaData::ptr_t& meta, double& x, double& y, int& unit)
{
    if (!meta)
        return false;
    const MetaDataSection::ptr_t& std = meta->GetSection("/STD");
    if (!std || !std->HasValue("XResolution") || !std->HasValue("YResolution") || !std->HasValue("ResolutionUnit"))
        return false;
    const int u = std->GetValue("ResolutionUnit").toInt();
    // Only units 2 and 3 are accepted. Text that is not a number converts to 0 and is rejected
    // here as well.
    if (u != 2 && u != 3)
        return false;
    x = std->GetValue("XResolution").toDouble();
    y = std->GetValue("YResolution").toDouble();
    unit = u;
    return true;
}

const char* softwareName()
{
    // Being static, the array keeps the returned pointer valid after the call. The name is built
    // once, on the first call.
    static const QByteArray name = "ORVIK " + ProductInfo::productName().toUtf8();
    return name.constData();
}

namespace {
// Each limit is atomic on its own, but the pair is not: a reader running alongside
// setImageSizeLimits can see one new value and one old.
std::atomic<std::uint64_t> g_MaxSide{ImageSizeLimits{}.maxSide};
std::atomic<std::uint64_t> g_MaxPixels{ImageSizeLimits{}.maxPixels};
} // namespace

ImageSizeLimits imageSizeLimits()
{
    return {g_MaxSide.load(), g_MaxPixels.load()};
}

void setImageSizeLimits(const ImageSizeLimits& limits)
{
    g_MaxSide = limits.maxSide;
    g_MaxPixels = limits.maxPixels;
}

// Limits are inclusive: with maxSide 100 and maxPixels 5000, 100 x 50 passes and 100 x 51 throws.
// A zero side passes, so callers needing a non-empty image must test that themselves.
void checkImageSize(std::uint64_t width, std::uint64_t height)
{
    const ImageSizeLimits l = imageSizeLimits();
    // Sides are at most 2^32, so the product cannot wrap.
    if (width > l.maxSide || height > l.maxSide || width * height > l.maxPixels)
        throwFileFormatError("Image is too large!");
}

} // namespace Orvik::Document::FileFormat

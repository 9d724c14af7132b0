/*
 * Turns a save request for one image format into a set of choices, loaded from the settings and
 * kept as plain fields and feature bits. A constructor fills the base with the source's features,
 * reads its own sub-group, sets what the format fixes, and builds the settings page last, so that
 * the page finds the choices already loaded. The destructors of the classes with stored choices
 * write the current values back to the same sub-group. Between the two, updateLostFeatures
 * compares source bits with used bits to tell what the save drops.
 */
#include "fileformats/options/FileSaveOptions.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "fileformats/FileFormatHooks.h"

#include <QThread>

#include <optional>

namespace Orvik::Document::FileFormat {

namespace {

// The settings of one sub-group; without the application object nothing is
// read or stored and every key answers its default.
class OptionsStore {
public:
    explicit OptionsStore(const QString& path)
    {
        // The group is opened once and held for the life of this object. With no application
        // m_Group stays empty, and value() and set() both test it, so options can be built and
        // destroyed without one.
        if (OrvikApplication* app = OrvikApplication::instance())
            m_Group.emplace(app->settingsGroup(path));
    }
    QVariant value(const char* key, const QVariant& fallback) const
    {
        return m_Group ? m_Group->value(QLatin1String(key), fallback) : fallback;
    }
    bool flag(const char* key, bool fallback) const { return value(key, fallback).toBool(); }
    // Read as an unsigned number: above 100, or negative, gives 100.
    int quality(const char* key, int fallback) const
    {
        // Read as 64 bits so that a large stored number reaches the range check whole: 4294967295
        // gives 100, as do -1 and 101. Text that is not a number converts to 0 and passes as 0.
        const qlonglong v = value(key, fallback).toLongLong();
        return v < 0 || v > 100 ? 100 : int(v);
    }
    void set(const char* key, const QVariant& v)
    {
        if (m_Group)
            m_Group->setValue(QLatin1String(key), v);
    }

private:
    std::optional<SettingsGroupRW> m_Group;
};

// A key that was never stored counts as used, so features start out kept until the user turns one
// off.
void readUsed(FileSaveOptionsBase& o, const OptionsStore& s, const char* key, std::uint32_t feature)
{
    o.setUsed(feature, s.flag(key, true));
}

// Stores the used bit alone, not keeps(): a source without the feature leaves the user's choice as
// it was.
void storeUsed(const FileSaveOptionsBase& o, OptionsStore& s, const char* key, std::uint32_t feature)
{
    s.set(key, (std::uint32_t(o.m_UsedFeatures) & feature) != 0);
}

// Pairs a source feature with the bit that reports its loss. updateLostFeatures recomputes just
// the bits listed here; a lost bit without a row keeps the value given to the constructor.
constexpr std::pair<std::uint32_t, std::uint32_t> kFeatureLost[] = {
    {FeatureAlpha, LostAlpha},         {FeatureProfile, LostProfile},       {FeatureExif, LostExif},
    {FeatureLayers, LostLayers},       {FeatureNonRasterLayers, LostNonRasterLayers},
    {FeatureSmartObjects, LostSmartObjects}, {FeaturePaths, LostPaths}, {FeatureSelections, LostSelections},
    {FeaturePrivateData, LostPrivateData},
};

} // namespace

int bitsPerSample(int type)
{
    // For example -1 gives 8 << 0 = 8, -2 gives 16 and -3 gives 32, while a positive 4 gives 32.
    // Zero falls to the product and gives 0.
    if (type < 0)
        return 8 << (-type - 1);
    return 8 * type;
}

// An empty settings group becomes "FileOptions". m_UsedFeatures starts at 0, so a feature that the
// derived constructor neither reads nor sets counts as not kept.
FileSaveOptionsBase::FileSaveOptionsBase(FileFormatBase* format, std::uint32_t sourceFeatures, std::uint32_t lost,
                                         const QString& settingsGroup)
    : m_SourceFeatures(std::int32_t(sourceFeatures)), m_LostFeatures(std::int32_t(lost)),
      m_SettingsGroup(settingsGroup.isEmpty() ? QStringLiteral("FileOptions") : settingsGroup), m_pFormat(format)
{
}

// Derived destructors have already stored their choices when this runs, so the page goes last.
// m_pPage reads null if the page was deleted elsewhere, and then nothing is done.
FileSaveOptionsBase::~FileSaveOptionsBase()
{
    // A page placed in the dialog's window belongs to that window. The last
    // holder may be the saving thread: a widget is deleted on its own thread.
    if (QObject* page = m_pPage.data(); page && !page->parent()) {
        if (page->thread() == QThread::currentThread())
            delete page;
        else
            page->deleteLater();
    }
}

std::int32_t FileSaveOptionsBase::updateLostFeatures()
{
    std::uint32_t lost = std::uint32_t(m_LostFeatures);
    for (const auto& [feature, bit] : kFeatureLost) {
        // Lost means present in the source and not used. With alpha in the source and FeatureAlpha
        // unused, LostAlpha is set; if the source has no alpha or the file keeps it, the bit is
        // cleared, even if it was set before.
        const bool gone = (std::uint32_t(m_SourceFeatures) & feature) && !(std::uint32_t(m_UsedFeatures) & feature);
        lost = gone ? (lost | bit) : (lost & ~bit);
    }
    m_LostFeatures = std::int32_t(lost);
    return m_LostFeatures;
}

void FileSaveOptionsBase::setUsed(std::uint32_t feature, bool used)
{
    // The bit work is done unsigned and cast back, since the field is signed. The feature argument
    // may combine several bits, which are then set or cleared together.
    const std::uint32_t u = std::uint32_t(m_UsedFeatures);
    m_UsedFeatures = std::int32_t(used ? (u | feature) : (u & ~feature));
}

// Called at the end of derived constructors, not from the base one, because the hook gets this
// object and the derived fields must exist by then. Without a hook m_pPage stays null and the
// options work without a page.
void FileSaveOptionsBase::buildPage(bool makePage, SavePageKind kind)
{
    if (!makePage)
        return;
    if (const auto create = fileFormatHooks().createSavePage)
        m_pPage = create(this, kind);
}

// "FileOptions" with "/PNG" gives "FileOptions/PNG". Destructors build the path again, so changing
// m_SettingsGroup in between would store the choices in another place than they were read from.
QString FileSaveOptionsBase::settingsPath(const char* subGroup) const
{
    return m_SettingsGroup + QLatin1String(subGroup);
}

FileSaveOptionsOrvik::FileSaveOptionsOrvik(FileFormatBase* format, int, int, std::uint32_t sourceFeatures,
                                           std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
    const OptionsStore s(settingsPath("/Orvik"));
    readUsed(*this, s, "UsedProfile", FeatureProfile);
    readUsed(*this, s, "UsedExif", FeatureExif);
    // These are set on without a settings key, and the destructor stores none of them.
    for (std::uint32_t f : {FeatureAlpha, FeatureLayers, FeaturePaths, FeatureSelections, FeaturePrivateData})
        setUsed(f, true);
    buildPage(makePage, SavePageKind::Orvik);
}

FileSaveOptionsOrvik::~FileSaveOptionsOrvik()
{
    OptionsStore s(settingsPath("/Orvik"));
    storeUsed(*this, s, "UsedProfile", FeatureProfile);
    storeUsed(*this, s, "UsedExif", FeatureExif);
}

FileSaveOptionsBMP::FileSaveOptionsBMP(FileFormatBase* format, int colorModel, int, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup), m_ColorModel(colorModel)
{
    const OptionsStore s(settingsPath("/BMP"));
    readUsed(*this, s, "UsedAlpha", FeatureAlpha);
    m_Compress = s.flag("Compress", false);
    m_Flipped = s.flag("Flipped", false);
    // Needs the used bit read above: alpha counts only if the source has it and the user keeps it.
    // The depth below is worked out once here, and a later setUsed does not change it.
    const bool alpha = keeps(FeatureAlpha);
    // Model 1 gives 8 bits, or 32 with alpha, and is the one case that leaves the stored Compress
    // choice in force. Models 2 to 5 give 24 or 32, and other models give 0.
    if (colorModel == 1) {
        m_CompressAllowed = true;
        m_BitsPerPixel = alpha ? 32 : 8;
    } else if (colorModel >= 2 && colorModel <= 5) {
        m_Compress = false;
        m_CompressAllowed = false;
        m_BitsPerPixel = alpha ? 32 : 24;
    } else {
        m_Compress = false;
        m_CompressAllowed = false;
        m_BitsPerPixel = 0;
    }
    buildPage(makePage, SavePageKind::BMP);
}

FileSaveOptionsBMP::~FileSaveOptionsBMP()
{
    OptionsStore s(settingsPath("/BMP"));
    storeUsed(*this, s, "UsedAlpha", FeatureAlpha);
    s.set("Compress", m_Compress);
    s.set("Flipped", m_Flipped);
}

FileSaveOptionsJpeg::FileSaveOptionsJpeg(FileFormatBase* format, int colorModel, int, std::uint32_t sourceFeatures,
                                         std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
    const OptionsStore s(settingsPath("/Jpeg"));
    readUsed(*this, s, "UsedProfile", FeatureProfile);
    readUsed(*this, s, "UsedExif", FeatureExif);
    m_Quality = s.quality("Quality", 90);
    // Alpha is never kept here, so a source that has it gets LostAlpha from updateLostFeatures.
    setUsed(FeatureAlpha, false);
    // Model 1 maps to 1, model 3 to 4, and every other model to 2.
    m_ColorSpace = colorModel == 1 ? 1 : colorModel == 3 ? 4 : 2;
    buildPage(makePage, SavePageKind::Jpeg);
}

FileSaveOptionsJpeg::~FileSaveOptionsJpeg()
{
    OptionsStore s(settingsPath("/Jpeg"));
    storeUsed(*this, s, "UsedProfile", FeatureProfile);
    storeUsed(*this, s, "UsedExif", FeatureExif);
    s.set("Quality", unsigned(m_Quality));
}

FileSaveOptionsPNG::FileSaveOptionsPNG(FileFormatBase* format, int, int sampleType, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
    const OptionsStore s(settingsPath("/PNG"));
    readUsed(*this, s, "UsedAlpha", FeatureAlpha);
    readUsed(*this, s, "UsedProfile", FeatureProfile);
    m_Interlaced = s.flag("Interlaced", false);
    m_Resolution = s.flag("Resolution", true);
    // Held to 0 through 9: a stored 12 becomes 9 and -3 becomes 0.
    m_Compression = qBound(0, s.value("Compression", 6).toInt(), 9);
    // Only the unsigned 16-bit type is written with 16 bits; other sample types, wider ones
    // included, get 8.
    m_BitDepth = sampleType == DataStorage::kTypeUInt16 ? 16 : 8;
    buildPage(makePage, SavePageKind::PNG);
}

FileSaveOptionsPNG::~FileSaveOptionsPNG()
{
    OptionsStore s(settingsPath("/PNG"));
    storeUsed(*this, s, "UsedAlpha", FeatureAlpha);
    storeUsed(*this, s, "UsedProfile", FeatureProfile);
    s.set("Interlaced", m_Interlaced);
    s.set("Resolution", m_Resolution);
    s.set("Compression", m_Compression);
}

// The depth follows from the sample type and the version is taken as passed; neither is a stored
// setting, so the destructor writes only the five used bits.
FileSaveOptionsPSD::FileSaveOptionsPSD(FileFormatBase* format, int, int sampleType, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup, int version, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup), m_BitsPerSample(bitsPerSample(sampleType)),
      m_Version(version)
{
    const OptionsStore s(settingsPath("/PSD"));
    readUsed(*this, s, "UsedAlpha", FeatureAlpha);
    readUsed(*this, s, "UsedProfile", FeatureProfile);
    readUsed(*this, s, "UsedExif", FeatureExif);
    readUsed(*this, s, "UsedLayers", FeatureLayers);
    readUsed(*this, s, "UsedDocPaths", FeaturePaths);
    buildPage(makePage, SavePageKind::PSD);
}

FileSaveOptionsPSD::~FileSaveOptionsPSD()
{
    OptionsStore s(settingsPath("/PSD"));
    storeUsed(*this, s, "UsedAlpha", FeatureAlpha);
    storeUsed(*this, s, "UsedProfile", FeatureProfile);
    storeUsed(*this, s, "UsedExif", FeatureExif);
    storeUsed(*this, s, "UsedLayers", FeatureLayers);
    storeUsed(*this, s, "UsedDocPaths", FeaturePaths);
}

// Has no settings, page or used features, so updateLostFeatures reports every listed feature of
// the source as lost.
FileSaveOptionsHDR::FileSaveOptionsHDR(FileFormatBase* format, int, int, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
}

FileSaveOptionsSVG::FileSaveOptionsSVG(FileFormatBase* format, int, int, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
    // Layers are the one feature kept. Nothing is read from the settings, so the destructor has
    // nothing to store.
    setUsed(FeatureLayers, true);
}

FileSaveOptionsSVG::~FileSaveOptionsSVG() = default;

FileSaveOptionsPDF::FileSaveOptionsPDF(FileFormatBase* format, int, int sampleType, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup),
      m_BitsPerSample(std::uint16_t(bitsPerSample(sampleType)))
{
    // Layers are kept whatever the settings say; other listed features found in the source count
    // as lost unless a caller or the page turns them on.
    setUsed(FeatureLayers, true);
    buildPage(makePage, SavePageKind::PDF);
}

FileSaveOptionsPDF::~FileSaveOptionsPDF() = default;

FileSaveOptionsWebp::FileSaveOptionsWebp(FileFormatBase* format, int, int, std::uint32_t sourceFeatures,
                                         std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup)
{
    const OptionsStore s(settingsPath("/Webp"));
    readUsed(*this, s, "UsedProfile", FeatureProfile);
    readUsed(*this, s, "UsedExif", FeatureExif);
    // The key is spelled the same here and in the destructor. Changing one of them alone would
    // make the stored choice unreadable, and changing both would drop choices already saved.
    m_Lossless = s.flag("Lostless", false);
    m_Quality = s.quality("Quality", 75);
    // Alpha is on without a key, so it is kept whenever the source has it.
    setUsed(FeatureAlpha, true);
    buildPage(makePage, SavePageKind::Webp);
}

FileSaveOptionsWebp::~FileSaveOptionsWebp()
{
    OptionsStore s(settingsPath("/Webp"));
    storeUsed(*this, s, "UsedProfile", FeatureProfile);
    storeUsed(*this, s, "UsedExif", FeatureExif);
    s.set("Lostless", m_Lossless);
    s.set("Quality", unsigned(m_Quality));
}

// The colour model is only recorded; unlike for BMP, it does not restrict Compress here.
FileSaveOptionsTGA::FileSaveOptionsTGA(FileFormatBase* format, int colorModel, int, std::uint32_t sourceFeatures,
                                       std::uint32_t lost, const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup), m_ColorModel(colorModel)
{
    const OptionsStore s(settingsPath("/TGA"));
    readUsed(*this, s, "UsedAlpha", FeatureAlpha);
    m_Compress = s.flag("Compress", false);
    m_Flipped = s.flag("Flipped", false);
    m_Packed = s.flag("Packed", false);
    buildPage(makePage, SavePageKind::TGA);
}

// Writes the fields as they stand at destruction, so edits made through the page or by a caller
// become the defaults of the next request in the same settings group.
FileSaveOptionsTGA::~FileSaveOptionsTGA()
{
    OptionsStore s(settingsPath("/TGA"));
    storeUsed(*this, s, "UsedAlpha", FeatureAlpha);
    s.set("Compress", m_Compress);
    s.set("Flipped", m_Flipped);
    s.set("Packed", m_Packed);
}

} // namespace Orvik::Document::FileFormat

/*
 * Works out the fields of a TIFF save request from the image's size, colour model and sample type,
 * then overlays the choices stored under "/Tiff". The constructor reads the settings and the
 * destructor writes the choices back, so they outlive the request. The division into one strip,
 * strips or tiles follows from three things, a small image, strips that fit and JPEG, and has to
 * be worked out again whenever the compression changes.
 */
#include "fileformats/options/FileSaveOptionsTiff.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"

#include <algorithm>
#include <optional>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::uint32_t kStripBytes = 33554432;
constexpr std::uint32_t kMaxStripRows = 320;
constexpr std::uint32_t kJpegSide = 65535;

std::optional<SettingsGroupRW> tiffSettings(const QString& path)
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(path);
    return std::nullopt;
}

QVariant stored(const std::optional<SettingsGroupRW>& group, const char* key, const QVariant& fallback)
{
    return group ? group->value(QLatin1String(key), fallback) : fallback;
}

// Negative types are read as powers of two: -1 gives 1 byte, -2 gives 2 and -3 gives 4, with the
// shift held at 16. Other types are taken as the byte count itself, so 0 comes back as 0 and the
// strip budget raises it to 1.
std::uint32_t bytesPerSample(int sampleType)
{
    if (sampleType < 0)
        return 1u << std::min(-sampleType - 1, 16);
    return std::uint32_t(sampleType);
}

} // namespace

std::uint32_t tiffStripBudget(int colorModel, int sampleType, std::uint32_t width)
{
    std::uint32_t channels = 4;
    switch (colorModel) {
    case 1:
        channels = 2;
        break;
    case 3:
        channels = 5;
        break;
    case 5:
        channels = 1;
        break;
    default:
        break;
    }
    const std::uint32_t b = std::max<std::uint32_t>(bytesPerSample(sampleType), 1);
    if (width == 0)
        return kStripBytes;
    // Dividing step by step never forms the product, which could pass 32 bits. With 4 channels of
    // 1 byte and a width of 1000 this gives 8388 rows; 0 means that even a single row is over the
    // budget.
    return kStripBytes / channels / b / width;
}

FileSaveOptionsTiff::FileSaveOptionsTiff(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t sourceFeatures, std::uint32_t lost,
                                         const QString& settingsGroup, bool makePage)
    : FileSaveOptionsBase(format, sourceFeatures, lost, settingsGroup), m_ColorModel(colorModel), m_Width(width),
      m_Height(height), m_EightBit(sampleType == -1)
{
    // Multiplied in 64 bits, since the product of two 32-bit sides can overflow; 2500 by 2000 is
    // exactly 5000000 and no longer small.
    m_SmallImage = std::uint64_t(width) * height < 5000000;
    m_MinRowsPerStrip = 1;
    m_MaxRowsPerStrip = std::min(tiffStripBudget(colorModel, sampleType, width), kMaxStripRows);
    m_StripsFit = m_MaxRowsPerStrip != 0;

    const auto s = tiffSettings(settingsPath("/Tiff"));
    setUsed(FeatureAlpha, stored(s, "UsedAlpha", true).toBool());
    setUsed(FeatureProfile, stored(s, "UsedProfile", true).toBool());
    setUsed(FeatureExif, stored(s, "UsedExif", true).toBool());
    const std::uint16_t planar = std::uint16_t(stored(s, "Planar", 1).toInt());
    m_Planar = planar == 0 || planar > 2 ? 1 : planar;
    const qulonglong quality = stored(s, "Quality", 100u).toULongLong();
    m_Quality = quality > 100 ? 100 : std::uint32_t(quality);
    const std::uint16_t compression = std::uint16_t(stored(s, "Compression", 1).toInt());
    // Unknown codes fall back to 1, and 32946 is folded into 8, so only the five codes listed
    // first can come out.
    switch (compression) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 32773:
        m_Compression = compression;
        break;
    case 32946:
        m_Compression = 8;
        break;
    default:
        m_Compression = 1;
        break;
    }
    const std::uint16_t order = std::uint16_t(stored(s, "Format", 18761).toInt());
    m_ByteOrder = order == 0x4D4D ? 0x4D4D : 0x4949;

    m_TileWidth = 64;
    m_TileHeight = 64;
    m_RowsPerStrip = 20;
    m_CompressionMask = m_EightBit && !keeps(FeatureAlpha) ? 0x1F : 0x0F;
    // A stored JPEG choice the source cannot take is none, page or not.
    if (m_Compression == 7 && !(m_CompressionMask & 0x10))
        m_Compression = 1;
    // Comes after the JPEG fallback above, because the division depends on the final compression.
    updateDivision();
    m_BitsPerSample = std::uint16_t(8 * bytesPerSample(sampleType));
    buildPage(makePage, SavePageKind::Tiff);
}

FileSaveOptionsTiff::~FileSaveOptionsTiff()
{
    auto s = tiffSettings(settingsPath("/Tiff"));
    if (!s)
        return;
    const auto used = std::uint32_t(m_UsedFeatures);
    s->setValue(QStringLiteral("UsedAlpha"), (used & FeatureAlpha) != 0);
    s->setValue(QStringLiteral("UsedProfile"), (used & FeatureProfile) != 0);
    s->setValue(QStringLiteral("UsedExif"), (used & FeatureExif) != 0);
    s->setValue(QStringLiteral("UsedLayers"), (used & FeatureLayers) != 0);
    s->setValue(QStringLiteral("Planar"), int(m_Planar));
    s->setValue(QStringLiteral("Quality"), m_Quality);
    s->setValue(QStringLiteral("Compression"), int(m_Compression));
    s->setValue(QStringLiteral("Division"), m_Division);
    s->setValue(QStringLiteral("Format"), int(m_ByteOrder));
    s->setValue(QStringLiteral("TileWidth"), m_TileWidth);
    s->setValue(QStringLiteral("TileHeight"), m_TileHeight);
    s->setValue(QStringLiteral("RowsPerStrip"), m_RowsPerStrip);
}

void FileSaveOptionsTiff::updateDivision()
{
    // JPEG can only raise the value: a small image 70000 wide goes from 0 to 2, and one 70000 high
    // from 0 to 1.
    m_Division = m_SmallImage ? 0 : m_StripsFit ? 1 : 2;
    if (m_Compression == 7) {
        if (m_Width > kJpegSide)
            m_Division = 2;
        else if (m_Division == 0 && m_Height > kJpegSide)
            m_Division = 1;
    }
}

void FileSaveOptionsTiff::selectJpeg()
{
    m_Compression = 7;
    m_Planar = 1;
    m_MinRowsPerStrip = 16;
    // Rounds to the nearest multiple of 16, halves upward: 20 becomes 16 and 24 becomes 32, while
    // 7 becomes 0 and is lifted to 16. The row limit wins over both, so a limit of 10 gives 10.
    const std::uint32_t c = (m_RowsPerStrip + 8) & ~0xFu;
    m_RowsPerStrip = m_MaxRowsPerStrip < c ? m_MaxRowsPerStrip : c < m_MinRowsPerStrip ? m_MinRowsPerStrip : c;
    updateDivision();
}

void FileSaveOptionsTiff::selectCompression(std::uint16_t code)
{
    m_Compression = code;
    updateDivision();
}

void FileSaveOptionsTiff::setAlphaKept(bool kept)
{
    // Wider samples never get JPEG, whatever became of the box.
    m_CompressionMask = !kept && m_EightBit ? 0x1F : 0x0F;
}

} // namespace Orvik::Document::FileFormat

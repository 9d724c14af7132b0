// What a save would lose, the conversion before saving, flattening onto
// white, the base document loader and the adoption of built-in profiles.

#include "TestFormats.h"

#include "color/ColorTypes.h"
#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/effects/BaseEmboss.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;
using FileFormatsTest::SignatureFormat;

// 0x1C sets bits 2, 3 and 4, the ids under which these tests address red, green and blue. The type
// is -1 for 8-bit, -2 for 16-bit, -3 for float and -4 for double samples.
PixelPlane rgbPlane(int type, Orvik::ISize size = {8, 8})
{
    return PixelPlane(0x1C, type, size);
}

// Every section named gets one entry, so none of them is empty; an empty list gives a metadata
// object to which nothing was added.
MetaData::ptr_t metadataWith(std::initializer_list<const char*> sections)
{
    MetaData::ptr_t holder(new MetaData);
    for (const char* path : sections)
        holder.data()->SectionForEdit(path).detach()->SetValue("x", 1);
    return holder;
}

// The profile carries a colour space and a description but no curves or matrix. It suits code that
// only inspects a profile, and it cannot supply a conversion.
Orvik::DataStorage::ProfileRef describedProfile(std::uint32_t space, const QString& description)
{
    auto* profile = new Orvik::CMM::cProfile;
    profile->colorSpace = space;
    profile->setTag(Orvik::CMM::makeSignature("desc"), description);
    return Orvik::DataStorage::ProfileRef(profile);
}

// The two masks number their bits differently: transparency is 0x4 among the features of the
// source but 0x2 among the losses, and an author is 0x10 and 0x8. A change of depth or colour
// model has a loss bit only, so the source mask stays 0 in those rows.
TEST(BaseBehaviours, LostBitsOfAPlane)
{
    MetaData::ptr_t author = metadataWith({});
    author.data()->SectionForEdit("/STD").detach()->SetValue("Author", QStringLiteral("me"));
    PixelPlane translucent(0x201C, -1, {8, 8});
    struct Case {
        const char* name;
        int format;
        PixelPlane plane;
        MetaData::ptr_t metadata;
        std::uint32_t source, lost;
    };
    // The plane masks are sums of channel bits: 0x201C is RGB plus alpha at bit 13, and 0x1E0 is
    // bits 5 to 8 for CMYK. GPS and TMP sections count as nothing at all, while EXIF shares the
    // bit of the author and is no loss in a JPEG.
    const Case cases[] = {
        {"GPS and TMP", FormatPNG, rgbPlane(-1), metadataWith({"/GPS", "/TMP/FileHints"}), 0, 0},
        {"private section", FormatPNG, rgbPlane(-1), metadataWith({"/ORVIK"}), 0x800, 0x10},
        {"author", FormatPNG, rgbPlane(-1), author, 0x10, 0x8},
        {"EXIF kept", FormatJpeg, rgbPlane(-1), metadataWith({"/EXIF", "/TEXT"}), 0x10, 0},
        {"transparency", FormatJpeg, translucent, {}, 0x4, 0x2},
        {"16-bit to 8-bit", FormatJpeg, rgbPlane(-2), {}, 0, 0x1000},
        {"CMYK to PNG", FormatPNG, PixelPlane(0x1E0, -1, {8, 8}), {}, 0, 0x800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignatureFormat format(c.format, "X");
        // 99 is no expected mask, so both outputs must be written even when the answer is 0.
        std::uint32_t source = 99;
        std::uint32_t lost = 99;
        format.GetLostDataForPlane(c.plane, {}, c.metadata, source, lost);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(lost, c.lost);
    }
}

TEST(BaseBehaviours, AProfileCountsUnlessTheModelChanges)
{
    SignatureFormat bmp(FormatBMP, "X");
    const auto profile = describedProfile(Orvik::DataStorage::kSigRgbData, QStringLiteral("mine"));
    std::uint32_t source = 0;
    std::uint32_t lost = 0;
    bmp.GetLostDataForPlane(rgbPlane(-1), profile, {}, source, lost);
    EXPECT_EQ(source, 0x8u);
    EXPECT_EQ(lost, 0x4u);
    // With CMYK samples the colour model itself is lost, and the profile is then left out of both
    // masks. The variables still hold 0x8 and 0x4 from the first call, so this also shows that the
    // masks are overwritten and not added to.
    bmp.GetLostDataForPlane(PixelPlane(0x1E0, -1, {8, 8}), profile, {}, source, lost);
    EXPECT_EQ(source, 0u);
    EXPECT_EQ(lost, 0x800u);
}

TEST(BaseBehaviours, LayerCounting)
{
    DocumentData::ptr_t document(new DocumentData);
    DocumentData* doc = document.data();
    Layer::ptr_t group(new LayerGroup);
    // The id returned here is passed as the parent of the styled layer, which puts that layer
    // inside the group; a parent of 0 means the top level.
    const std::uint32_t groupId = doc->AddLayer(group, 0, 0, 1);
    Layer::ptr_t styled(new RasterLayer);
    styled.data()->AddEffect(LayerEffect::ptr_t(new Bevel), -1);
    doc->AddLayer(styled, groupId, 0, 1);
    Layer::ptr_t smart(new SmartObjectLayer);
    doc->AddLayer(smart, 0, 0, 1);

    LayersCountVisitor count;
    doc->Root().data()->Accept(count);
    EXPECT_EQ(count.layers, 4u); // the group, the styled layer twice, the smart object; not the root
    EXPECT_EQ(count.nonRasterLayers, 2u);
    EXPECT_EQ(count.smartObjects, 1u);

    DocumentList list;
    // The list gets its own holder, made from the raw pointer while document still holds the same
    // object. That works only because the reference count lives in the object.
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
    SignatureFormat png(FormatPNG, "X");
    std::uint32_t source = 0;
    std::uint32_t lost = 0;
    png.GetLostDataForDocument(list, rgbPlane(-1), source, lost);
    // 0x1C0 is three bits together, 0x40, 0x80 and 0x100.
    EXPECT_EQ(source, 0x1C0u);
    EXPECT_EQ(lost, 0x1C0u);
    // The flag and the current snapshot both change before the second call. The three layer bits
    // then give way to the single bit 0x20 in both masks.
    png.m_Flags = kFlagDontCountLayers;
    list.snapshots.current = 0;
    png.GetLostDataForDocument(list, rgbPlane(-1), source, lost);
    EXPECT_EQ(source, 0x20u);
    EXPECT_EQ(lost, 0x20u);
}

// T must be the element type of the plane, since the fill is given only the address of the value.
// Going through the writable channel with a 1x1 rectangle lets a test change one sample without
// knowing the tile layout.
template <class T> void setSample(PixelPlane& plane, int id, int x, int y, T value)
{
    const Orvik::IRect one{x, y, x + 1, y + 1};
    plane.getWritableChannel(id)->fillRect(one, &value);
}

// A rectangle of one sample is uniform by nature, so isUniform serves as a reader here: it stores
// the common value in its second argument, and its answer can be ignored.
template <class T> T sampleAt(const PixelPlane& plane, int id, int x, int y)
{
    T value{};
    plane.getChannel(id)->isUniform(Orvik::IRect{x, y, x + 1, y + 1}, &value);
    return value;
}

TEST(BaseBehaviours, FlattenOntoWhite)
{
    using Orvik::DataStorage::kChAlpha;
    {
        // 130 columns make three tiles in a row, the last holding only columns 128 and 129. Once
        // the sample at (0, 0) is set, the first tile has mixed alpha and the other two stay
        // opaque throughout.
        PixelPlane plane(0x201C, -1, {130, 2});
        const std::uint8_t opaque = 255;
        plane.getWritableChannel(kChAlpha)->fillRect(plane.rect(), &opaque);
        setSample<std::uint8_t>(plane, 2, 0, 0, 200);
        setSample<std::uint8_t>(plane, kChAlpha, 0, 0, 128);
        setSample<std::uint8_t>(plane, 2, 1, 0, 200);
        setSample<std::uint8_t>(plane, 2, 129, 0, 10); // in a tile whose alpha is opaque
        // The record of an opaque tile is remembered by address. If it is the same after
        // flattening, the tile was skipped and not merely rewritten with equal values.
        const auto* untouched = plane.getChannel(3)->tileRecord(2);
        flattenTransparency(plane);
        // 200 * 128 / 255 is 100 in whole numbers, and adding 255 - 128 = 127 gives 227. Channel 3
        // was never set and holds 0, so only the 127 of white remains there.
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 0, 0), 227);
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, 3, 0, 0), 127);
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 1, 0), 200);
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 129, 0), 10);
        EXPECT_EQ(plane.getChannel(3)->tileRecord(2), untouched);
    }
    {
        PixelPlane plane(0x201C, -2, {4, 4});
        setSample<std::uint16_t>(plane, 2, 0, 0, 40000);
        setSample<std::uint16_t>(plane, kChAlpha, 0, 0, 30000);
        flattenTransparency(plane);
        // The product 1200000000 still fits 32 unsigned bits. The quotient is 18310, and with
        // 35535 of white the sample becomes 53845.
        EXPECT_EQ(sampleAt<std::uint16_t>(plane, 2, 0, 0), 40000u * 30000u / 65535u + 65535u - 30000u);
    }
    {
        PixelPlane plane(0x201C, -3, {4, 4});
        setSample<float>(plane, 2, 0, 0, 0.5f);
        setSample<float>(plane, kChAlpha, 0, 0, 0.25f);
        flattenTransparency(plane);
        // Floats follow the rule without truncation: 0.75 of white plus 0.125 of colour is 0.875.
        EXPECT_FLOAT_EQ(sampleAt<float>(plane, 2, 0, 0), 1.0f - 0.25f + 0.25f * 0.5f);
    }
}

// The column is the colour and the row is the alpha, so one 256x256 plane holds all 65536 pairs.
// Row 0 must turn white throughout, and row 255 must return each colour unchanged, as x * 255 /
// 255 + 0.
TEST(BaseBehaviours, FlattenEightBitMatchesTheRuleForEveryPair)
{
    PixelPlane plane(0x2002, -1, {256, 256});
    std::vector<std::uint8_t> ramp(256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            setSample<std::uint8_t>(plane, 1, x, y, std::uint8_t(x));
            setSample<std::uint8_t>(plane, Orvik::DataStorage::kChAlpha, x, y, std::uint8_t(y));
        }
    flattenTransparency(plane);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(sampleAt<std::uint8_t>(plane, 1, x, y), x * y / 255 + 255 - y) << x << " " << y;
}

// 16-bit samples against floor(c * a / 65535) + 65535 - a, among them the
// pairs whose product is a whole multiple of 65535 (255 * 257, 3 * 21845).
TEST(BaseBehaviours, FlattenSixteenBitMatchesTheRuleAtExactMultiples)
{
    // Many pairs multiply to exactly 65535: 3 * 21845, 5 * 13107, 15 * 4369 and 255 * 257. A
    // division replaced by shifts easily comes out one too low at such a multiple. For colour 255
    // under alpha 257 the quotient has to be 1, and the result 1 + 65278 = 65279.
    const std::uint16_t values[] = {0,    1,     2,     3,     5,     15,    255,   256,
                                    257,  4369,  13107, 21845, 32767, 32768, 65534, 65535};
    const int n = int(std::size(values));
    PixelPlane plane(0x2002, -2, {n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            setSample<std::uint16_t>(plane, 1, x, y, values[x]);
            setSample<std::uint16_t>(plane, Orvik::DataStorage::kChAlpha, x, y, values[y]);
        }
    flattenTransparency(plane);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Two uint16_t operands would be multiplied as signed int, and 65535 * 65535 does not
            // fit there; the wide type keeps the expected value exact.
            const std::uint64_t c = values[x], a = values[y];
            EXPECT_EQ(sampleAt<std::uint16_t>(plane, 1, x, y), c * a / 65535 + 65535 - a) << c << " " << a;
        }
}

// Float samples past the first rows of a tile, and every channel up to 17.
TEST(BaseBehaviours, FlattenFloatsAcrossTheTileAndEveryChannelBesideAlpha)
{
    using Orvik::DataStorage::kChAlpha;
    // The spots are the first sample, one eight rows down, one inside and the last sample of the
    // 64x64 tile, so a loop that stops early or steps wrongly misses at least one.
    const int spots[][2] = {{0, 0}, {0, 8}, {37, 21}, {63, 63}};
    for (int type : {-3, -4}) {
        PixelPlane plane(0x201C, type, {64, 64});
        for (const auto& s : spots) {
            if (type == -3) {
                setSample<float>(plane, 2, s[0], s[1], 0.5f);
                setSample<float>(plane, kChAlpha, s[0], s[1], 0.25f);
            } else {
                setSample<double>(plane, 2, s[0], s[1], 0.5);
                setSample<double>(plane, kChAlpha, s[0], s[1], 0.25);
            }
        }
        flattenTransparency(plane);
        for (const auto& s : spots) {
            // 0.875 is exact in binary in both types, so the float result can be widened and
            // compared as a double.
            const double got = type == -3 ? sampleAt<float>(plane, 2, s[0], s[1]) : sampleAt<double>(plane, 2, s[0], s[1]);
            EXPECT_DOUBLE_EQ(got, 0.875) << type << " " << s[0] << "," << s[1];
        }
    }
    // Masks and extras go under the rule too.
    PixelPlane plane(0x3E01C, -1, {4, 4});
    setSample<std::uint8_t>(plane, kChAlpha, 0, 0, 128);
    // Ids 14 to 17 are the bits of 0x3E01C above alpha at 13. They get the same pair as in the
    // first flattening test, 200 under 128, and so the same 227.
    for (int id : {2, 14, 15, 16, 17})
        setSample<std::uint8_t>(plane, id, 0, 0, 200);
    flattenTransparency(plane);
    for (int id : {2, 14, 15, 16, 17})
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, id, 0, 0), 227) << id;
}

// A resolution is taken only whole and in inches or centimetres; anything
// short of that answers false and leaves the caller's values.
TEST(BaseBehaviours, StoredResolutionNeedsAllThreeEntriesAndAnAbsoluteUnit)
{
    struct Case {
        std::initializer_list<const char*> names;
        int unit;
        bool taken;
    };
    // The unit of a row is stored only when ResolutionUnit is among its names, so the 2 in the
    // first two rows never reaches the metadata. Unit 1 is stored and still refused; unit 3 is
    // taken.
    for (const Case& c : {Case{{}, 2, false}, Case{{"XResolution", "YResolution"}, 2, false},
                          Case{{"XResolution", "YResolution", "ResolutionUnit"}, 1, false},
                          Case{{"XResolution", "YResolution", "ResolutionUnit"}, 3, true}}) {
        MetaData::ptr_t holder(new MetaData);
        auto std = holder.data()->SectionForEdit("/STD").detach();
        // An unrelated entry makes sure the section exists, so the row without names tests missing
        // entries and not a missing section. The two calls after the loop cover a null holder and
        // metadata without the section.
        std->SetValue("Other", 1);
        for (const char* name : c.names)
            std->SetValue(name, QByteArray(name) == "ResolutionUnit" ? QVariant(c.unit) : QVariant(72.5));
        // -1 can come from no row, so an output that is touched on a refusal shows up.
        double x = -1, y = -1;
        int unit = -1;
        EXPECT_EQ(storedResolution(holder, x, y, unit), c.taken) << c.names.size() << " " << c.unit;
        EXPECT_EQ(x, c.taken ? 72.5 : -1.0);
        EXPECT_EQ(unit, c.taken ? 3 : -1);
    }
    double x = -1, y = -1;
    int unit = -1;
    EXPECT_FALSE(storedResolution(MetaData::ptr_t(), x, y, unit));
    EXPECT_FALSE(storedResolution(MetaData::ptr_t(new MetaData), x, y, unit));
}

TEST(BaseBehaviours, ConvertForSave)
{
    SignatureFormat jpeg(FormatJpeg, "X");
    // The loss bit 0x1000 announces a reduction from 16 to 8 bits, and the conversion has to leave
    // a plane of type -1 in the request.
    FileSaveOptionsJpeg deep(&jpeg, 2, -2, 0, 0x1000, QString(), false);
    deep.m_Plane = rgbPlane(-2);
    ASSERT_TRUE(jpeg.ConvertForSave(&deep));
    EXPECT_EQ(deep.m_Plane.getColorType(), -1);

    SignatureFormat png(FormatPNG, "X");
    // ConvertForSave replaces the plane inside the request, so every request needs a fresh one.
    // Channel 8 is the last of the four CMYK channels; the other inks stay 0.
    const auto cmyk = [&] {
        PixelPlane plane(0x1E0, -1, {8, 8});
        const std::uint8_t ink = 255;
        plane.getWritableChannel(8)->fillRect(plane.rect(), &ink); // black
        return plane;
    };
    FileSaveOptionsPNG noTransform(&png, 3, -1, 0, 0x800, QString(), false);
    noTransform.m_Plane = cmyk();
    // The provider is shared by the whole process. Without it a change of colour model must fail
    // and leave a message. The services are registered again right afterwards, since the
    // conversions below and later tests depend on them.
    Orvik::DataStorage::setColorTransformProvider(nullptr);
    EXPECT_FALSE(png.ConvertForSave(&noTransform));
    EXPECT_FALSE(png.m_LastError.isEmpty());

    Orvik::DataStorage::registerColorServices();
    FileSaveOptionsPNG converted(&png, 3, -1, 0, 0x800, QString(), false);
    converted.m_Plane = cmyk();
    ASSERT_TRUE(png.ConvertForSave(&converted));
    // The CMYK bits 0x1E0 must be gone and not merely joined by the RGB bits 0x1C.
    EXPECT_EQ(std::uint32_t(converted.m_Plane.getChannels()), 0x1Cu);
    EXPECT_LT(sampleAt<std::uint8_t>(converted.m_Plane, 2, 3, 3), 64); // black stays dark

    // An RGB profile on CMYK samples starts no transform: they convert as
    // the working profile's, as a plane without a profile does.
    FileSaveOptionsPNG unfit(&png, 3, -1, 0, 0x800, QString(), false);
    unfit.m_Plane = cmyk();
    unfit.m_Plane.setProfile(describedProfile(Orvik::CMM::makeSignature("RGB "), QStringLiteral("RGB")));
    ASSERT_TRUE(png.ConvertForSave(&unfit)) << png.m_LastError.toStdString();
    for (int id = 2; id <= 4; ++id)
        EXPECT_EQ(sampleAt<std::uint8_t>(unfit.m_Plane, id, 3, 3), sampleAt<std::uint8_t>(converted.m_Plane, id, 3, 3));

    // A converted model keeps the transparency, sample for sample.
    using Orvik::DataStorage::kChAlpha;
    FileSaveOptionsPNG withAlpha(&png, 3, -1, 0, 0x800, QString(), false);
    withAlpha.m_Plane = cmyk();
    withAlpha.m_Plane.addChannel(kChAlpha, -1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            setSample<std::uint8_t>(withAlpha.m_Plane, kChAlpha, x, y, std::uint8_t(x * 31 + y * 4));
    ASSERT_TRUE(png.ConvertForSave(&withAlpha));
    EXPECT_EQ(std::uint32_t(withAlpha.m_Plane.getChannels()), 0x201Cu);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(sampleAt<std::uint8_t>(withAlpha.m_Plane, kChAlpha, x, y), x * 31 + y * 4) << x << "," << y;

    // A format without transparency gets the colours over white, alpha gone.
    FileSaveOptionsJpeg flat(&jpeg, 2, -1, 0, 0x2, QString(), false);
    flat.m_Plane = PixelPlane(0x201C, -1, {8, 8});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            setSample<std::uint8_t>(flat.m_Plane, 3, x, y, std::uint8_t(20 * x));
            setSample<std::uint8_t>(flat.m_Plane, kChAlpha, x, y, std::uint8_t(36 * y));
        }
    ASSERT_TRUE(jpeg.ConvertForSave(&flat));
    EXPECT_FALSE(flat.m_Plane.hasChannel(kChAlpha));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(sampleAt<std::uint8_t>(flat.m_Plane, 3, x, y), 20 * x * 36 * y / 255 + 255 - 36 * y) << x << "," << y;
}

// An RGB plane (8-bit levels, or the same levels in 16 bits) holding every
// triple of a few levels, one a pixel.
constexpr int kLevels[] = {0, 40, 128, 200, 255};
constexpr int kLevelCount = int(std::size(kLevels));

PixelPlane levelPlane(int type, const Orvik::DataStorage::ProfileRef& profile)
{
    const int n = kLevelCount * kLevelCount * kLevelCount;
    PixelPlane plane(0x1C, type, {n, 1}, profile);
    for (int i = 0; i < n; ++i) {
        // The index is read as a three-digit number in base 5. For i = 37 the digits are 1, 2 and
        // 2, which gives the levels 40, 128 and 128.
        const int rgb[3] = {kLevels[i / 25], kLevels[i / 5 % 5], kLevels[i % 5]};
        for (int c = 0; c < 3; ++c) {
            if (type == -1)
                setSample<std::uint8_t>(plane, 2 + c, i, 0, std::uint8_t(rgb[c]));
            else
                setSample<std::uint16_t>(plane, 2 + c, i, 0, std::uint16_t(rgb[c] * 257));
        }
    }
    return plane;
}

// Reads 8-bit samples only, so the plane must already be reduced to that depth. The values are
// interleaved as red, green, blue for each pixel, in the order lcmsLevels produces, and an index i
// therefore belongs to pixel i / 3.
std::vector<int> planeSamples(const PixelPlane& plane)
{
    std::vector<int> samples;
    for (int i = 0; i < plane.width(); ++i)
        for (int c = 0; c < 3; ++c)
            samples.push_back(sampleAt<std::uint8_t>(plane, 2 + c, i, 0));
    return samples;
}

// The reference engine's conversion of the level triples from a profile
// given as bytes to an opened one (closed here), in float and unbounded.
// Adaptation state 0, as the engine's own transforms carry it.
std::vector<float> lcmsLevels(const QByteArray& from, cmsHPROFILE to, int intent, bool blackPoint)
{
    // This is a library-wide setting that applies to absolute colorimetric transforms. It must be
    // set before the transform is created, and it stays in force after the function returns.
    cmsSetAdaptationState(0.0);
    cmsHPROFILE a = cmsOpenProfileFromMem(from.constData(), cmsUInt32Number(from.size()));
    std::vector<float> result;
    // If a profile cannot be opened or the transform cannot be made, the result stays empty; the
    // callers notice this by checking the sizes.
    if (a && to)
        if (cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_FLT, to, TYPE_RGB_FLT, cmsUInt32Number(intent),
                                                 blackPoint ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0)) {
            for (int i = 0; i < kLevelCount * kLevelCount * kLevelCount; ++i) {
                const float in[3] = {kLevels[i / 25] / 255.0f, kLevels[i / 5 % 5] / 255.0f,
                                     kLevels[i % 5] / 255.0f};
                float out[3];
                cmsDoTransform(t, in, out, 1);
                result.insert(result.end(), out, out + 3);
            }
            cmsDeleteTransform(t);
        }
    if (a)
        cmsCloseProfile(a);
    // The target handle is used up by the call, whether or not a transform was made, so each call
    // needs a newly opened one.
    if (to)
        cmsCloseProfile(to);
    return result;
}

std::vector<int> eightBit(const std::vector<float>& values)
{
    std::vector<int> result;
    for (float v : values)
        result.push_back(int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
    return result;
}

QByteArray profileBytes(const Orvik::CMM::cProfile::ptr_t& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A profile that cannot be written gives an empty array, which the caller checks before
    // opening it again.
    return profile.data()->saveToDevice(&buffer) ? buffer.data() : QByteArray();
}

// A document in a wide-gamut profile saved where that profile is not kept
// comes out in the working RGB profile, as the reference engine converts
// it with the transform manager's intent; where the profile is kept, or is
// the working one, the samples are copied as they are.
TEST(BaseBehaviours, ConvertForSaveConvertsADroppedProfileToTheWorkingOne)
{
    using Orvik::CMM::cProfile;
    using Orvik::DataStorage::cManagerCMM_Profile;
    Orvik::DataStorage::registerColorServices();
    // ProPhoto's white is D50, sRGB's D65: the absolute intent keeps the
    // difference that the other intents adapt away.
    const QString widePath = QStringLiteral("/usr/share/color/icc/colord/ProPhotoRGB.icc");
    cProfile::ptr_t wide(new cProfile);
    // The profile is read from the system's colour directory, so the test fails on a machine where
    // that file is not installed.
    ASSERT_TRUE(wide.data()->loadFromFile(widePath));
    QFile wideFile(widePath);
    ASSERT_TRUE(wideFile.open(QIODevice::ReadOnly));
    // The reference is given the bytes of the file itself, so it does not depend on how cProfile
    // reads them.
    const QByteArray wideBytes = wideFile.readAll();
    cManagerCMM_Profile* manager = cManagerCMM_Profile::instance();
    const cProfile::ptr_t working = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(working);
    const QByteArray workingBytes = profileBytes(working);
    ASSERT_FALSE(workingBytes.isEmpty());

    Orvik::DataStorage::cManagerCMM_XForm* xforms = manager->xformManager();
    // The options belong to the shared transform manager. They are kept here so that each row can
    // change the intent and put the old state back.
    const Orvik::DataStorage::XFormOptions defaults = xforms->defaultOptions();
    ASSERT_EQ(defaults.intent, 0);
    const bool blackPoint = (defaults.flags & Orvik::CMM::cXForm::CompensateBlack) != 0;
    const auto open = [](const QByteArray& bytes) {
        return cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    };
    const std::vector<int> perceptual = eightBit(lcmsLevels(wideBytes, open(workingBytes), 0, blackPoint));
    // Intent 3 is absolute colorimetric, for which black point compensation has no meaning; hence
    // the fixed false where the perceptual call follows the manager's flag.
    std::vector<int> absolute = eightBit(lcmsLevels(wideBytes, open(workingBytes), 3, false));
    // The engine clips the connection space at 0, where colours below the
    // working space's gamut go in the absolute intent; the reference does
    // not. Those colours are left out, as the reference's own sRGB, whose
    // curves go on below 0, tells them.
    const std::vector<float> unbounded = lcmsLevels(wideBytes, cmsCreate_sRGBProfile(), 3, false);
    ASSERT_EQ(unbounded.size(), absolute.size());
    for (std::size_t i = 0; i < unbounded.size(); i += 3)
        if (std::min({unbounded[i], unbounded[i + 1], unbounded[i + 2]}) < 1.0f / 255.0f)
            std::fill_n(absolute.begin() + std::ptrdiff_t(i), 3, -1);
    ASSERT_EQ(perceptual.size(), std::size_t(3 * kLevelCount * kLevelCount * kLevelCount));
    ASSERT_EQ(absolute.size(), perceptual.size());
    // The rows that keep their samples are compared with this 8-bit plane, including the 16-bit
    // row, whose levels are multiples of 257.
    const std::vector<int> unchanged = planeSamples(levelPlane(-1, {}));

    SignatureFormat bmp(FormatBMP, "X");
    SignatureFormat png(FormatPNG, "X");
    SignatureFormat jpeg(FormatJpeg, "X");
    struct Case {
        const char* name;
        FileFormatBase* format;
        bool wideProfile; // otherwise the working profile itself
        int type;
        std::uint32_t used, lost;
        int intent; // the manager's default intent
        const std::vector<int>* want;
        bool keepsProfile;
    };
    // The used-features bit 0x8 separates the rows that keep a wide profile from those that
    // convert: the second row converts although its loss mask is 0. In the last row the profile is
    // the working one already, so nothing is converted and it stays attached to the plane.
    const Case cases[] = {
        {"format without profiles", &bmp, true, -1, 0, 0x4, 0, &perceptual, false},
        {"profile left out, lost bits not recomputed", &png, true, -1, 0, 0, 0, &perceptual, false},
        {"absolute intent", &bmp, true, -1, 0, 0x4, 3, &absolute, false},
        {"profile kept", &png, true, -1, 0x8, 0, 0, &unchanged, true},
        {"profile kept, 16-bit to 8-bit", &jpeg, true, -2, 0x8, 0x1000, 0, &unchanged, true},
        {"working profile dropped", &bmp, false, -1, 0, 0x4, 0, &unchanged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orvik::DataStorage::XFormOptions options = defaults;
        options.intent = c.intent;
        xforms->setDefaultOptions(options);
        const Orvik::DataStorage::ProfileRef profile =
            Orvik::CMM::toProfileRef(c.wideProfile ? wide : working);
        FileSaveOptionsBase request(c.format, 0x8, c.lost, QString());
        request.m_UsedFeatures = std::int32_t(c.used);
        request.m_Plane = levelPlane(c.type, profile);
        const bool ok = c.format->ConvertForSave(&request);
        // The defaults go back before the first ASSERT, because a failing row would otherwise
        // leave its intent behind for later tests in the same process.
        xforms->setDefaultOptions(defaults);
        ASSERT_TRUE(ok) << c.format->m_LastError.toStdString();
        ASSERT_EQ(request.m_Plane.getColorType(), -1);
        // After a conversion the plane carries no profile at all, not the working one; a kept
        // profile must be the same object as before.
        EXPECT_EQ(request.m_Plane.profile().get(), c.keepsProfile ? profile.get() : nullptr);
        const std::vector<int> got = planeSamples(request.m_Plane);
        ASSERT_EQ(got.size(), c.want->size());
        for (std::size_t i = 0; i < got.size(); ++i)
            if ((*c.want)[i] >= 0)
                ASSERT_LE(std::abs(got[i] - (*c.want)[i]), 2)
                    << "pixel " << i / 3 << " channel " << i % 3 << ": " << got[i] << " for " << (*c.want)[i];
    }
    // The intents must differ well beyond the tolerance on the samples
    // compared, or the intent row proves nothing.
    int apart = 0;
    // Marked samples are left out here too. A distance of more than 8 levels is well clear of the
    // tolerance of 2, so a conversion with the wrong intent cannot match on those samples.
    for (std::size_t i = 0; i < absolute.size(); ++i)
        apart += absolute[i] >= 0 && std::abs(absolute[i] - perceptual[i]) > 8;
    EXPECT_GE(apart, 10);
}

// Supplies the two optional parts that the base loader asks for. LoadPlane adds a fully opaque
// alpha on request, and LoadChannel merely reports success when mask is set and a channel was
// passed, without writing any samples. With both flags off a load yields the plain plane and no
// mask.
class MaskFormat : public SignatureFormat {
public:
    MaskFormat() : SignatureFormat(FormatTGA, "TMSK") {}
    bool alpha = false;
    bool mask = false;
    bool LoadPlane(QIODevice* device, PixelPlane* plane, Orvik::DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail, Orvik::DataStorage::ProgressData* progress) override
    {
        // The base call comes first, because alpha is added to the plane that it has loaded.
        if (!SignatureFormat::LoadPlane(device, plane, profile, metadata, thumbnail, progress))
            return false;
        if (alpha) {
            plane->addChannel(Orvik::DataStorage::kChAlpha, -1);
            plane->getWritableChannel(Orvik::DataStorage::kChAlpha)->fillRectMax(plane->rect());
        }
        return true;
    }
    bool LoadChannel(QIODevice*, ChannelRef& channel) override { return mask && channel; }
};

TEST(BaseBehaviours, BaseLoadDataMakesOneLayer)
{
    struct Case {
        bool alpha;
        bool mask;
        const char* name;
        std::uint32_t blend;
    };
    // The blend masks are channel bits again: 0x2 for the plane's own channel 1, 0x2000 for alpha
    // and 0x4000 when a mask was loaded. The loader also names the layer by content, Background
    // with alpha and Layer 1 without.
    for (const Case& c : {Case{false, false, "Layer 1", 0x2}, Case{true, false, "Background", 0x2002},
                          Case{false, true, "Layer 1", 0x4002}}) {
        SCOPED_TRACE(c.name);
        MaskFormat format;
        format.alpha = c.alpha;
        format.mask = c.mask;
        // Three columns and two rows, which the document must take over as its size.
        QByteArray bytes = format.file(3, 2, 9);
        QBuffer buffer(&bytes);
        DocumentList list;
        ASSERT_TRUE(format.LoadData(&buffer, &list, nullptr));
        ASSERT_EQ(list.snapshots.documents.size(), 1u);
        const DocumentData* doc = list.current();
        EXPECT_EQ(doc->GetSize(), (Orvik::ISize{3, 2}));
        ASSERT_EQ(doc->GetActiveLayers().ids.size(), 1u);
        const Layer::ptr_t& layer = doc->FindLayer(doc->GetActiveLayers().ids.front());
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetName(), QLatin1String(c.name));
        EXPECT_EQ(std::uint32_t(layer->GetBlendChannels()), c.blend);
        EXPECT_EQ(bool(layer->GetMask()), c.mask);
    }
}

// The return value does not say whether the profile was replaced. It is true only in the row where
// none was loaded, and false in the rows where a built-in one takes over a profile that was there.
TEST(BaseBehaviours, AdoptBuiltInProfile)
{
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_NE(manager, nullptr);
    const auto builtIn = [&](const char* name) {
        return Orvik::CMM::toProfileRef(manager->getProfile(QLatin1String(name)));
    };
    struct Case {
        const char* name;
        Orvik::DataStorage::ProfileRef loaded;
        int model;
        bool result;
        const char* adopted; // null: the loaded profile stays
    };
    // The model numbers are 1 for gray, 2 for RGB, 3 for CMYK and 4 for Lab. A profile is replaced
    // when its colour space does not fit the model, as with RGB on gray, or when its description
    // marks it as equal to a built-in one; Camera RGB meets neither condition and stays.
    const Case cases[] = {
        {"none", {}, 1, true, "*Gray_2.2"},
        {"other space", describedProfile(Orvik::DataStorage::kSigRgbData, QStringLiteral("x")), 1, false, "*Gray_2.2"},
        {"gray 2.2", describedProfile(Orvik::DataStorage::kSigGrayData, QStringLiteral("Gray Gamma 2.2")), 1, false, "*Gray_2.2"},
        {"sRGB prefix", describedProfile(Orvik::DataStorage::kSigRgbData, QStringLiteral("sRGB variant")), 2, false, "*sRGB"},
        {"lab d65", describedProfile(Orvik::DataStorage::kSigLabData, QStringLiteral("Lab D65 identity")), 4, false, "*LabD65"},
        {"cmyk", describedProfile(Orvik::DataStorage::kSigCmykData, QStringLiteral("CMYK virtual profile")), 3, false, "*CMYK"},
        {"own", describedProfile(Orvik::DataStorage::kSigRgbData, QStringLiteral("Camera RGB")), 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function works through the pointer, so it gets a copy and the table row keeps the
        // loaded profile for the comparison.
        Orvik::DataStorage::ProfileRef profile = c.loaded;
        EXPECT_EQ(adoptBuiltInProfile(&profile, c.model), c.result);
        EXPECT_EQ(profile, c.adopted ? builtIn(c.adopted) : c.loaded);
    }
}

// One layer is the flat image itself; layers are lost only from two on.
TEST(BaseBehaviours, LayersCountFromTwo)
{
    for (const int layers : {1, 2}) {
        SCOPED_TRACE(layers);
        DocumentData::ptr_t document(new DocumentData);
        for (int i = 0; i < layers; ++i) {
            Layer::ptr_t raster(new RasterLayer);
            // Plain raster layers at the top level, without effects or groups, so the layer bit is
            // the only one that may appear.
            document.data()->AddLayer(raster, 0, 0, 1);
        }
        DocumentList list;
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(document.data()), QString()});
        SignatureFormat png(FormatPNG, "X");
        std::uint32_t source = 0;
        std::uint32_t lost = 0;
        png.GetLostDataForDocument(list, rgbPlane(-1), source, lost);
        EXPECT_EQ(source, layers > 1 ? std::uint32_t(FeatureLayers) : 0u);
        EXPECT_EQ(lost, layers > 1 ? std::uint32_t(LostLayers) : 0u);
    }
}

// Tiles that are uniformly transparent are flattened too (to white), and
// the alpha channel itself keeps its values.
TEST(BaseBehaviours, FlattenKeepsAlphaAndCoversUniformTiles)
{
    using Orvik::DataStorage::kChAlpha;
    // 70 columns make two tiles, the second with columns 64 to 69. The single alpha of 75 lies in
    // the first, so (69, 1) tests a tile that is uniform in both colour and alpha.
    PixelPlane plane(0x201C, -1, {70, 2});
    const std::uint8_t clear = 0;
    const std::uint8_t red = 51;
    plane.getWritableChannel(kChAlpha)->fillRect(plane.rect(), &clear);
    plane.getWritableChannel(2)->fillRect(plane.rect(), &red);
    setSample<std::uint8_t>(plane, kChAlpha, 0, 0, 75); // the first tile is not uniform, the second is
    flattenTransparency(plane);
    // 51 * 75 / 255 is 15, plus 255 - 75.
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 0, 0), 15 + 180);
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 1, 0), 255);
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, 2, 69, 1), 255);
    // Flattening leaves alpha in the plane with its old values. Removing the channel is a separate
    // step, which ConvertForSave carries out for formats without transparency.
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChAlpha, 0, 0), 75);
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChAlpha, 69, 1), 0);
}

} // namespace

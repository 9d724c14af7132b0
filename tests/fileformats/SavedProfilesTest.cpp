// The colour profile every writer embeds, read back by exiftool: a kept
// profile of the file's colour space goes in as it is; one of another
// colour space (an RGB profile on a grey or CMYK plane) gives way to the
// working profile of the file's colours, with a warning.

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "storage/PixelPlane.h"
#include "support/LogCapture.h"
#include "support/ToolOutput.h"
#include "support/WideGamutProfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::cManagerCMM_Profile;
using Orvik::DataStorage::PixelPlane;
using Orvik::DataStorage::ProfileRef;
using Orvik::Document::MetaData;

// The unfit-profile warnings among the records.
int fitWarnings(const Orvik::Test::WarningLogCapture& log)
{
    return int(log.records().filter(QStringLiteral("does not fit")).size());
}

// The profile the plane carries: a wide-gamut RGB one, or the built-in grey
// of gamma 1.8 (not the working grey).
enum class Kept { Wide, Gray18 };

struct Case {
    const char* suffix;
    std::function<FileFormatBase*()> make;
    int planeModel; // 1 gray, 2 RGB, 3 CMYK, 4 Lab
    Kept kept;
    const char* space; // exiftool's ColorSpaceData; empty: no profile in the file
    int expectedModel; // 0: the kept profile itself, else that model's working profile
    bool warned = true; // the unfit profile is reported
};

ProfileRef keptProfile(Kept k)
{
    if (k == Kept::Wide)
        return Orvik::CMM::toProfileRef(OrvikTest::wideGamutLinearProfile());
    auto* manager = cManagerCMM_Profile::instance();
    return Orvik::CMM::toProfileRef(manager->getProfile(QStringLiteral("*Gray_1.8")));
}

// The profile's "desc" tag, which exiftool reads.
QString descriptionOf(const Orvik::CMM::cProfile* p)
{
    const QString* desc = p ? p->tag<QString>(Orvik::CMM::makeSignature("desc")) : nullptr;
    return desc ? *desc : QString();
}

PixelPlane planeOf(int model)
{
    static const std::uint32_t sets[] = {0, 0x2, 0x1C, 0x1E0, 0xE00};
    PixelPlane plane(sets[model], Orvik::DataStorage::kTypeUInt8, {9, 7});
    const std::uint8_t v = 100;
    for (int id : plane.getChannels())
        plane.getWritableChannel(id)->fillRect(plane.rect(), &v);
    return plane;
}

// Through the steps of a save: what is lost, the options, the conversion
// and the writer, the profile kept.
bool save(FileFormatBase& format, const PixelPlane& plane, const ProfileRef& profile, const QString& path,
          bool keepProfile = true, const MetaData::ptr_t& meta = {})
{
    std::uint32_t source = 0, lost = 0;
    format.GetLostDataForPlane(plane, profile, meta, source, lost);
    const int model = format.GetSupportedColorModel(colorModelOfSet(plane.getChannels()));
    SaveOptionsRef options = format.CreateSaveOptions(model, plane.defaultType(), plane.size(), source, lost,
                                                      QStringLiteral("SavedProfilesTest"));
    FileSaveOptionsBase* o = options.data();
    if (!o)
        return false;
    o->setUsedProfile(keepProfile);
    o->setUsedExif(bool(meta));
    o->updateLostFeatures();
    format.PrepareSaveFromPlane(o, plane, profile, meta);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    o->m_pDevice = &file;
    const bool ok = format.ConvertForSave(o) && format.Save(o, nullptr);
    o->m_pDevice = nullptr;
    return ok;
}

TEST(SavedProfiles, OnlyAProfileOfTheFilesColoursIsEmbedded)
{
    const auto png = [] { return new FileFormatPNG; };
    const auto jpeg = [] { return new FileFormatJpeg; };
    const auto psd = [] { return new FileFormatPSD; };
    const auto tiff = [] { return new FileFormatTiff; };
    const auto webp = [] { return new FileFormatWebp; };
    const Case cases[] = {
        {"png", png, 1, Kept::Wide, "GRAY", 1},
        {"png", png, 2, Kept::Wide, "RGB ", 0, false},
        // Converted to RGB from the working CMYK profile.
        {"png", png, 3, Kept::Wide, "RGB ", 2, false},
        {"jpg", jpeg, 1, Kept::Wide, "GRAY", 1},
        {"jpg", jpeg, 3, Kept::Wide, "CMYK", 3},
        {"jpg", jpeg, 2, Kept::Wide, "RGB ", 0, false},
        {"jpg", jpeg, 1, Kept::Gray18, "GRAY", 0, false},
        {"psd", psd, 1, Kept::Wide, "GRAY", 1},
        {"psd", psd, 3, Kept::Wide, "CMYK", 3},
        {"psd", psd, 2, Kept::Wide, "RGB ", 0, false},
        {"tif", tiff, 1, Kept::Wide, "GRAY", 1},
        {"tif", tiff, 3, Kept::Wide, "CMYK", 3},
        {"tif", tiff, 4, Kept::Wide, "Lab ", 4},
        {"tif", tiff, 2, Kept::Wide, "RGB ", 0, false},
        {"webp", webp, 2, Kept::Gray18, "RGB ", 2},
        {"webp", webp, 2, Kept::Wide, "RGB ", 0, false},
        // Converted to RGB from the working grey profile; no profile goes in.
        {"webp", webp, 1, Kept::Wide, "", 0},
    };
    Orvik::DataStorage::registerColorServices(); // as the worker's main does
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* manager = cManagerCMM_Profile::instance();
    QStringList files;
    std::vector<QString> descriptions;
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = std::string(c.suffix) + " model " + std::to_string(c.planeModel) + " case " +
                                 std::to_string(i);
        const ProfileRef profile = keptProfile(c.kept);
        const QString path = dir.filePath(QStringLiteral("case%1.%2").arg(i++).arg(QLatin1String(c.suffix)));
        std::unique_ptr<FileFormatBase> format(c.make());
        const Orvik::Test::WarningLogCapture warnings;
        ASSERT_TRUE(save(*format, planeOf(c.planeModel), profile, path))
            << name << ": " << format->m_LastError.toStdString();
        EXPECT_EQ(fitWarnings(warnings), c.warned ? 1 : 0) << name;
        files << path;
        descriptions.push_back(
            c.expectedModel == 0
                ? descriptionOf(dynamic_cast<const Orvik::CMM::cProfile*>(profile.data()))
                : descriptionOf(manager->getProfile(manager->workingProfileName(c.expectedModel)).data()));
    }
    QStringList args{"-j", "-n", "-ICC_Profile:ColorSpaceData", "-ICC_Profile:ProfileDescription"};
    const QJsonArray all = QJsonDocument::fromJson(OrvikTest::toolOutput("exiftool", args + files)).array();
    ASSERT_EQ(all.size(), files.size());
    for (int k = 0; k < files.size(); ++k) {
        const QJsonObject e = all[k].toObject();
        const Case& c = cases[k];
        const std::string name = files[k].toStdString();
        ASSERT_EQ(e["SourceFile"].toString(), files[k]);
        EXPECT_EQ(e["ColorSpaceData"].toString().toStdString(), c.space) << name;
        if (*c.space)
            EXPECT_EQ(e["ProfileDescription"].toString().toStdString(), descriptions[std::size_t(k)].toStdString())
                << name;
    }
}

// The EXIF colour space names the profile the file holds: sRGB when the
// plane's own was not kept and its pixels went to the working sRGB, or
// when the plane had none.
TEST(SavedProfiles, ExifColourSpaceNamesTheEmbeddedProfile)
{
    Orvik::DataStorage::registerColorServices();
    auto* manager = cManagerCMM_Profile::instance();
    const QString working = descriptionOf(manager->getProfile(manager->workingProfileName(2)).data());
    ASSERT_TRUE(working.startsWith(QLatin1String("sRGB"))) << working.toStdString();
    const ProfileRef wide = Orvik::CMM::toProfileRef(OrvikTest::wideGamutLinearProfile());
    const QString wideName = descriptionOf(dynamic_cast<const Orvik::CMM::cProfile*>(wide.data()));
    MetaData::ptr_t meta(new MetaData);
    meta.detach()->SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
    struct Exif {
        const char* suffix;
        std::function<FileFormatBase*()> make;
        bool withProfile, keep;
        int colorSpace;
    };
    const auto jpeg = [] { return new FileFormatJpeg; };
    const auto psd = [] { return new FileFormatPSD; };
    const auto tiff = [] { return new FileFormatTiff; };
    const Exif cases[] = {
        {"jpg", jpeg, true, true, 65535}, {"jpg", jpeg, true, false, 1}, {"jpg", jpeg, false, true, 1},
        {"psd", psd, true, true, 65535},  {"psd", psd, true, false, 1},  {"psd", psd, false, true, 1},
        {"tif", tiff, true, true, 65535}, {"tif", tiff, true, false, 1}, {"tif", tiff, false, true, 1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    int i = 0;
    for (const Exif& c : cases) {
        const QString path = dir.filePath(QStringLiteral("exif%1.%2").arg(i++).arg(QLatin1String(c.suffix)));
        std::unique_ptr<FileFormatBase> format(c.make());
        PixelPlane plane = planeOf(2);
        ASSERT_TRUE(save(*format, plane, c.withProfile ? wide : ProfileRef(), path, c.keep, meta))
            << path.toStdString() << ": " << format->m_LastError.toStdString();
        files << path;
    }
    QStringList args{"-j", "-n", "-ExifIFD:ColorSpace", "-ICC_Profile:ProfileDescription"};
    const QJsonArray all = QJsonDocument::fromJson(OrvikTest::toolOutput("exiftool", args + files)).array();
    ASSERT_EQ(all.size(), files.size());
    for (int k = 0; k < files.size(); ++k) {
        const QJsonObject e = all[k].toObject();
        const Exif& c = cases[k];
        const std::string name = files[k].toStdString();
        EXPECT_EQ(e["ColorSpace"].toInt(), c.colorSpace) << name;
        EXPECT_EQ(e["ProfileDescription"].toString().toStdString(),
                  (c.colorSpace == 1 ? working : wideName).toStdString())
            << name;
    }
}

} // namespace

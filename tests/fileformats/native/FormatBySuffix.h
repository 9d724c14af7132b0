/*
 * Carries an image from one format to another for round-trip tests. The source's suffix picks the
 * reader, which decodes pixels, profile and metadata; the target's suffix picks the writer that
 * encodes them. On the way the picture may pass through a project, which replaces the profile and
 * metadata, while the writer gets the plane that was first loaded either way. A stage that fails
 * ends the trip with an assertion failure naming that stage.
 */
#pragma once
// The format a cross-format test reads and writes a file with, by its
// suffix: jpg, tif, psd, png, bmp, anything else WebP; and a file carried
// from one to another.

#include "NativeDocumentSupport.h"

#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace NativeTest {

// The match is exact and case-sensitive, so "JPG", "jpeg" or "tiff" fall through to WebP instead
// of failing.
inline std::unique_ptr<Orvik::Document::FileFormat::FileFormatBase> formatBySuffix(const QString& suffix)
{
    using namespace Orvik::Document::FileFormat;
    if (suffix == "jpg")
        return std::make_unique<FileFormatJpeg>();
    if (suffix == "tif")
        return std::make_unique<FileFormatTiff>();
    if (suffix == "psd")
        return std::make_unique<FileFormatPSD>();
    if (suffix == "png")
        return std::make_unique<FileFormatPNG>();
    if (suffix == "bmp")
        return std::make_unique<FileFormatBMP>();
    return std::make_unique<FileFormatWebp>();
}

// Loads source and saves it as target with its profile and EXIF, through a
// project or straight; a TIFF in the byte order given, else the writer's.
inline ::testing::AssertionResult loadAndSave(const QString& source, const QString& target, bool viaProject,
                                              std::optional<bool> bigEndian = std::nullopt)
{
    using namespace Orvik::Document;
    using namespace Orvik::Document::FileFormat;
    using namespace Orvik::DataStorage;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << source.toStdString();
    // suffix() is the part after the last dot: "a.b.tif" gives "tif".
    const auto reader = formatBySuffix(QFileInfo(source).suffix());
    PlanePtr plane(new PixelPlane);
    Orvik::DataStorage::ProfileRef profile;
    MetaData::ptr_t meta(new MetaData);
    if (!reader->LoadPlane(&in, plane.detach(), &profile, &meta, nullptr, nullptr))
        return ::testing::AssertionFailure() << "load: " << reader->m_LastError.toStdString();
    if (viaProject) {
        QString error;
        const UndoTreeDocument::ptr_t back = throughProject(photoDocument(plane, profile, meta), *plane, error);
        if (!back)
            return ::testing::AssertionFailure() << "project: " << error.toStdString();
        // kept is a plain pointer obtained from back, so it is read while back is still in scope.
        const DocumentData* kept = DocumentData::FromHistory(back);
        profile = kept->GetProfile();
        meta = kept->GetMetaData();
    }
    const auto writer = formatBySuffix(QFileInfo(target).suffix());
    SaveOptionsRef options = writer->CreateSaveOptions(2, kTypeUInt8, plane->size(),
                                                       FeatureAlpha | FeatureProfile | FeatureExif, 0,
                                                       QStringLiteral("NativeTest"));
    // options keeps the ownership and has to outlive the save; request is a plain view of it.
    FileSaveOptionsBase* request = options.data();
    request->setUsedProfile(true);
    request->setUsedExif(true);
    // The cast gives null for other writers, so a byte order asked for them is ignored. The two
    // values are the TIFF header marks, MM for big-endian and II for little-endian.
    auto* tiff = dynamic_cast<FileSaveOptionsTiff*>(request);
    if (tiff && bigEndian)
        tiff->m_ByteOrder = *bigEndian ? 0x4D4D : 0x4949;
    writer->PrepareSaveFromPlane(request, *plane, profile, meta);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write " << target.toStdString();
    request->m_pDevice = &out;
    const bool saved = writer->Save(request, nullptr);
    // out is declared after options and so is destroyed first; clearing the pointer keeps the
    // options from holding a dead device.
    request->m_pDevice = nullptr;
    if (!saved)
        return ::testing::AssertionFailure() << "save: " << writer->m_LastError.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace NativeTest

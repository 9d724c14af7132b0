/*
 * Saves a plane as a single PDF page by driving PDF::Writer, and answers the loading calls with
 * failure. Save takes the pixels, metadata and device from the options object, picks a resolution
 * and runs the writer through a fixed sequence of calls. CheckFile looks at the signature alone,
 * so a PDF is recognised even though it cannot be loaded.
 */
#include "fileformats/pdf/FileFormatPDF.h"

#include "app/OrvikApplication.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/pdf/PdfWriter.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Tile.h"

#include <QIODevice>

#include <cmath>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

int pdfScreenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units"))
            .value(QStringLiteral("ScreenResolution"), 72.0)
            .toInt();
    return 72;
}

} // namespace

FileFormatPDF::FileFormatPDF() : CatalogFormat(FormatPDF) {}

FileFormatPDF::~FileFormatPDF() = default;

// A null device gives false without touching m_LastError; the other failures set it. A match
// rewinds the device, so the caller finds it at the start again.
bool FileFormatPDF::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    device->seek(0);
    if (device->read(5) == "%PDF-") {
        device->seek(0);
        return true;
    }
    m_LastError = textBadFileFormat();
    return false;
}

bool FileFormatPDF::LoadPlane(QIODevice*, PixelPlane*, ProfileRef*, MetaData::ptr_t*, QImage*, ProgressData*)
{
    m_LastError = QStringLiteral("Unsupported loading");
    return false;
}

bool FileFormatPDF::LoadMetaInfo(QIODevice*, MetaData::ptr_t*)
{
    return false;
}

bool FileFormatPDF::GetImageInfo(QIODevice*, ImageInfo*, ProfileRef*)
{
    return false;
}

bool FileFormatPDF::LoadThumbnail(QIODevice*, QImage*, int, ProgressData*)
{
    return false;
}

SaveOptionsRef FileFormatPDF::CreateSaveOptions(int colorModel, int sampleType, ISize,
                                                std::uint32_t sourceFeatures, std::uint32_t lost,
                                                const QString& settingsGroup)
{
    // The size is not passed on: Save takes the page's dimensions from the plane.
    return SaveOptionsRef(
        new FileSaveOptionsPDF(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, false));
}

SaveOptionsRef FileFormatPDF::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize,
                                                        std::uint32_t sourceFeatures, std::uint32_t lost,
                                                        const QString& settingsGroup)
{
    return SaveOptionsRef(
        new FileSaveOptionsPDF(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, true));
}

double FileFormatPDF::saveResolution(const MetaData::ptr_t& metadata)
{
    double resolution = pdfScreenResolution();
    if (!metadata)
        return resolution;
    const MetaDataSection::ptr_t& section = metadata->GetSection("/STD");
    if (!section || !section->HasValue("XResolution") || !section->HasValue("ResolutionUnit"))
        return resolution;
    bool ok = false;
    double stored = section->GetValue("XResolution").toDouble(&ok);
    // An infinite, negative or unreadable value would make the page unit nonsense.
    if (!ok || !std::isfinite(stored) || stored <= 0.0)
        return resolution;
    // Unit 3 counts per centimetre: a stored 118 becomes 299.72 per inch. The product can overflow
    // to infinity, hence the second finite check below.
    if (section->GetValue("ResolutionUnit").toUInt() == 3)
        stored *= 2.54;
    return std::isfinite(stored) ? stored : resolution;
}

bool FileFormatPDF::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* options = dynamic_cast<FileSaveOptionsPDF*>(request);
    if (!options || !options->m_pDevice)
        return false;
    const auto stage = ProgressData::scopedStage(progress);
    const PixelPlane& plane = options->m_Plane;
    // One step for each tile row, rounded up so that a partly filled last row counts; a negative
    // height counts as 0.
    if (progress)
        progress->setStepCount((std::max(plane.height(), 0) + DataStorage::kTileSize - 1) /
                               DataStorage::kTileSize);
    return runGuarded("FileFormatPDF::Save()", true, [&] {
        const double resolution = saveResolution(options->m_MetaData);
        PDF::Writer writer(options->m_pDevice);
        writer.setProgress(progress);
        writer.setInfo(options->m_MetaData);
        // The order matters: the resolution and the image have no effect without an open page, and
        // the image's placement uses the scale that setPageResolution leaves behind.
        writer.beginPage(plane.width(), plane.height());
        writer.setPageResolution(resolution);
        writer.placeImage(plane, 0, 0);
        // Here the pixels are read and compressed; placeImage only queued them, so the progress
        // had to be set before.
        writer.endPage();
        // Called explicitly because the writer's destructor swallows errors, which would let a
        // broken file count as saved.
        writer.close();
        return true;
    });
}

FileFormatBase* createFileFormatPDF()
{
    return new FileFormatPDF;
}

void registerFileFormatPDF()
{
    setFormatFactory(FormatPDF, &createFileFormatPDF);
}

} // namespace Orvik::Document::FileFormat

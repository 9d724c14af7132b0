/*
 * Holds the fixed properties of the file formats in a constant table and keeps one factory pointer
 * per format id. Lookups go through catalogRow, which answers null for an unused id; the factory
 * functions use that answer as their bounds check, and the CatalogFormat constructor turns it into
 * an exception. The three stored... functions take a row's StorageRule and reduce a requested
 * colour model, sample type or channel set to what the format stores, so a changed rule usually
 * has to be changed in all three.
 */
#include "fileformats/FormatCatalog.h"

#include <array>
#include <atomic>
#include <stdexcept>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::uint32_t kAny = 0xFFFFFFFFu;

// Ids 13 and 14 have no row, so a row's position is not its id: id 15 sits at position 13. Look
// rows up through catalogRow instead of indexing by id.
constexpr FormatCatalogRow kRows[] = {
    {"FileFormatOrvik", FormatOrvik, "orvik", "ORVIK Document (*.orvik)", 0x7FFFFFFF, kAny, StorageRule::Same},
    {"FileFormatBMP", FormatBMP, "bmp", "Windows Bitmap (*.bmp)", 0x7, 0x7FFFFFFF, StorageRule::BmpTga},
    {"FileFormatPNG", FormatPNG, "png", "Portable Network Graphics (*.png)", 0xF, kAny, StorageRule::PngLike},
    {"FileFormatJpeg", FormatJpeg, "jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)", 0x1B, 65500,
     StorageRule::Jpeg},
    {"FileFormatTiff", FormatTiff, "tif", "Tagged Image File Format (*.tif *.tiff)", 0x1F, kAny, StorageRule::TiffPsd},
    {"FileFormatPSD", FormatPSD, "psd", "Photoshop Format (*.psd)", 0x2DF, 30000, StorageRule::TiffPsd},
    {"FileFormatHDR", FormatHDR, "hdr", "High Dynamic Range Image File (*.hdr)", 0x3, 32767, StorageRule::Hdr},
    {"FileFormatPSB", FormatPSB, "psb", "Large Document Photoshop Format (*.psb)", 0x2DF, 300000,
     StorageRule::TiffPsd},
    {"FileFormatODI", FormatODI, "odi", "Open Document Image (*.odi)", 0xF, kAny, StorageRule::PngLike},
    {"FileFormatSVG", FormatSVG, "svg", "Scalable Vector Graphics (*.svg)", 0xC7, kAny, StorageRule::PngLike},
    {"FileFormatPDF", FormatPDF, "pdf", "Portable Document Format (*.pdf)", 0x2, kAny, StorageRule::Pdf},
    {"FileFormatWebp", FormatWebp, "webp", "Web Picture (*.webp)", 0x1F, 16383, StorageRule::Same},
    {"FileFormatLibRaw", FormatLibRaw, "raw",
     "RAW Images(*.3fr *.arq *.arw *.cr2 *.cr3 *.crw *.dcr *.dng *.erf *.fff *.iiq *.kdc *.mdc *.mef *.mos *.mrw "
     "*.nef *.nrw *.orf *.ori *.pef *.raf *.raw *.rw2 *.rwl *.sr2 *.srf *.srw *.x3f)",
     0x11, kAny, StorageRule::Same},
    {"FileFormatTGA", FormatTGA, "tga", "Truevision Graphics Adapter (*.tga)", 0x7, 64535, StorageRule::BmpTga},
};
constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));
// Slots are indexed by id, so this must stay above the highest id in kRows, now 15.
constexpr int kSlotCount = 16;

// A local static is built on the first call, so a slot can be filled from another source's static
// initialiser whatever the order. The slots start out null.
std::array<std::atomic<FormatFactory>, kSlotCount>& factorySlots()
{
    static std::array<std::atomic<FormatFactory>, kSlotCount> table{};
    return table;
}

} // namespace

const FormatCatalogRow* catalogRow(int id)
{
    for (const FormatCatalogRow& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

const FormatCatalogRow* catalogRows(int* count)
{
    if (count)
        *count = kRowCount;
    return kRows;
}

void setFormatFactory(int id, FormatFactory factory)
{
    // The row check also keeps the index in range: -1, 13 or 16 has no row and is dropped here.
    if (catalogRow(id))
        factorySlots()[std::size_t(id)].store(factory);
}

FormatFactory formatFactory(int id)
{
    return catalogRow(id) ? factorySlots()[std::size_t(id)].load() : nullptr;
}

// A model the rule does not list becomes 2: model 4 stays 4 under TiffPsd but turns into 2 under
// Jpeg.
int storedColorModel(StorageRule rule, int model)
{
    switch (rule) {
    case StorageRule::Same:
        return model;
    case StorageRule::BmpTga:
    case StorageRule::PngLike:
        return model == 1 ? 1 : 2;
    case StorageRule::Jpeg:
    case StorageRule::Pdf:
        return model == 1 || model == 3 ? model : 2;
    case StorageRule::TiffPsd:
        return model == 1 || model == 3 || model == 4 ? model : 2;
    case StorageRule::Hdr:
        return model == 4 ? 4 : 2;
    }
    return model;
}

// TiffPsd narrows double to float, PngLike and Pdf take either down to 8 bits, and Hdr makes even
// 8-bit input float.
int storedSampleType(StorageRule rule, int type)
{
    using namespace DataStorage;
    switch (rule) {
    case StorageRule::Same:
        return type;
    case StorageRule::BmpTga:
    case StorageRule::Jpeg:
        return kTypeUInt8;
    case StorageRule::PngLike:
    case StorageRule::Pdf:
        return type == kTypeUInt16 ? kTypeUInt16 : kTypeUInt8;
    case StorageRule::TiffPsd:
        if (type == kTypeFloat || type == kTypeDouble)
            return kTypeFloat;
        return type == kTypeUInt16 ? kTypeUInt16 : kTypeUInt8;
    case StorageRule::Hdr:
        return kTypeFloat;
    }
    return type;
}

// Except under Same, the answer is built from the set's colour model alone, so other channels of
// the request are not carried over. Model 1 gives 0x2 under BmpTga but 0x2002 under PngLike.
DataStorage::ChannelSet storedPixelFormat(StorageRule rule, DataStorage::ChannelSet set)
{
    const int model = colorModelOfSet(set);
    switch (rule) {
    case StorageRule::Same:
        return set;
    case StorageRule::BmpTga:
        return model == 1 ? 0x2 : 0x201C;
    case StorageRule::PngLike:
        return model == 1 ? 0x2002 : 0x201C;
    case StorageRule::Jpeg:
        return model == 1 ? 0x2 : model == 3 ? 0x1E0 : 0x1C;
    case StorageRule::Pdf:
        return model == 1 ? 0x2002 : model == 3 ? 0x1E0 : 0x201C;
    case StorageRule::TiffPsd:
        switch (model) {
        case 1:
            return 0x2002;
        case 3:
            return 0x21E0;
        case 4:
            return 0x2E00;
        default:
            return 0x201C;
        }
    case StorageRule::Hdr:
        return model == 4 ? 0x2E00 : 0x201C;
    }
    return set;
}

// Throwing here is what lets the getters use m_Row unchecked.
CatalogFormat::CatalogFormat(int id) : m_Row(catalogRow(id))
{
    if (!m_Row)
        throw std::invalid_argument("no catalog row for this format id");
}

} // namespace Orvik::Document::FileFormat

#pragma once
// The constant answers of the fourteen format classes, one row each, and one
// factory slot per row. A format class answers its constants from its row
// (CatalogFormat); its own source fills the row's slot, and the registry
// creates formats only through filled slots, so an empty slot registers
// nothing.

#include "fileformats/FileFormatBase.h"

#include <cstdint>

namespace Orvik::Document::FileFormat {

enum FormatId : int {
    FormatOrvik = 0,
    FormatBMP = 1,
    FormatPNG = 2,
    FormatJpeg = 3,
    FormatTiff = 4,
    FormatPSD = 5,
    FormatHDR = 6,
    FormatPSB = 7,
    FormatODI = 8,
    FormatSVG = 9,
    FormatPDF = 10,
    FormatWebp = 11,
    FormatLibRaw = 12,
    FormatTGA = 15,
};

// How a class maps a requested colour model, sample type and pixel-format
// set to what it stores.
enum class StorageRule { Same, BmpTga, PngLike, Jpeg, Pdf, TiffPsd, Hdr };

using FormatFactory = FileFormatBase* (*)();

struct FormatCatalogRow {
    const char* className;
    int id;
    const char* extension;
    const char* filter;
    std::uint32_t features;
    std::uint32_t maxDimension;
    StorageRule rule;
};

// The row of a format id; null for an unused id.
const FormatCatalogRow* catalogRow(int id);
// All rows in id order.
const FormatCatalogRow* catalogRows(int* count);

// The factory slots. Filling a slot of an unused id does nothing.
void setFormatFactory(int id, FormatFactory factory);
FormatFactory formatFactory(int id);

int storedColorModel(StorageRule rule, int model);
int storedSampleType(StorageRule rule, int type);
DataStorage::ChannelSet storedPixelFormat(StorageRule rule, DataStorage::ChannelSet set);

// The constant operations answered from one catalog row.
class CatalogFormat : public FileFormatBase {
public:
    explicit CatalogFormat(int id);

    quintptr GetReservedValue() const override { return 0; }
    const char* GetDefaultExtension() const override { return m_Row->extension; }
    const char* GetFilterString() const override { return m_Row->filter; }
    std::uint32_t GetFeatures() const override { return m_Row->features; }
    std::uint32_t GetMaxDimension() const override { return m_Row->maxDimension; }
    int GetFormatId() const override { return m_Row->id; }
    int GetSupportedColorModel(int model) const override { return storedColorModel(m_Row->rule, model); }
    int GetSupportedSampleType(int type) const override { return storedSampleType(m_Row->rule, type); }
    DataStorage::ChannelSet GetSupportedPixelFormat(DataStorage::ChannelSet set) const override
    {
        return storedPixelFormat(m_Row->rule, set);
    }

    // Whether a side of this many pixels is accepted (compared unsigned).
    bool acceptsSize(std::uint32_t side) const { return side <= GetMaxDimension(); }

private:
    const FormatCatalogRow* m_Row;
};

} // namespace Orvik::Document::FileFormat

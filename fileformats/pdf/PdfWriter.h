#pragma once
// Lays a PDF 1.7 file out byte for byte: header, catalog, the objects of
// each page when it ends, the information dictionary, the page tree root,
// the cross-reference table and the trailer. Every write is checked: a
// failure throws FileFormatError "Write error!" and stops the writer for
// good (nothing is written twice, nothing more is written afterwards).

#include "document/MetaData.h"
#include "fileformats/pdf/PdfObjects.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>

class QIODevice;

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document::FileFormat::PDF {

// A real as PDF wants it: fixed-point, at most six significant digits, no
// trailing zeros, never an exponent ("0.24", "1", "0.000072"). Non-finite
// values give "0".
QByteArray formatReal(double value);

// Compresses the colour samples of plane (alpha and other channels left
// out, 16-bit samples high byte first) onto device; the bytes written.
// Throws "Write error!" when a write or deflate fails; one progress step
// (and cancellation check) per tile row.
qint64 writeImageSamples(QIODevice* device, const DataStorage::PixelPlane& plane,
                         DataStorage::ProgressData* progress = nullptr);

class Writer {
public:
    struct PageState {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t pageNumber = 0;
        std::int32_t contentsNumber = 0;
        double scale = 1.0; // points per pixel
    };

    // The largest offset the 10-digit field of a table entry holds.
    static constexpr qint64 kLargestOffset = 9999999999LL;

    // Writes the header and the catalog; device is open for writing and
    // must outlive the writer.
    explicit Writer(QIODevice* device);
    // Completes the file when close has not run and nothing failed; errors
    // are dropped here (call close to see them).
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Writes the open page's objects, the information dictionary, the page
    // tree root, the table and the trailer; afterwards the writer writes
    // nothing more. Throws "Write error!".
    void close();
    bool failed() const { return m_Failed; }
    // Where the image samples report their steps (none by default).
    void setProgress(DataStorage::ProgressData* progress) { m_pProgress = progress; }

    // The page operations, in the order a save calls them.
    void setInfo(const MetaData::ptr_t& metadata);
    void beginPage(std::int32_t width, std::int32_t height);
    // Before placeImage: sizes the page in points for that many pixels per inch.
    void setPageResolution(double resolution);
    void placeImage(const DataStorage::PixelPlane& plane, std::int32_t x, std::int32_t y);
    void endPage();

    // The layout steps.
    void writeValue(const Object& value);
    void writeDictionary(const DictionaryMap& map, bool lineFeedFirst);
    void writeStream(StreamData& stream);
    void writeIndirectObject(std::int32_t number, const Object& value);
    void flushPendingObjects();
    void finish();
    void writeXref();
    void writeXrefEntry(qint64 offset, int generation, char type);
    // The device position as the offset of object number.
    void recordOffset(std::int32_t number);

    const Object& information() const { return m_Info; }
    const std::map<std::int32_t, Object>& pending() const { return m_Pending; }

private:
    void put(const char* bytes, qint64 size);
    void put(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    DictionaryData& pageDictionary();

    QIODevice* m_pDevice;
    Object m_Catalog;
    Object m_PageRoot;
    Object m_Info;
    std::map<std::int32_t, Object> m_Pending;
    int m_Depth = 0;
    char m_LastChar = '\n';
    std::map<std::int32_t, qint64> m_Offsets;
    std::int32_t m_ImageCounter = 0;
    std::int32_t m_LastNumber = 2;
    std::optional<PageState> m_Page;
    bool m_Failed = false;
    DataStorage::ProgressData* m_pProgress = nullptr;
};

} // namespace Orvik::Document::FileFormat::PDF

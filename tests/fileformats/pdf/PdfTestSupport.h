#pragma once
// What the PDF tests share: devices that record or refuse writes, planes
// made from bytes, saving through the format, and the outside tools.

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/pdf/FileFormatPDF.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Tile.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QProcess>
#include <QStringList>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace PdfTest {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelFormat;
using Orvik::DataStorage::PixelPlane;

inline const QByteArray kHeader("%PDF-1.7\n%\xD3\xB6\xCF\xB2\xF6\n", 16);

// Keeps every write (and its size); refuses writes from byte refuseAt on,
// or only the one write that crosses it when once is set. pos() adds base.
class RecordingDevice : public QIODevice {
public:
    explicit RecordingDevice(qint64 refuseAt = -1, bool once = false, qint64 base = 0)
        : m_RefuseAt(refuseAt), m_Once(once), m_Base(base)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 pos() const override { return m_Base + QIODevice::pos(); }
    QByteArray bytes;
    std::vector<qint64> chunks;
    int refused = 0;
    qint64 writtenAfterRefusal = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_RefuseAt >= 0 && bytes.size() + size > m_RefuseAt && !(m_Once && refused > 0)) {
            ++refused;
            return -1;
        }
        if (refused > 0)
            writtenAfterRefusal += size;
        bytes.append(data, int(size));
        chunks.push_back(size);
        return size;
    }

private:
    qint64 m_RefuseAt;
    bool m_Once;
    qint64 m_Base;
};

inline QByteArray inflateAll(const QByteArray& z)
{
    QByteArray out;
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return out;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData()));
    s.avail_in = uInt(z.size());
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        result = inflate(&s, Z_NO_FLUSH);
        out.append(chunk, int(sizeof chunk - s.avail_out));
    }
    inflateEnd(&s);
    return result == Z_STREAM_END ? out : QByteArray("inflate failed");
}

// A plane of the channels set with element type, filled from interleaved samples.
inline PixelPlane makePlane(ChannelSet set, int type, int width, int height, const void* samples)
{
    PixelPlane plane(set, type, {width, height});
    const PixelFormat format(set, type);
    Orvik::DataStorage::tSetData(plane, plane.rect(), samples, unsigned(width * format.pixelSize()), format);
    return plane;
}

// Smooth interleaved samples: channel c of pixel (x, y) ramps along both axes.
inline std::vector<std::uint16_t> smoothSamples(int width, int height, int channels, int maxValue)
{
    std::vector<std::uint16_t> s(std::size_t(width * height * channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                s[std::size_t((y * width + x) * channels + c)] =
                    std::uint16_t((std::int64_t(maxValue) * ((x * (c + 1) + y * (3 - c % 3)) % 97)) / 96);
    return s;
}

inline std::vector<std::uint8_t> toBytes(const std::vector<std::uint16_t>& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The standard section of metadata, for writing.
inline MetaDataSection* standardSection(MetaData::ptr_t& metadata)
{
    return metadata.detach()->SectionForEdit("/STD").detach();
}

// Saves through the format on a buffer; the bytes, ok and the last error.
struct SaveResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

inline SaveResult saveThroughFormat(const PixelPlane& plane, const MetaData::ptr_t& metadata,
                                    QIODevice* device = nullptr,
                                    Orvik::DataStorage::ProgressData* progress = nullptr)
{
    FileFormatPDF format;
    SaveOptionsRef options = format.CreateSaveOptions(2, plane.getColorType(), plane.size(), 0, 0, QString());
    FileSaveOptionsBase* request = options.data();
    request->m_Plane = plane;
    request->m_MetaData = metadata;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    request->m_pDevice = device ? device : &buffer;
    SaveResult r;
    r.ok = format.Save(request, progress);
    r.bytes = buffer.data();
    r.error = format.m_LastError;
    return r;
}

// Runs an outside tool; its standard output (and error, when asked) or "<tool failed>".
inline QByteArray runTool(const QString& program, const QStringList& args, bool withErrors = false,
                          int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(withErrors ? QProcess::MergedChannels : QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return "<" + program.toUtf8() + " missing: install qpdf poppler-utils librsvg2-bin>";
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

} // namespace PdfTest

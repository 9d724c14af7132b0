#pragma once
// Two small formats for the registry's tests, answering the PNG and JPEG
// rows of the catalog. A file is a signature, the width and height (u32,
// little-endian) and one grey byte that fills the plane. Knobs let a test
// make a load or a save fail with a message.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FormatCatalog.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>

namespace FileFormatsTest {

using namespace Orvik::Document::FileFormat;

struct Knobs {
    QString loadError;    // thrown by LoadPlane when not empty
    QString saveError;    // thrown by Save when not empty
    bool zeroWidth = false; // the PNG stand-in loads a document of width 0
    std::function<void(QIODevice*)> whileSaving; // called by Save with the device written to
    int loads = 0;
};
inline Knobs& knobs()
{
    static Knobs k;
    return k;
}

class SignatureFormat : public CatalogFormat {
public:
    SignatureFormat(int id, QByteArray signature) : CatalogFormat(id), m_Signature(std::move(signature)) {}

    bool CheckFile(QIODevice* device) override
    {
        if (!openForReading(device)) {
            m_LastError = textCanNotOpen();
            return false;
        }
        device->seek(0);
        const bool match = device->peek(m_Signature.size()) == m_Signature;
        if (!match)
            m_LastError = textBadFileFormat();
        return match;
    }
    bool LoadPlane(QIODevice* device, Orvik::DataStorage::PixelPlane* plane, Orvik::DataStorage::ProfileRef*,
                   Orvik::Document::MetaData::ptr_t*, QImage*, Orvik::DataStorage::ProgressData* progress) override
    {
        ++knobs().loads;
        if (!CheckFile(device))
            return false;
        return runGuarded("SignatureFormat::LoadPlane()", true, [&] {
            if (!knobs().loadError.isEmpty())
                throw FileFormatError(knobs().loadError);
            BaseReadWrite stream(device, kByteOrderII);
            stream.skip(m_Signature.size());
            const std::uint32_t w = stream.readU32();
            const std::uint32_t h = stream.readU32();
            const std::uint8_t grey = stream.readU8();
            if (w > 4096 || h > 4096)
                throwFileFormatError("Bad File Format");
            stepOrThrowIfCanceled(progress);
            const bool empty = knobs().zeroWidth && GetFormatId() == FormatPNG;
            *plane = Orvik::DataStorage::PixelPlane(0x2, Orvik::DataStorage::kTypeUInt8,
                                                    {empty ? 0 : int(w), int(h)});
            if (!empty)
                plane->getWritableChannel(1)->fillRect(plane->rect(), &grey);
            return true;
        });
    }
    bool LoadMetaInfo(QIODevice*, Orvik::Document::MetaData::ptr_t*) override { return false; }
    SaveOptionsRef CreateSaveOptions(int model, int type, Orvik::ISize, std::uint32_t source, std::uint32_t lost,
                                     const QString& group) override
    {
        return make(model, type, source, lost, group, false);
    }
    SaveOptionsRef CreateSaveOptionsWithPage(int model, int type, Orvik::ISize, std::uint32_t source,
                                             std::uint32_t lost, const QString& group) override
    {
        return make(model, type, source, lost, group, true);
    }
    bool Save(FileSaveOptionsBase* request, Orvik::DataStorage::ProgressData* progress) override
    {
        return runGuarded("SignatureFormat::Save()", true, [&] {
            BaseReadWrite stream(request->m_pDevice, kByteOrderII);
            stream.writeBytes(m_Signature.constData(), m_Signature.size());
            stream.writeU32(std::uint32_t(request->m_Plane.width()));
            stream.writeU32(std::uint32_t(request->m_Plane.height()));
            stepOrThrowIfCanceled(progress);
            if (knobs().whileSaving)
                knobs().whileSaving(request->m_pDevice);
            if (!knobs().saveError.isEmpty())
                throw FileFormatError(knobs().saveError);
            return stream.writeU8(7) == 1;
        });
    }

    // A file this format loads: w x h filled with grey.
    QByteArray file(std::uint32_t w, std::uint32_t h, std::uint8_t grey) const
    {
        QByteArray bytes = m_Signature;
        for (std::uint32_t v : {w, h})
            bytes.append(reinterpret_cast<const char*>(&v), 4);
        bytes.append(char(grey));
        return bytes;
    }

private:
    SaveOptionsRef make(int model, int type, std::uint32_t source, std::uint32_t lost, const QString& group,
                        bool page)
    {
        if (GetFormatId() == FormatJpeg)
            return SaveOptionsRef(new FileSaveOptionsJpeg(this, model, type, source, lost, group, page));
        return SaveOptionsRef(new FileSaveOptionsPNG(this, model, type, source, lost, group, page));
    }

    QByteArray m_Signature;
};

inline FileFormatBase* makeTestPng()
{
    return new SignatureFormat(FormatPNG, QByteArrayLiteral("TPNG"));
}
inline FileFormatBase* makeTestJpeg()
{
    return new SignatureFormat(FormatJpeg, QByteArrayLiteral("TJPG"));
}

// Fills the PNG and JPEG slots for the scope of a test.
class TestFactories {
public:
    TestFactories()
    {
        setFormatFactory(FormatPNG, &makeTestPng);
        setFormatFactory(FormatJpeg, &makeTestJpeg);
        knobs() = Knobs();
    }
    ~TestFactories()
    {
        setFormatFactory(FormatPNG, nullptr);
        setFormatFactory(FormatJpeg, nullptr);
        knobs() = Knobs();
    }
};

} // namespace FileFormatsTest

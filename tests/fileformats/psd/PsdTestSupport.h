#pragma once
// PSD and PSB files made byte by byte for the reader's tests (their own
// PackBits and deflate coding, independent of the product's), the plane
// and file helpers the tests share, and the format's load and save in one
// call each.

#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/GimpHome.h"
#include "support/ToolOutput.h"

#include <QBuffer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace PsdTest {

using namespace Orvik::Document::FileFormat;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::DataChannel;
using Orvik::DataStorage::PixelPlane;
using Orvik::DataStorage::ProfileRef;
using Orvik::Document::MetaData;

inline void be16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 8)).append(char(v));
}
inline void be32(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
inline void be64(QByteArray& b, std::uint64_t v)
{
    be32(b, std::uint32_t(v >> 32));
    be32(b, std::uint32_t(v));
}
inline QByteArray dbl(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    QByteArray b;
    be64(b, bits);
    return b;
}
inline std::uint32_t rd32(const QByteArray& b, int at)
{
    return qFromBigEndian<std::uint32_t>(reinterpret_cast<const uchar*>(b.constData() + at));
}
inline std::uint16_t rd16(const QByteArray& b, int at)
{
    return qFromBigEndian<std::uint16_t>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// One "8BIM" resource block with a name.
inline QByteArray resource(std::uint16_t id, const QByteArray& data, const QByteArray& name = QByteArray())
{
    QByteArray b("8BIM");
    be16(b, id);
    b.append(char(name.size())).append(name);
    if ((name.size() & 1) == 0)
        b.append('\0');
    be32(b, std::uint32_t(data.size()));
    b.append(data);
    if (data.size() & 1)
        b.append('\0');
    return b;
}

// PackBits the way a simple writer does: uniform stretches of 3 or more as
// runs, everything else as literals of at most 128 bytes.
inline QByteArray testPackBits(const QByteArray& row)
{
    QByteArray out;
    int i = 0;
    const int n = row.size();
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run)).append(row[i]);
            i += run;
            continue;
        }
        const int len = std::min(n - i, 128 > run ? run : 128);
        out.append(char(len - 1)).append(row.mid(i, len));
        i += len;
    }
    return out;
}

inline QByteArray deflateBytes(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 6);
    out.resize(int(size));
    return out;
}

// The prediction of compression 3 on one stored row (big-endian samples).
inline QByteArray predictRow(const QByteArray& row, int depth)
{
    QByteArray out = row;
    if (depth == 8) {
        for (int i = out.size() - 1; i > 0; --i)
            out[i] = char(std::uint8_t(row[i]) - std::uint8_t(row[i - 1]));
    } else if (depth == 16) {
        for (int i = out.size() / 2 - 1; i > 0; --i) {
            const std::uint16_t d = std::uint16_t(rd16(row, 2 * i) - rd16(row, 2 * i - 2));
            out[2 * i] = char(d >> 8);
            out[2 * i + 1] = char(d);
        }
    } else {
        const int w = row.size() / 4;
        QByteArray planes(row.size(), '\0');
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                planes[k * w + x] = row[4 * x + k];
        out = planes;
        for (int i = out.size() - 1; i > 0; --i)
            out[i] = char(std::uint8_t(planes[i]) - std::uint8_t(planes[i - 1]));
    }
    return out;
}

struct PsdContent {
    std::uint16_t version = 1;
    std::uint16_t channels = 3;
    std::uint32_t width = 4;
    std::uint32_t height = 3;
    std::uint16_t depth = 8;
    std::uint16_t mode = 3;
    QByteArray colorModeData;
    QByteArray resources;
    QByteArray layerSection;
    int compression = 0;
    // Stored rows (big-endian samples), channel after channel.
    std::vector<std::vector<QByteArray>> rows;
};

inline QByteArray buildPsd(const PsdContent& s)
{
    QByteArray b("8BPS");
    be16(b, s.version);
    b.append(QByteArray(6, '\0'));
    be16(b, s.channels);
    be32(b, s.height);
    be32(b, s.width);
    be16(b, s.depth);
    be16(b, s.mode);
    be32(b, std::uint32_t(s.colorModeData.size()));
    b.append(s.colorModeData);
    be32(b, std::uint32_t(s.resources.size()));
    b.append(s.resources);
    if (s.version == 2)
        be64(b, std::uint64_t(s.layerSection.size()));
    else
        be32(b, std::uint32_t(s.layerSection.size()));
    b.append(s.layerSection);
    be16(b, std::uint32_t(s.compression));
    if (s.compression == 1) {
        QByteArray data;
        for (const auto& channel : s.rows)
            for (const QByteArray& row : channel) {
                const QByteArray packed = testPackBits(row);
                if (s.version == 2)
                    be32(b, std::uint32_t(packed.size()));
                else
                    be16(b, std::uint32_t(packed.size()));
                data.append(packed);
            }
        b.append(data);
    } else if (s.compression == 2 || s.compression == 3) {
        QByteArray data;
        for (const auto& channel : s.rows)
            for (const QByteArray& row : channel)
                data.append(s.compression == 3 ? predictRow(row, s.depth) : row);
        b.append(deflateBytes(data));
    } else {
        for (const auto& channel : s.rows)
            for (const QByteArray& row : channel)
                b.append(row);
    }
    return b;
}

// Samples of one channel of a plane, row by row, in its element type.
inline std::vector<std::uint8_t> samples(const PixelPlane& plane, int id)
{
    const DataChannel* c = plane.getChannel(id);
    if (!c)
        return {};
    std::vector<std::uint8_t> out(std::size_t(c->width()) * std::size_t(c->height()) *
                                  std::size_t(c->elementSize()));
    Orvik::DataStorage::getData(*c, c->rect(), out.data(), 0);
    return out;
}

inline std::vector<std::uint16_t> samples16(const PixelPlane& plane, int id)
{
    const std::vector<std::uint8_t> b = samples(plane, id);
    std::vector<std::uint16_t> out(b.size() / 2);
    std::memcpy(out.data(), b.data(), out.size() * 2);
    return out;
}

inline std::vector<float> samplesF(const PixelPlane& plane, int id)
{
    const std::vector<std::uint8_t> b = samples(plane, id);
    std::vector<float> out(b.size() / 4);
    std::memcpy(out.data(), b.data(), out.size() * 4);
    return out;
}

inline void fillChannel(PixelPlane& plane, int id, const std::vector<std::uint8_t>& bytes)
{
    DataChannel* c = plane.getWritableChannel(id);
    Orvik::DataStorage::setData(*c, c->rect(), bytes.data(), 0);
}

// An RGBA cut-out: colours everywhere, alpha 0 outside (3, 2)-(17, 9),
// opaque inside up to x = 10 and graded after.
inline PixelPlane cutOut(int w = 21, int h = 12)
{
    PixelPlane plane(ChannelSet(0x201C), -1, ISize{w, h});
    for (int id : {2, 3, 4, 13}) {
        std::vector<std::uint8_t> v(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= 3 && x < 17 && y >= 2 && y < 9;
                v[std::size_t(y * w + x)] =
                    std::uint8_t(id == 13 ? (inside ? (x < 10 ? 255 : 60 + 10 * x) : 0)
                                          : (x * 11 + y * 17 + id * 40) % 256);
            }
        fillChannel(plane, id, v);
    }
    return plane;
}

// A saved plane against what its merged image loads back as. RGB colour of
// translucent pixels goes over white and back: it must agree within one
// step premultiplied ((c * a) / max); clear pixels keep no colour; opaque
// pixels, alpha and every other model agree exactly. Empty when they agree.
inline std::string overWhiteDifference(const PixelPlane& got, const PixelPlane& want)
{
    const DataChannel* wa = want.getChannel(13);
    const DataChannel* first = want.getChannel(*want.getChannels().begin());
    const int type = first ? first->type() : -1;
    const double max = type == -1 ? 255.0 : type == -2 ? 65535.0 : 1.0;
    const double step = type == -3 ? 1e-5 : 1.0;
    const auto values = [&](const PixelPlane& p, int id) {
        const std::vector<std::uint8_t> b = samples(p, id);
        std::vector<double> v;
        if (type == -1)
            v.assign(b.begin(), b.end());
        else if (type == -2)
            for (std::uint16_t x : samples16(p, id))
                v.push_back(x);
        else
            for (float x : samplesF(p, id))
                v.push_back(x);
        return v;
    };
    const bool rgb = want.hasChannel(2);
    const std::vector<double> alpha = wa ? values(want, 13) : std::vector<double>();
    for (int id : want.getChannels()) {
        const std::vector<double> g = values(got, id), w = values(want, id);
        if (g.size() != w.size())
            return "channel " + std::to_string(id) + ": sizes differ";
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double a = id == 13 || !rgb || alpha.empty() ? max : alpha[i];
            const bool ok = a >= max ? g[i] == w[i] : a <= 0 || std::abs(g[i] - w[i]) * a / max <= step;
            if (!ok)
                return "channel " + std::to_string(id) + " sample " + std::to_string(i) + ": " +
                       std::to_string(g[i]) + " vs " + std::to_string(w[i]) + " at alpha " + std::to_string(a);
        }
    }
    return std::string();
}

struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfileRef profile;
    MetaData::ptr_t meta;
};

inline Loaded loadPlane(const QByteArray& bytes, bool withMeta = true)
{
    Loaded l;
    FileFormatPSD format;
    QBuffer buffer;
    buffer.setData(bytes);
    l.meta = MetaData::ptr_t(new MetaData);
    l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, withMeta ? &l.meta : nullptr, nullptr, nullptr);
    l.error = format.m_LastError;
    return l;
}

// The layer records of a file as the section reader leaves them, with the
// message that stopped it; and the document a layered file opens as.
struct Read {
    QString error;
    std::vector<PsdLayerRecord> records;
};

inline Read readRecords(const QByteArray& file, const std::set<std::uint32_t>& selected = {})
{
    Read out;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    try {
        psd.readHeader();
        psd.readColorModeData(26);
        psd.readImageResources(psd.imageResourcesOffset, makeContainerNode());
        psd.selectedLayerIds = selected;
        psd.readLayerAndMaskInfo(psd.layerAndMaskOffset, true);
    } catch (const FileFormatError& e) {
        out.error = e.message();
    }
    out.records = psd.layerRecords;
    return out;
}

struct Doc {
    bool ok = false;
    QString error;
    Orvik::Document::DocumentList list;
    const Orvik::Document::DocumentData* doc() const { return list.current(); }
};

inline void loadDoc(const QByteArray& bytes, Doc& d, std::uint32_t flags = 0)
{
    FileFormatPSD format;
    format.m_Flags = flags;
    QBuffer buffer;
    buffer.setData(bytes);
    d.ok = format.LoadData(&buffer, &d.list, nullptr);
    d.error = format.m_LastError;
}

// A save through the format object as the registry runs it, with the
// transparency, profile and EXIF choices given.
struct SaveChoices {
    bool alpha = true;
    bool profile = true;
    bool exif = true;
    int version = 1;
    int sampleType = -1;
};

inline QByteArray savePlane(const PixelPlane& plane, const SaveChoices& c = SaveChoices(),
                            const MetaData::ptr_t& meta = MetaData::ptr_t(), QString* error = nullptr,
                            std::vector<Orvik::Document::DocPath::ptr_t> paths = {})
{
    FileFormatPSD psd;
    FileFormatPSB psb;
    FileFormatPSD& format = c.version == 2 ? psb : psd;
    const std::uint32_t source = FeatureAlpha | FeatureProfile | FeatureExif | FeaturePaths;
    SaveOptionsRef options = format.CreateSaveOptions(2, c.sampleType, plane.size(), source, 0, QString());
    FileSaveOptionsBase* request = options.data();
    request->setUsedAlpha(c.alpha);
    request->setUsedProfile(c.profile);
    request->setUsedExif(c.exif);
    request->setUsedPaths(true);
    format.PrepareSaveFromPlane(request, plane, plane.profile(), meta);
    if (!paths.empty())
        static_cast<PsdSaveRequest*>(request)->m_Paths = paths;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->m_pDevice = &buffer;
    const bool ok = format.Save(request, nullptr);
    if (error)
        *error = format.m_LastError;
    request->m_pDevice = nullptr;
    return ok ? bytes : QByteArray();
}

// The standard output of a peer program that must succeed; empty (and a
// test failure) otherwise.
inline QByteArray runPeer(const QString& program, const QStringList& args)
{
    return OrvikTest::runOutput(program, args, 300000).value_or(QByteArray());
}

// A GIMP batch script, its profile kept in home; empty when it succeeded,
// else what went wrong.
inline std::string runGimp(const QString& script, const QString& home)
{
    QProcess gimp;
    gimp.setProcessEnvironment(OrvikTest::gimpEnvironment(home));
    gimp.start("gimp-console", {"-i", "-d", "-f", "-b", script, "-b", "(gimp-quit 0)"});
    if (!gimp.waitForFinished(300000))
        return "GIMP did not finish";
    if (gimp.exitCode() != 0)
        return "GIMP failed: " + gimp.readAllStandardError().toStdString();
    return std::string();
}

// A psd-tools walk of a file's layer tree as JSON, top level first.
inline const char* const kPsdToolsTreeScript = R"(
import sys, json
from psd_tools import PSDImage
from psd_tools.constants import Tag
psd = PSDImage.open(sys.argv[1])
def walk(group):
    out = []
    for layer in group:
        item = {'name': layer.name, 'group': layer.is_group(), 'visible': layer.visible,
                'opacity': layer.opacity, 'mode': str(layer.blend_mode).split('.')[-1],
                'bbox': list(layer.bbox), 'clipping': layer.clipping_layer, 'mask': layer.has_mask(), 'kind': layer.kind,
                'lockAlpha': bool(layer._record.flags.transparency_protected),
                'fill': layer.tagged_blocks.get_data(Tag.BLEND_FILL_OPACITY, 255) if layer.tagged_blocks else 255,
                'effects': [[type(e).__name__, bool(e.enabled)] for e in layer.effects]}
        if layer.kind == 'type':
            item['text'] = layer.text
            item['engine'] = layer.engine_dict is not None and 'Editor' in layer.engine_dict
        if layer.is_group():
            item['children'] = walk(layer)
        out.append(item)
    return out
print(json.dumps(walk(psd)))
)";

// A list holding one document, current.
inline Orvik::Document::DocumentList listOf(Orvik::Document::DocumentData* doc)
{
    Orvik::Document::DocumentList list;
    list.snapshots.documents.push_back({Orvik::Document::UndoTreeDocument::ptr_t(doc), QStringLiteral("Doc")});
    list.snapshots.current = 0;
    return list;
}

// A layered save of the list's document with layers and transparency
// chosen; flags is the format's option word (0x2: text and shapes editable).
// The merged image is composite when given, else blank (transparent).
inline QByteArray saveDocument(const Orvik::Document::DocumentList& list, std::uint32_t flags = 0, int version = 1,
                               QString* error = nullptr, const PixelPlane* composite = nullptr)
{
    FileFormatPSD psd;
    FileFormatPSB psb;
    FileFormatPSD& format = version == 2 ? psb : psd;
    format.m_Flags = flags;
    const Orvik::Document::DocumentData* doc = list.current();
    const int model = doc->GetChannels().contains(1) ? 1 : doc->GetChannels().contains(5) ? 3 : 2;
    const PixelPlane blank = composite ? PixelPlane() : PixelPlane(doc->GetChannels(), doc->GetElementType(), doc->GetSize());
    const PixelPlane& plane = composite ? *composite : blank;
    const std::uint32_t source = FeatureAlpha | FeatureProfile | FeatureLayers | FeaturePaths;
    SaveOptionsRef options = format.CreateSaveOptions(model, doc->GetElementType(), plane.size(), source, 0, QString());
    FileSaveOptionsBase* request = options.data();
    request->setUsedAlpha(true);
    request->setUsedLayers(true);
    request->setUsedProfile(true);
    format.PrepareSaveFromDocument(request, list, plane);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->m_pDevice = &buffer;
    const bool ok = format.Save(request, nullptr);
    if (error)
        *error = format.m_LastError;
    request->m_pDevice = nullptr;
    return ok ? bytes : QByteArray();
}

// Where the sections of a file start, read from their lengths.
struct Sections {
    int resources = 0; // the length field of the image resources
    int layers = 0;    // the length field of the layer and mask section
    int merged = 0;    // the compression code of the merged image
};

inline Sections sections(const QByteArray& f)
{
    Sections s;
    const bool large = rd16(f, 4) == 2;
    s.resources = 26 + 4 + int(rd32(f, 26));
    s.layers = s.resources + 4 + int(rd32(f, s.resources));
    const qint64 layerLength =
        large ? (qint64(rd32(f, s.layers)) << 32) | rd32(f, s.layers + 4) : rd32(f, s.layers);
    s.merged = s.layers + (large ? 8 : 4) + int(layerLength);
    return s;
}

// The data of resource id (empty when absent).
inline QByteArray findResource(const QByteArray& f, std::uint16_t id, bool* found = nullptr)
{
    const Sections s = sections(f);
    int at = s.resources + 4;
    if (found)
        *found = false;
    while (at + 12 <= s.layers) {
        const std::uint16_t rid = rd16(f, at + 4);
        const int n = std::uint8_t(f[at + 6]);
        const int sizeAt = at + 7 + (n | 1);
        const int size = int(rd32(f, sizeAt));
        if (rid == id) {
            if (found)
                *found = true;
            return f.mid(sizeAt + 4, size);
        }
        at = sizeAt + 4 + ((size + 1) & ~1);
    }
    return QByteArray();
}

} // namespace PsdTest

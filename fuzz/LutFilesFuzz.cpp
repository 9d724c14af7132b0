// LUT files: the first byte picks the .cube or the .3dl reader, the rest is
// the file. Reads succeed or fail with the parse error; sizes stay within
// the bounds (1D 2..4096, 3D 2..256) and every number is finite. What reads
// is written as .cube and reads back equal within the writer's fixed form
// (6 decimals).

#include "FuzzSupport.h"

#include "document/adjustments/LUTFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

using namespace Orvik::Document;

bool read(QByteArray bytes, bool cube, LUTFile::sParams& p)
{
    QBuffer b(&bytes);
    p.lut = std::make_shared<cLUT_1D3_3D>();
    return cube ? LUTFile::readCube(b, p) : LUTFile::read3dl(b, p);
}

bool close(float a, float b)
{
    return std::abs(a - b) <= 5e-7f + 1e-6f * std::abs(a);
}

void checkBounds(const cLUT_1D3_3D& l)
{
    if (l.has1D)
        OrvikFuzz::check(l.size1D >= 2 && l.size1D <= 4096, "1D size " + std::to_string(l.size1D));
    if (l.has3D)
        OrvikFuzz::check(l.lattice.size >= 2 && l.lattice.size <= 256, "3D size " + std::to_string(l.lattice.size));
    for (const auto& c : l.curves)
        for (float v : c)
            OrvikFuzz::check(std::isfinite(v), "curve value not finite");
    for (float v : l.lattice.nodes)
        OrvikFuzz::check(std::isfinite(v), "lattice value not finite");
    for (int c = 0; c < 3; ++c)
        OrvikFuzz::check(std::isfinite(l.scale1D[c]) && std::isfinite(l.offset1D[c]) && std::isfinite(l.scale3D[c]) &&
                             std::isfinite(l.offset3D[c]),
                         "range not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    if (size < 1)
        return 0;
    const bool cube = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    LUTFile::sParams p;
    if (!read(bytes, cube, p)) {
        OrvikFuzz::check(p.lut && p.lut->error.startsWith(QStringLiteral("Error parsing file")), "failure without text");
        return 0;
    }
    const cLUT_1D3_3D& l = *p.lut;
    checkBounds(l);
    // Round trip through the input-range dialect, which holds both tables.
    LUTFile::sParams out = p;
    auto copy = std::make_shared<cLUT_1D3_3D>(l);
    copy->format = 3;
    copy->stages = (l.has1D ? cLUT_1D3_3D::Stage1D : 0) | (l.has3D ? cLUT_1D3_3D::Stage3D : 0);
    out.lut = copy;
    QByteArray written;
    {
        QBuffer b(&written);
        b.open(QIODevice::WriteOnly);
        if (!LUTFile::writeCube(b, out))
            return 0; // nothing to write
    }
    LUTFile::sParams back;
    OrvikFuzz::check(read(written, true, back), "written .cube does not read back: " +
                                                    back.lut->error.toStdString());
    const cLUT_1D3_3D& r = *back.lut;
    OrvikFuzz::check(r.has1D == l.has1D && r.has3D == l.has3D, "tables differ after the round trip");
    if (l.has1D)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < l.size1D; ++i)
                OrvikFuzz::check(close(l.curves[c][std::size_t(i)], r.curves[c][std::size_t(i)]), "curve differs");
    if (l.has3D) {
        OrvikFuzz::check(r.lattice.nodes.size() == l.lattice.nodes.size(), "lattice size differs");
        for (std::size_t i = 0; i < l.lattice.nodes.size(); ++i)
            OrvikFuzz::check(close(l.lattice.nodes[i], r.lattice.nodes[i]), "lattice value differs");
    }
    return 0;
}

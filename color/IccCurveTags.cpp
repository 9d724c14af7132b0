// "curv" and "para" tags: tone curves read into 16-bit tables and written
// back as the compact form while the table still matches its parameters.

#include "color/CmmLog.h"
#include "color/IccTagIO.h"

namespace Orvik::CMM::Icc {

namespace {

constexpr std::uint32_t kCurv = makeSignature("curv");
constexpr std::uint32_t kPara = makeSignature("para");
constexpr int kTableEntries = 4096; // curves read from profiles

} // namespace

std::optional<cToneCurve> readCurve(QDataStream& s, qint64 available)
{
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    cToneCurve c;
    if (type == kCurv || type == 0x9478EE00u) {
        std::uint32_t n = 0;
        s >> n;
        if (!ok(s))
            return std::nullopt;
        if (n >= 65536) {
            qCCritical(cmmLog, "Too large curve table: %d items.\n", int(n));
            corrupt(s);
            return std::nullopt;
        }
        if (n == 0) {
            c.table = {0, 65535};
        } else if (n == 1) {
            std::uint16_t g = 0;
            s >> g;
            if (!ok(s))
                return std::nullopt;
            const float gamma = float(g) / 256.0f;
            c.BuildParametric(kTableEntries, 1, &gamma);
        } else {
            // No table larger than the bytes that hold it.
            if (qint64(n) * 2 > available - 12) {
                pastTagEnd(s, "Curve table", 12 + qint64(n) * 2, available);
                return std::nullopt;
            }
            c.table.resize(n);
            readSamples(s, c.table.data(), n, false);
        }
    } else if (type == kPara) {
        std::uint16_t f = 0, reserved = 0;
        s >> f >> reserved;
        if (!ok(s))
            return std::nullopt;
        if (f >= 5) {
            qCCritical(cmmLog, "Unknown parametric curve type '%d' found.\n", int(f));
            corrupt(s);
            return std::nullopt;
        }
        float p[7] = {};
        for (int i = 0; i < cToneCurve::paramCount(f + 1); ++i)
            p[i] = float(readS15(s) / 65536.0);
        if (!ok(s))
            return std::nullopt;
        c.BuildParametric(kTableEntries, int(f) + 1, p);
    } else {
        badType(s, type);
        return std::nullopt;
    }
    c.checksum = c.Checksum();
    if (!ok(s))
        return std::nullopt;
    return c;
}

bool writeCurve(QDataStream& s, const cToneCurve& c, int majorVersion)
{
    const bool intact = c.type >= 1 && c.type <= 5 && c.checksumValid();
    // The one-entry form holds the exponent in 8.8 bits: only an exponent
    // it holds exactly goes there, so a gamma read from a "para" tag is
    // not rounded on the way back.
    const double g = double(c.params[0]) * 256.0;
    if (intact && c.type == 1 && g >= 0.0 && g <= 65535.0 && g == double(std::int32_t(g))) {
        writeHead(s, kCurv);
        s << std::uint32_t(1) << std::uint16_t(g);
        return ok(s);
    }
    if (intact && majorVersion >= 4) { // type 1 with another exponent included
        writeHead(s, kPara);
        s << std::uint16_t(c.type - 1) << std::uint16_t(0);
        for (int i = 0; i < cToneCurve::paramCount(c.type); ++i)
            writeS15(s, c.params[i]);
        return ok(s);
    }
    if (c.table.size() > 65535)
        return false;
    writeHead(s, kCurv);
    s << std::uint32_t(c.table.size());
    for (std::uint16_t v : c.table)
        s << v;
    return ok(s);
}

} // namespace Orvik::CMM::Icc

// Fit and inversion for the built-in CMYK profile.
//
// CMYK to Lab: at every node of a uniform 4-D grid, a Gaussian-weighted
// local linear least-squares fit to the patches (a small ridge term on the
// slopes keeps it stable); the kernel widens where patches are sparse. A
// second pass fits what the grid still misses at the patches. Patches are
// taken relative to the paper, so the colorimetric tables map paper to L 100.
//
// Lab to CMYK: K comes from lightness (no black above L 65, then rising to
// 95 % at L 0); C, M and Y are solved with cLUT::EvalReverse through the
// fitted grid. When that K cannot reach the colour, or the inks pass the
// limit (300 %), other K values are tried and the closest result wins, with
// a small penalty for leaving the black curve. Over the limit, C, M and Y
// are scaled down together. 'gamt' marks nodes whose round trip misses by
// more than 2 Delta E.
//
// Everything runs in a fixed order on one thread and the header has no
// date, so the same patches always give the same bytes.

#include "color/CmykProfileMaker.h"

#include "color/CLut.h"
#include "color/ColorMath.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvik::CMM {

namespace {

constexpr std::uint32_t sig(const char (&s)[5]) { return makeSignature(s); }

// Solves the 5x5 system a x = b in place (Gaussian elimination, partial pivoting).
bool solve5(double a[5][5], double b[5])
{
    for (int c = 0; c < 5; ++c) {
        int p = c;
        for (int r = c + 1; r < 5; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (std::fabs(a[p][c]) < 1e-300)
            return false;
        if (p != c) {
            for (int k = 0; k < 5; ++k)
                std::swap(a[p][k], a[c][k]);
            std::swap(b[p], b[c]);
        }
        for (int r = c + 1; r < 5; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 5; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int c = 4; c >= 0; --c) {
        double s = b[c];
        for (int k = c + 1; k < 5; ++k)
            s -= a[c][k] * b[k];
        b[c] = s / a[c][c];
    }
    return true;
}

constexpr int kNeighbours = 10;
constexpr double kReach = 0.5;

// What a node's fit takes from the patch positions alone: the kernel width
// and the weighted normal matrix (with its ridge). Both passes share them.
struct sNodeFit {
    double inv2h2 = 0.0;
    double ata[5][5] = {};
};

// One smoothing pass: the local fit of `values` (three per patch) at every
// node. `fits` is filled on the first pass and reused on the next.
std::vector<double> smoothOnGrid(const std::vector<std::array<double, 4>>& at,
                                 const std::vector<std::array<double, 3>>& values, const sCmykProfileSettings& s,
                                 std::vector<sNodeFit>& fits)
{
    const int n = s.a2bPoints;
    const double ridge = 1e-4;
    const std::size_t nodeCount = std::size_t(n) * n * n * n;
    const bool reuse = fits.size() == nodeCount;
    if (!reuse)
        fits.assign(nodeCount, sNodeFit());
    std::vector<double> nodes, dist(at.size());
    nodes.reserve(nodeCount * 3);
    std::size_t node = 0;
    for (int i0 = 0; i0 < n; ++i0)
        for (int i1 = 0; i1 < n; ++i1)
            for (int i2 = 0; i2 < n; ++i2)
                for (int i3 = 0; i3 < n; ++i3, ++node) {
                    const double u[4] = {double(i0) / (n - 1), double(i1) / (n - 1), double(i2) / (n - 1),
                                         double(i3) / (n - 1)};
                    // The kNeighbours + 1 smallest distances, ascending.
                    double nearest[kNeighbours + 1];
                    std::size_t kept = 0;
                    for (std::size_t i = 0; i < at.size(); ++i) {
                        const auto& d = at[i];
                        const double e = (d[0] - u[0]) * (d[0] - u[0]) + (d[1] - u[1]) * (d[1] - u[1]) +
                                         (d[2] - u[2]) * (d[2] - u[2]) + (d[3] - u[3]) * (d[3] - u[3]);
                        dist[i] = e;
                        if (reuse || (kept == kNeighbours + 1 && !(e < nearest[kNeighbours])))
                            continue;
                        std::size_t j = kept < kNeighbours + 1 ? kept++ : kNeighbours;
                        for (; j > 0 && e < nearest[j - 1]; --j)
                            nearest[j] = nearest[j - 1];
                        nearest[j] = e;
                    }
                    sNodeFit& fit = fits[node];
                    if (!reuse) {
                        // Widen the kernel where patches are sparse, so that several carry each node.
                        const double h = std::max(double(s.bandwidth), std::sqrt(nearest[kNeighbours]) * kReach);
                        fit.inv2h2 = 1.0 / (2.0 * h * h);
                    }
                    const double inv2h2 = fit.inv2h2;
                    double atb[3][5] = {};
                    for (std::size_t i = 0; i < at.size(); ++i) {
                        const auto& d = at[i];
                        const double x[5] = {1.0, d[0] - u[0], d[1] - u[1], d[2] - u[2], d[3] - u[3]};
                        const double w = std::exp(-dist[i] * inv2h2);
                        if (w < 1e-200)
                            continue;
                        const double v[3] = {values[i][0], values[i][1], values[i][2]};
                        for (int r = 0; r < 5; ++r) {
                            const double wr = w * x[r];
                            if (!reuse)
                                for (int c = r; c < 5; ++c)
                                    fit.ata[r][c] += wr * x[c];
                            for (int o = 0; o < 3; ++o)
                                atb[o][r] += wr * v[o];
                        }
                    }
                    if (!reuse) {
                        for (int r = 0; r < 5; ++r)
                            for (int c = 0; c < r; ++c)
                                fit.ata[r][c] = fit.ata[c][r];
                        // The ridge scales with the local weight: a node far from every patch gets a flat fit.
                        const double scale = fit.ata[0][0] > 1e-12 ? fit.ata[0][0] : 1e-12;
                        for (int r = 1; r < 5; ++r)
                            fit.ata[r][r] += ridge * scale;
                    }
                    for (int o = 0; o < 3; ++o) {
                        double a[5][5], b[5];
                        for (int r = 0; r < 5; ++r) {
                            b[r] = atb[o][r];
                            for (int c = 0; c < 5; ++c)
                                a[r][c] = fit.ata[r][c];
                        }
                        nodes.push_back(solve5(a, b) ? b[0] : 0.0);
                    }
                }
    return nodes;
}

void encodeNodes(const std::vector<double>& nodes, cLUT& lut)
{
    for (std::size_t i = 0; i < nodes.size(); i += 3)
        encodeLab16({float(nodes[i]), float(nodes[i + 1]), float(nodes[i + 2])}, &lut.table[i]);
}

// A smooth fit, then a second pass on what the grid still misses at the
// patches (the smoothing flattens curvature).
cLUT fitA2B(const std::vector<sCmykPatch>& patches, const sCIELab& paper, const sCmykProfileSettings& s)
{
    cLUT lut(s.a2bPoints, 4, 3);
    std::vector<std::array<double, 4>> at;
    std::vector<std::array<double, 3>> labs;
    for (const sCmykPatch& p : patches) {
        const sCIELab rel = paperRelativeLab(p.lab, paper);
        at.push_back({p.cmyk[0], p.cmyk[1], p.cmyk[2], p.cmyk[3]});
        labs.push_back({rel.L, rel.a, rel.b});
    }
    std::vector<sNodeFit> fits;
    std::vector<double> nodes = smoothOnGrid(at, labs, s, fits);
    encodeNodes(nodes, lut);
    std::vector<std::array<double, 3>> misses;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        std::uint16_t in[4], out[kMaxChannels];
        for (int c = 0; c < 4; ++c)
            in[c] = saturate16(double(patches[i].cmyk[c]) * 65535.0);
        lut.Eval(in, out);
        const sCIELab got = decodeLab16(out);
        misses.push_back({labs[i][0] - got.L, labs[i][1] - got.a, labs[i][2] - got.b});
    }
    const std::vector<double> correction = smoothOnGrid(at, misses, s, fits);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i] += correction[i];
    encodeNodes(nodes, lut);
    return lut;
}

struct sSolved {
    std::uint16_t cmyk[4] = {};
    float error = 0.0f;
};

sCIELab labOf(const cLUT& a2b, const std::uint16_t cmyk[4])
{
    std::uint16_t out[kMaxChannels];
    a2b.Eval(cmyk, out);
    return decodeLab16(out);
}

// One attempt at a fixed K: solve C, M, Y, then keep the inks within the limit.
sSolved solveAt(const cLUT& a2b, const std::uint16_t target[3], float k, float limit)
{
    sSolved r;
    const std::uint16_t goal[4] = {target[0], target[1], target[2], saturate16(double(k) * 65535.0)};
    a2b.EvalReverse(goal, r.cmyk, nullptr);
    const double cmy = double(r.cmyk[0]) + r.cmyk[1] + r.cmyk[2];
    const double room = (double(limit) - k) * 65535.0;
    if (cmy > room) {
        const double f = room > 0.0 ? room / cmy : 0.0;
        for (int i = 0; i < 3; ++i)
            r.cmyk[i] = std::uint16_t(std::floor(r.cmyk[i] * f));
    }
    r.error = labDistance(labOf(a2b, r.cmyk), decodeLab16(target));
    return r;
}

sSolved solveNode(const cLUT& a2b, const std::uint16_t target[3], float limit)
{
    const float k0 = cmykBlackFor(decodeLab16(target).L);
    sSolved best = solveAt(a2b, target, k0, limit);
    if (best.error <= 0.5f)
        return best;
    float bestScore = best.error;
    for (int step = 0; step <= 16; ++step) {
        const float k = float(step) / 16.0f;
        const sSolved r = solveAt(a2b, target, k, limit);
        const float score = r.error + 4.0f * std::fabs(k - k0);
        if (score < bestScore) {
            bestScore = score;
            best = r;
        }
    }
    return best;
}

} // namespace

std::vector<sCmykPatch> readCmykPatches(const QString& path)
{
    std::vector<sCmykPatch> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    QStringList fields;
    int col[7];
    bool inFormat = false, inData = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line == QLatin1String("BEGIN_DATA_FORMAT")) {
            inFormat = true;
            continue;
        }
        if (line == QLatin1String("END_DATA_FORMAT")) {
            inFormat = false;
            static const char* names[7] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
            for (int i = 0; i < 7; ++i)
                if ((col[i] = fields.indexOf(QLatin1String(names[i]))) < 0)
                    return {};
            continue;
        }
        if (inFormat) {
            fields += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            continue;
        }
        if (line == QLatin1String("BEGIN_DATA")) {
            if (fields.isEmpty())
                return {};
            inData = true;
            continue;
        }
        if (line == QLatin1String("END_DATA"))
            break;
        if (!inData || line.isEmpty())
            continue;
        const QStringList v = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.size() != fields.size())
            return {};
        float x[7];
        for (int i = 0; i < 7; ++i) {
            bool ok = false;
            x[i] = v[col[i]].toFloat(&ok);
            if (!ok || !std::isfinite(x[i]) || (i < 4 && (x[i] < 0.0f || x[i] > 100.0f)))
                return {};
        }
        sCmykPatch p;
        for (int i = 0; i < 4; ++i)
            p.cmyk[i] = x[i] / 100.0f;
        p.lab = {x[4], x[5], x[6]};
        out.push_back(p);
    }
    return out;
}

sCIELab paperRelativeLab(const sCIELab& measured, const sCIELab& paper)
{
    const sCIEXYZ m = labToXyz(measured), w = labToXyz(paper);
    return xyzToLab({m.X * kD50.X / w.X, m.Y * kD50.Y / w.Y, m.Z * kD50.Z / w.Z});
}

float cmykBlackFor(float lightness)
{
    const float t = std::min(std::max((65.0f - lightness) / 65.0f, 0.0f), 1.0f);
    return 0.95f * std::pow(t, 1.3f);
}

cProfile::ptr_t makeCmykProfile(const std::vector<sCmykPatch>& patches, const sCmykProfileSettings& s)
{
    const sCmykPatch* paper = nullptr;
    for (const sCmykPatch& p : patches)
        if (p.cmyk[0] == 0.0f && p.cmyk[1] == 0.0f && p.cmyk[2] == 0.0f && p.cmyk[3] == 0.0f) {
            paper = &p;
            break;
        }
    if (!paper || patches.size() <= std::size_t(kNeighbours))
        return cProfile::ptr_t();

    const cLUT a2b = fitA2B(patches, paper->lab, s);
    const int n = s.b2aPoints;
    cLUT b2a(n, 3, 4), gamt(n, 3, 1);
    std::size_t at = 0;
    for (int i0 = 0; i0 < n; ++i0)
        for (int i1 = 0; i1 < n; ++i1)
            for (int i2 = 0; i2 < n; ++i2, ++at) {
                const std::uint16_t target[3] = {std::uint16_t(roundHalfAway(i0 * 65535.0 / (n - 1))),
                                                 std::uint16_t(roundHalfAway(i1 * 65535.0 / (n - 1))),
                                                 std::uint16_t(roundHalfAway(i2 * 65535.0 / (n - 1)))};
                const sSolved r = solveNode(a2b, target, s.inkLimit);
                for (int c = 0; c < 4; ++c)
                    b2a.table[at * 4 + c] = r.cmyk[c];
                gamt.table[at] = r.error > 2.0f ? saturate16(double(r.error) * 655.35) : 0;
            }

    cProfile::ptr_t p(new cProfile);
    cProfile& w = *p.data();
    w.version = 0x02100000u;
    w.deviceClass = sig("prtr");
    w.colorSpace = sig("CMYK");
    w.pcs = sig("Lab ");
    w.setTag(sig("desc"), QStringLiteral("Quillmere CMYK coated"));
    w.setTag(sig("cprt"), QStringLiteral("www.quillmere.org"));
    w.setTag(sig("wtpt"), labToXyz(paper->lab));
    for (std::uint32_t t : {sig("A2B0"), sig("A2B1"), sig("A2B2")})
        w.setTag(t, a2b);
    for (std::uint32_t t : {sig("B2A0"), sig("B2A1"), sig("B2A2")})
        w.setTag(t, b2a);
    w.setTag(sig("gamt"), gamt);
    return p;
}

QByteArray makeCmykProfileBytes(const std::vector<sCmykPatch>& patches, const sCmykProfileSettings& s)
{
    cProfile::ptr_t p = makeCmykProfile(patches, s);
    if (!p)
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!p.data()->saveToDevice(&buffer))
        return QByteArray();
    buffer.close();
    return bytes;
}

} // namespace Orvik::CMM

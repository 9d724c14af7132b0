// Random LUT files against OpenColorIO: files ociobakelut bakes from random
// transforms, hand-written files of the forms and variants we read, and files
// our writers write; each mapped by us and by OpenColorIO on the same random
// inputs (out-of-domain values, lattice nodes and corners among them), all
// of a file in one 5 x 5 x 5 probe.
#include "LUTInteropSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace LUTSeeded {

using namespace Orvik::Document;
using namespace LUTInteropSupport;
using Rng = std::mt19937;

constexpr int kProbe = 5;
constexpr int kInputs = kProbe * kProbe * kProbe;
// The largest lattice OpenColorIO reads.
constexpr int kOcioMax3D = 129;

int uniformInt(Rng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

double uniform(Rng& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

bool chance(Rng& rng, double p)
{
    return uniform(rng, 0, 1) < p;
}

// Sizes from lo to hi, small ones more often.
int sizeBetween(Rng& rng, int lo, int hi)
{
    const double u = uniform(rng, 0, 1);
    return std::min(hi, lo + int(u * u * u * (hi - lo + 1)));
}

// Lattice sizes: mostly small, now and then up to the largest we read.
int latticeSize(Rng& rng, int hi)
{
    const double u = uniform(rng, 0, 1);
    if (hi > 65 && u > 0.97)
        return sizeBetween(rng, std::min(hi, 130), hi);
    if (hi > 33 && u > 0.88)
        return sizeBetween(rng, 34, std::min(hi, 129));
    return sizeBetween(rng, 2, std::min(hi, 33));
}

// A number with at most four decimals, written the same by every writer.
double decimals4(double v)
{
    return std::round(v * 1e4) / 1e4;
}

std::string num(double v, int form)
{
    char b[64];
    std::snprintf(b, sizeof b, form == 0 ? "%.9g" : form == 1 ? "%.6f" : "%.8e", v);
    return b;
}

// A smooth table with some crosstalk and a little noise, in roughly lo..hi.
struct Look {
    explicit Look(Rng& rng)
    {
        for (auto& row : m)
            for (double& v : row)
                v = uniform(rng, -0.25, 0.35);
        for (int c = 0; c < 3; ++c) {
            m[c][c] += uniform(rng, 0.6, 1.1);
            g[c] = uniform(rng, 0.5, 2.0);
            o[c] = uniform(rng, -0.1, 0.1);
        }
        noise = chance(rng, 0.5) ? uniform(rng, 0, 0.03) : 0;
    }
    // The noise shrinks with the cells of a table of n entries per axis, so
    // that no table is steeper than float lookups agree on.
    Look sized(int n) const
    {
        Look l = *this;
        l.noise *= std::min(1.0, 8.0 / std::max(1, n - 1));
        return l;
    }
    Triple at(Rng& rng, double r, double gr, double b) const
    {
        const double in[3] = {std::pow(r, g[0]), std::pow(gr, g[1]), std::pow(b, g[2])};
        Triple out;
        for (int c = 0; c < 3; ++c)
            out[std::size_t(c)] = float(m[c][0] * in[0] + m[c][1] * in[1] + m[c][2] * in[2] + o[c] +
                                        (noise > 0 ? uniform(rng, -noise, noise) : 0));
        return out;
    }
    double m[3][3], g[3], o[3], noise;
};

// Random inputs around a domain: corners, lattice nodes, out-of-domain
// values on both sides and values inside.
std::vector<Triple> inputsFor(Rng& rng, const float lo[3], const float hi[3], int nodes)
{
    std::vector<Triple> in(kInputs);
    for (std::size_t k = 0; k < in.size(); ++k)
        for (int c = 0; c < 3; ++c) {
            const double a = lo[c], b = hi[c], w = b - a;
            double v;
            switch (uniformInt(rng, 0, k < 8 ? 0 : 5)) {
            case 0: v = ((k >> c) & 1) ? b : a; break; // the first eight are the corners
            case 1: v = nodes > 1 ? a + w * uniformInt(rng, 0, nodes - 1) / (nodes - 1) : a; break;
            case 2: v = a - w * uniform(rng, 0.01, 0.3); break;
            case 3: v = b + w * uniform(rng, 0.01, 0.4); break;
            default: v = a + w * uniform(rng, 0, 1); break;
            }
            in[k][std::size_t(c)] = float(v);
        }
    return in;
}

// The domain of a LUT's first stage, and its grid.
void domainOf(const cLUT_1D3_3D& l, float lo[3], float hi[3], int& nodes)
{
    const bool one = (l.stages & cLUT_1D3_3D::Stage1D) && l.has1D;
    const bool range = one ? l.has1DRange : l.has3DRange;
    const float* s = one ? l.scale1D : l.scale3D;
    const float* o = one ? l.offset1D : l.offset3D;
    for (int c = 0; c < 3; ++c) {
        lo[c] = range ? -o[c] / s[c] : 0.f;
        hi[c] = range ? lo[c] + 1.f / s[c] : 1.f;
    }
    nodes = one ? l.size1D : l.lattice.size;
}

// What a hand-written file holds, mapped apart from the code: input range,
// clamp to [0, 1], linear curve, tetrahedral lattice lookup.
struct Ref {
    int n1 = 0;
    std::vector<double> curve[3];
    double lo1[3] = {0, 0, 0}, hi1[3] = {1, 1, 1};
    int n3 = 0;
    std::vector<Triple> nodes; // red slowest, blue fastest
    double lo3[3] = {0, 0, 0}, hi3[3] = {1, 1, 1};

    static double unit(double v, double lo, double hi, int n, int& i)
    {
        const double t = std::clamp((v - lo) / (hi - lo), 0.0, 1.0) * (n - 1);
        i = std::min(int(t), n - 2);
        return t - i;
    }
    Triple map(const Triple& in) const
    {
        double v[3] = {in[0], in[1], in[2]};
        if (n1)
            for (int c = 0; c < 3; ++c) {
                int i;
                const double f = unit(v[c], lo1[c], hi1[c], n1, i);
                v[c] = curve[c][std::size_t(i)] + f * (curve[c][std::size_t(i) + 1] - curve[c][std::size_t(i)]);
            }
        if (!n3)
            return {float(v[0]), float(v[1]), float(v[2])};
        int base[3];
        double f[3];
        for (int c = 0; c < 3; ++c)
            f[c] = unit(v[c], lo3[c], hi3[c], n3, base[c]);
        // Walk from the low corner along the axes, largest fraction first.
        int order[3] = {0, 1, 2};
        std::sort(order, order + 3, [&](int a, int b) { return f[a] > f[b]; });
        int at[3] = {base[0], base[1], base[2]};
        auto node = [&](const int* ix) { return nodes[std::size_t((ix[0] * n3 + ix[1]) * n3 + ix[2])]; };
        Triple prev = node(at);
        double out[3] = {prev[0], prev[1], prev[2]};
        for (int axis : order) {
            ++at[axis];
            const Triple next = node(at);
            for (int c = 0; c < 3; ++c)
                out[c] += f[axis] * (double(next[std::size_t(c)]) - prev[std::size_t(c)]);
            prev = next;
        }
        return {float(out[0]), float(out[1]), float(out[2])};
    }
};

// OpenColorIO drops a .3dl shaper that lies within 2 codes of the even
// spacing everywhere; we drop it within 1 code. Between the two the files
// differ by rule, and OpenColorIO is compared with our reading less its curve.
bool ocioDropsShaper(const std::string& text)
{
    std::istringstream s(text);
    std::string line;
    while (std::getline(s, line)) {
        std::istringstream l(line);
        std::vector<long> v;
        for (long x; l >> x;)
            v.push_back(x);
        if (v.size() <= 3 || !l.eof())
            continue;
        const long top = *std::max_element(v.begin(), v.end());
        const double full = top <= 511 ? 255 : top <= 2047 ? 1023 : top <= 8191 ? 4095 : 65535;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::abs(double(i) * full / double(v.size() - 1) - double(v[i])) >= 2)
                return false;
        return true;
    }
    return false;
}

// The largest value of the .3dl lines of three integers.
long largest3dlEntry(const std::string& text)
{
    std::istringstream s(text);
    std::string line;
    long top = 0;
    while (std::getline(s, line)) {
        std::istringstream l(line);
        long v[4], k = 0;
        while (k < 4 && l >> v[k])
            ++k;
        if (k == 3 && l.eof())
            top = std::max({top, v[0], v[1], v[2]});
    }
    return top;
}

// A number as written and as read back.
double written(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

struct Case {
    std::string name; // file name in the folder
    std::string how;  // how it was made, for the messages
    // Set: OpenColorIO's reading of the file must also match this record
    // (what our writer was given).
    std::shared_ptr<const cLUT_1D3_3D> given;
    bool ocio = true; // within the sizes and line lengths OpenColorIO reads
    std::shared_ptr<Ref> ref; // hand-written files
    QByteArray editorData;    // what our writer was given
    bool shaperDropped = false;
    LUTFile::sParams ours;
    std::vector<Triple> in;
};

// ---- Files baked by ociobakelut ----------------------------------------

std::string cdlChain(Rng& rng, bool crosstalk)
{
    std::string s;
    const int steps = uniformInt(rng, 1, 4);
    bool sat = false;
    for (int i = 0; i < steps; ++i) {
        char b[160];
        switch (uniformInt(rng, 0, crosstalk ? 3 : 2)) {
        case 0:
            std::snprintf(b, sizeof b, " --power %.4f %.4f %.4f", uniform(rng, 0.4, 2.5), uniform(rng, 0.4, 2.5),
                          uniform(rng, 0.4, 2.5));
            break;
        case 1:
            std::snprintf(b, sizeof b, " --slope %.4f %.4f %.4f", uniform(rng, 0.5, 1.6), uniform(rng, 0.5, 1.6),
                          uniform(rng, 0.5, 1.6));
            break;
        case 2:
            std::snprintf(b, sizeof b, " --offset %.4f %.4f %.4f", uniform(rng, -0.1, 0.1), uniform(rng, -0.1, 0.1),
                          uniform(rng, -0.1, 0.1));
            break;
        default:
            std::snprintf(b, sizeof b, " --sat %.4f", uniform(rng, 0.0, 2.0));
            sat = true;
            break;
        }
        s += b;
    }
    if (crosstalk && !sat)
        s += " --sat " + num(decimals4(uniform(rng, 0.2, 1.8)), 1);
    return s;
}

// A configuration whose shaper space makes ociobakelut write a 1D shaper
// before the lattice, over an input range from the shaper's inverse.
std::string shaperConfig(Rng& rng)
{
    const double scale = decimals4(uniform(rng, 0.4, 1.2)), offset = decimals4(uniform(rng, -0.1, 0.05));
    const double expo = decimals4(uniform(rng, 0.35, 1.0));
    std::ostringstream s;
    s << "ocio_profile_version: 2\nroles:\n  default: lin\n  scene_linear: lin\nfile_rules:\n"
         "  - !<Rule> {name: Default, colorspace: lin}\ncolorspaces:\n  - !<ColorSpace>\n    name: lin\n"
         "  - !<ColorSpace>\n    name: shp\n    from_scene_reference: !<GroupTransform>\n      children:\n"
         "        - !<MatrixTransform> {matrix: ["
      << scale << ", 0, 0, 0, 0, " << scale << ", 0, 0, 0, 0, " << scale << ", 0, 0, 0, 0, 1], offset: [" << offset
      << ", " << offset << ", " << offset << ", 0]}\n"
      << "        - !<ExponentTransform> {value: [" << expo << ", " << expo << ", " << expo << ", 1]}\n"
      << "  - !<ColorSpace>\n    name: out\n    from_scene_reference: !<CDLTransform> {slope: ["
      << decimals4(uniform(rng, 0.7, 1.3)) << ", " << decimals4(uniform(rng, 0.7, 1.3)) << ", "
      << decimals4(uniform(rng, 0.7, 1.3)) << "], power: [" << decimals4(uniform(rng, 0.6, 1.6)) << ", "
      << decimals4(uniform(rng, 0.6, 1.6)) << ", " << decimals4(uniform(rng, 0.6, 1.6))
      << "], sat: " << decimals4(uniform(rng, 0.3, 1.7)) << "}\n";
    return s.str();
}

// ---- Hand-written files ---------------------------------------------

// Lines of a file, joined with LF or CRLF.
std::string joinLines(const std::vector<std::string>& lines, bool crlf)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + (crlf ? "\r\n" : "\n");
    return s;
}

std::string keyword(Rng& rng, std::string k)
{
    if (chance(rng, 0.2))
        for (char& c : k)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// Comment lines; true when one has blanks before its '#'.
bool commentLines(Rng& rng, std::vector<std::string>& out)
{
    static const char* texts[] = {"# Title: Seeded look", "#Copyright: nobody", "# created by hand",
                                  "#a free comment, with commas", "#", "  # indented"};
    bool indented = false;
    for (int i = uniformInt(rng, 0, 3); i > 0; --i) {
        const int k = uniformInt(rng, 0, 5);
        indented = indented || k == 5;
        out.push_back(texts[k]);
    }
    return indented;
}

// A .cube file of either dialect: 1D, 3D, or a shaper and a lattice.
std::string handCube(Rng& rng, int max3D, std::string& how, Ref& ref, bool& indented)
{
    const bool domain = chance(rng, 0.5);
    const int kind = uniformInt(rng, 0, domain ? 1 : 2); // 0 1D, 1 3D, 2 both
    const bool crlf = chance(rng, 0.3), blanks = chance(rng, 0.5);
    const int form = uniformInt(rng, 0, 2);
    const int n1 = kind != 1 ? sizeBetween(rng, 2, cLUT_1D3_3D::kMax1DSize) : 0;
    const int n3 = kind != 0 ? latticeSize(rng, max3D) : 0;
    ref.n1 = n1;
    ref.n3 = n3;
    how = std::string(domain ? "domain" : "input-range") + " cube, 1D " + std::to_string(n1) + ", 3D " +
          std::to_string(n3) + (crlf ? ", CRLF" : "");
    std::vector<std::string> header, lines;
    indented = commentLines(rng, lines);
    if (n1)
        header.push_back(keyword(rng, "LUT_1D_SIZE") + " " + std::to_string(n1));
    if (n3)
        header.push_back(keyword(rng, "LUT_3D_SIZE") + " " + std::to_string(n3));
    if (domain) {
        if (chance(rng, 0.5))
            header.push_back(keyword(rng, "TITLE") + " \"a seeded title\"");
        if (chance(rng, 0.8)) {
            std::string mn = keyword(rng, "DOMAIN_MIN"), mx = keyword(rng, "DOMAIN_MAX");
            for (int c = 0; c < 3; ++c) {
                const double lo = chance(rng, 0.3) ? 0.0 : decimals4(uniform(rng, -0.2, 0.3));
                const double hi = chance(rng, 0.3) ? 1.0 : decimals4(uniform(rng, 0.7, 2.5));
                mn += " " + num(lo, form);
                mx += " " + num(hi, form);
                (n1 ? ref.lo1 : ref.lo3)[c] = written(num(lo, form));
                (n1 ? ref.hi1 : ref.hi3)[c] = written(num(hi, form));
            }
            header.push_back(mn);
            header.push_back(mx);
        }
    } else {
        for (int s = 0; s < 2; ++s)
            if ((s ? n3 : n1) && chance(rng, 0.7)) {
                const double lo = chance(rng, 0.3) ? 0.0 : decimals4(uniform(rng, -0.2, 0.3));
                const double hi = decimals4(uniform(rng, 0.7, 2.5));
                header.push_back(keyword(rng, s ? "LUT_3D_INPUT_RANGE" : "LUT_1D_INPUT_RANGE") + " " + num(lo, form) +
                                 " " + num(hi, form));
                for (int c = 0; c < 3; ++c) {
                    (s ? ref.lo3 : ref.lo1)[c] = written(num(lo, form));
                    (s ? ref.hi3 : ref.hi1)[c] = written(num(hi, form));
                }
            }
    }
    std::shuffle(header.begin(), header.end(), rng);
    for (const std::string& h : header) {
        lines.push_back(h);
        // Comments are fine anywhere before the data in both of OpenColorIO's readers.
        if (chance(rng, 0.2))
            lines.push_back("# between keywords");
        if (blanks && chance(rng, 0.3))
            lines.push_back("");
    }
    if (blanks)
        lines.push_back(chance(rng, 0.5) ? "" : "   ");
    const Look look(rng), l1 = look.sized(n1), l3 = look.sized(n3);
    Triple back;
    auto row = [&](const Triple& t) {
        std::string l;
        for (int c = 0; c < 3; ++c) {
            const std::string v = num(t[std::size_t(c)], form);
            back[std::size_t(c)] = float(written(v));
            l += (c ? (chance(rng, 0.05) ? "\t" : " ") : "") + v;
        }
        return l;
    };
    for (int i = 0; i < n1; ++i) {
        const double x = double(i) / (n1 - 1);
        lines.push_back(row(l1.at(rng, x, x, x)));
        for (int c = 0; c < 3; ++c)
            ref.curve[c].push_back(back[std::size_t(c)]);
    }
    ref.nodes.resize(std::size_t(n3) * n3 * n3);
    for (int b = 0; b < n3; ++b)
        for (int g = 0; g < n3; ++g)
            for (int r = 0; r < n3; ++r) {
                lines.push_back(row(l3.at(rng, double(r) / (n3 - 1), double(g) / (n3 - 1), double(b) / (n3 - 1))));
                ref.nodes[std::size_t((r * n3 + g) * n3 + b)] = back;
            }
    if (domain && chance(rng, 0.3))
        lines.push_back("# a comment after the data");
    return joinLines(lines, crlf);
}

// A .3dl file: an optional shaper line, integer lattice entries of 10, 12
// or 16 bits, with the keyword lines and comments some writers add.
std::string hand3dl(Rng& rng, int max3D, std::string& how, Ref& ref, bool& longLine)
{
    const bool crlf = chance(rng, 0.3);
    const int n = latticeSize(rng, max3D);
    ref.n3 = n;
    static const int depths[] = {1023, 4095, 65535};
    const int full = depths[uniformInt(rng, 0, 2)];
    const int shaperKind = uniformInt(rng, 0, 2); // 0 none, 1 evenly spaced, 2 a curve
    const int ns = shaperKind ? sizeBetween(rng, 4, cLUT_1D3_3D::kMax1DSize) : 0;
    const int shaperFull = chance(rng, 0.5) ? 1023 : 4095;
    how = "3dl, 3D " + std::to_string(n) + " at " + std::to_string(full) + ", shaper " + std::to_string(ns) +
          (shaperKind == 2 ? " curved" : "") + (crlf ? ", CRLF" : "");
    std::vector<std::string> lines;
    commentLines(rng, lines);
    if (chance(rng, 0.4)) {
        lines.push_back("3DMESH");
        lines.push_back("Mesh " + std::to_string(uniformInt(rng, 1, 6)) + " 12");
    }
    if (ns) {
        const double gamma = uniform(rng, 0.45, 0.8);
        std::string s;
        for (int i = 0; i < ns; ++i) {
            const double x = double(i) / (ns - 1);
            // A curve far from the even spacing: both readers apply it.
            const double y = shaperKind == 2 ? std::pow(x, gamma) : x;
            const int v = int(std::lround(y * shaperFull));
            s += (i ? " " : "") + std::to_string(v);
            if (shaperKind == 2)
                for (auto& curve : ref.curve)
                    curve.push_back(double(v) / shaperFull);
        }
        if (shaperKind == 2)
            ref.n1 = ns;
        longLine = s.size() + (crlf ? 1 : 0) > 4095; // a CR counts
        lines.push_back(s);
    }
    if (chance(rng, 0.5))
        lines.push_back("");
    const Look look = Look(rng).sized(n);
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                Triple t = look.at(rng, double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1));
                // The full scale once, so that the largest value names the bit depth.
                if (r == n - 1 && g == n - 1 && b == n - 1)
                    t = {1, 1, 1};
                std::string l;
                Triple node;
                for (int c = 0; c < 3; ++c) {
                    const int v = int(std::lround(std::clamp(double(t[std::size_t(c)]), 0.0, 1.0) * full));
                    l += (c ? " " : "") + std::to_string(v);
                    node[std::size_t(c)] = float(double(v) / full);
                }
                lines.push_back(l);
                ref.nodes.push_back(node);
            }
    if (chance(rng, 0.4)) {
        lines.push_back("");
        lines.push_back("LUT8");
        lines.push_back("gamma 1.0");
    }
    return joinLines(lines, crlf);
}

// ---- Records our writers write --------------------------------------

std::shared_ptr<cLUT_1D3_3D> randomRecord(Rng& rng, int max3D, bool& cube, std::string& how)
{
    auto l = std::make_shared<cLUT_1D3_3D>();
    cube = chance(rng, 0.6);
    l->format = cube ? uniformInt(rng, 2, 3) : 1;
    const int kind = uniformInt(rng, 0, l->format == 2 ? 1 : 2); // 0 1D, 1 3D, 2 both
    const Look look(rng);
    if (kind != 1) {
        const int n = sizeBetween(rng, 2, cLUT_1D3_3D::kMax1DSize);
        l->set1DSize(n);
        const Look l1 = look.sized(n);
        for (int i = 0; i < n; ++i) {
            const double x = double(i) / (n - 1);
            const Triple t = l1.at(rng, x, x, x);
            for (int c = 0; c < 3; ++c)
                l->curves[c][std::size_t(i)] = t[std::size_t(c)];
        }
        l->has1D = true;
    }
    if (kind != 0) {
        const int n = latticeSize(rng, max3D);
        l->set3DSize(n);
        const Look l3 = look.sized(n);
        float* p = l->lattice.nodes.data();
        for (int r = 0; r < n; ++r)
            for (int g = 0; g < n; ++g)
                for (int b = 0; b < n; ++b, p += 3) {
                    const Triple t = l3.at(rng, double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1));
                    std::copy(t.begin(), t.end(), p);
                }
        l->has3D = true;
    }
    l->stages = l->format == 2 ? (kind == 0 ? 1 : 2) : (kind == 0 ? 1 : kind == 1 ? 2 : 3);
    // Ranges: per channel in the domain dialect, one for all in the other.
    for (int s = 0; s < 2; ++s) {
        if (!(l->stages & (1 << s)) || l->format == 1 || chance(rng, 0.3))
            continue;
        float* scale = s ? l->scale3D : l->scale1D;
        float* offset = s ? l->offset3D : l->offset1D;
        (s ? l->has3DRange : l->has1DRange) = true;
        double lo = decimals4(uniform(rng, -0.2, 0.3)), hi = decimals4(uniform(rng, 0.7, 2.5));
        for (int c = 0; c < 3; ++c) {
            if (l->format == 2 && c > 0) {
                lo = decimals4(uniform(rng, -0.2, 0.3));
                hi = decimals4(uniform(rng, 0.7, 2.5));
            }
            scale[c] = float(1.0 / (hi - lo));
            offset[c] = -float(lo) * scale[c];
        }
    }
    how = std::string(l->format == 1 ? "3dl" : l->format == 2 ? "domain cube" : "input-range cube") + " of ours, 1D " +
          std::to_string(l->has1D ? l->size1D : 0) + ", 3D " + std::to_string(l->has3D ? l->lattice.size : 0);
    return l;
}

void dressUp(Rng& rng, LUTFile::sParams& p)
{
    if (chance(rng, 0.5))
        p.title = QStringLiteral("Seeded  look");
    if (chance(rng, 0.5))
        p.comments << QStringLiteral("a comment") << QString(300, QLatin1Char('w'));
    if (chance(rng, 0.3))
        p.author = QStringLiteral("the test");
    if (chance(rng, 0.5))
        p.editorData = QByteArray(uniformInt(rng, 1, 200), 'j');
}

// A table darker than 1/8 has no .3dl scale a reader takes right: our
// writer refuses it.
bool tooDarkFor3dl(const cLUT_1D3_3D& l)
{
    auto top = [](const float* v, std::size_t n) {
        float t = 0.f;
        for (std::size_t i = 0; i < n; ++i)
            t = std::max(t, std::min(v[i], 1.f));
        return t;
    };
    const bool one = l.has1D && (l.stages & 1) && l.size1D >= 2;
    const bool three = l.has3D && (l.stages & 2) && l.lattice.size >= 2;
    return (one && top(l.curves[0].data(), l.curves[0].size()) * 65535 < 8191.5) ||
           (three && top(l.lattice.nodes.data(), l.lattice.nodes.size()) * 65535 < 8191.5);
}

// ---- The run ---------------------------------------------------------

// Cases of one seed; bakes go to the script, files of their own are written.
struct SeedCases {
    std::vector<Case> cases;
    std::string bakes;
};

void makeCases(unsigned seed, const Scratch& dir, bool big, SeedCases& out)
{
    Rng rng(seed);
    const int max3D = big ? cLUT_1D3_3D::kMax3DSize : 17;
    const int maxOcio3D = big ? kOcioMax3D : 17;
    const std::string tag = "s" + std::to_string(seed) + "_";
    std::vector<std::string> readable; // files OpenColorIO reads, for --lut
    for (int i = 0; i < 3; ++i) {
        Case c;
        const bool cube = chance(rng, 0.5);
        c.name = tag + "hand" + std::to_string(i) + (cube ? ".cube" : ".3dl");
        c.ref = std::make_shared<Ref>();
        bool odd = false;
        const std::string text =
            cube ? handCube(rng, max3D, c.how, *c.ref, odd) : hand3dl(rng, max3D, c.how, *c.ref, odd);
        writeText(dir.file(c.name), text);
        // OpenColorIO reads lattices up to 129, lines up to 4095 bytes (it
        // drops the rest of a .3dl after a longer one) and no .cube comment
        // with blanks before its '#': for those files, the formula alone.
        c.ocio = c.ref->n3 <= kOcioMax3D && !odd;
        if (!c.ocio)
            c.how += ", for the formula only";
        if (c.ocio)
            readable.push_back(c.name);
        out.cases.push_back(c);
    }
    for (int i = 0; i < 2; ++i) {
        Case c;
        bool cube;
        auto rec = randomRecord(rng, maxOcio3D, cube, c.how);
        c.name = tag + "ours" + std::to_string(i) + (cube ? ".cube" : ".3dl");
        LUTFile::sParams p;
        dressUp(rng, p);
        p.lut = rec;
        if (!writeLut(dir.file(c.name), p)) {
            EXPECT_TRUE(!cube && tooDarkFor3dl(*rec)) << c.how;
            continue;
        }
        c.editorData = p.editorData;
        if (cube)
            c.given = rec;
        out.cases.push_back(c);
        readable.push_back(c.name);
    }
    static const char* formats[] = {"iridas_cube", "resolve_cube", "flame", "lustre", "resolve_cube"};
    for (int i = 0; i < 3; ++i) {
        const int f = uniformInt(rng, 0, 4);
        const bool shaper = f == 4, threeDL = f == 2 || f == 3;
        // resolve_cube bakes a 1D table of the cube size when nothing mixes the channels.
        const bool crosstalk = f != 1 || chance(rng, 0.5);
        const int n = crosstalk ? latticeSize(rng, maxOcio3D) : sizeBetween(rng, 2, cLUT_1D3_3D::kMax1DSize);
        Case c;
        c.name = tag + "bake" + std::to_string(i) + (threeDL ? ".3dl" : ".cube");
        std::string cmd = "ociobakelut --format " + std::string(formats[f]) + " --cubesize " + std::to_string(n);
        if (threeDL || shaper)
            // OpenColorIO's .3dl reader takes lines of 4095 bytes, so not its own longer shapers.
            cmd += " --shapersize " +
                   std::to_string(sizeBetween(rng, threeDL ? 4 : 2, threeDL ? 819 : cLUT_1D3_3D::kMax1DSize));
        if (shaper) {
            const std::string cfg = dir.file(tag + "bake" + std::to_string(i) + ".ocio");
            writeText(cfg, shaperConfig(rng));
            cmd += " --iconfig " + OrvikTest::shellArg(cfg) + " --inputspace lin --shaperspace shp --outputspace out";
        } else {
            std::string chain = cdlChain(rng, crosstalk);
            if (crosstalk && !readable.empty() && chance(rng, 0.4)) {
                const std::size_t pick = std::size_t(uniformInt(rng, 0, int(readable.size()) - 1));
                const std::string lut = " --lut " + dir.arg(readable[pick]);
                chain = chance(rng, 0.5) ? lut + chain : chain + lut;
            }
            cmd += chain;
        }
        c.how = cmd;
        out.bakes += cmd + " " + dir.arg(c.name) + "\n";
        out.cases.push_back(c);
        readable.push_back(c.name);
    }
}

void checkSeeds(const std::vector<unsigned>& seeds, bool big)
{
    const Scratch dir("lutseeded", std::getenv("ORVIK_LUT_KEEP") != nullptr);
    std::vector<Case> cases;
    std::string bakes;
    for (unsigned seed : seeds) {
        SeedCases s;
        makeCases(seed, dir, big, s);
        cases.insert(cases.end(), s.cases.begin(), s.cases.end());
        bakes += s.bakes;
    }
    runScript(dir, "bake.sh", bakes);

    // Read every file; what we read of a baked file is written back in both forms.
    Rng rng(seeds.empty() ? 0 : seeds.front());
    std::vector<Case> back;
    // A bake whose lattice lies below 128 throughout is no .3dl to either reader.
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                               [&](const Case& c) {
                                   return c.name.find("bake") != std::string::npos &&
                                          c.name.compare(c.name.size() - 4, 4, ".3dl") == 0 &&
                                          largest3dlEntry(OrvikTest::fileString(dir.file(c.name))) < 128;
                               }),
                cases.end());
    for (Case& c : cases) {
        ASSERT_TRUE(readLut(dir.file(c.name), c.ours))
            << c.name << " (" << c.how << "): " << c.ours.lut->error.toStdString() << "\n"
            << (c.name.find("bake") != std::string::npos ? OrvikTest::fileString(dir.file("bake.sh.log"))
                                                         : std::string());
        EXPECT_EQ(c.ours.editorData, c.editorData) << c.name;
        c.shaperDropped = c.name.compare(c.name.size() - 4, 4, ".3dl") == 0 &&
                          ocioDropsShaper(OrvikTest::fileString(dir.file(c.name)));
        float lo[3], hi[3];
        int nodes;
        domainOf(*c.ours.lut, lo, hi, nodes);
        c.in = inputsFor(rng, lo, hi, nodes);
        if (c.name.find("bake") == std::string::npos)
            continue;
        for (const char* ext : {".cube", ".3dl"}) {
            Case w;
            w.name = c.name + ".ours" + ext;
            w.how = "written back from " + c.name;
            if (!writeLut(dir.file(w.name), c.ours)) {
                EXPECT_TRUE(std::string(ext) == ".3dl" && tooDarkFor3dl(*c.ours.lut)) << w.name;
                continue;
            }
            if (std::string(ext) == ".cube")
                w.given = c.ours.lut;
            ASSERT_TRUE(readLut(dir.file(w.name), w.ours)) << w.name << ": " << w.ours.lut->error.toStdString();
            w.shaperDropped =
                std::string(ext) == ".3dl" && ocioDropsShaper(OrvikTest::fileString(dir.file(w.name)));
            w.in = c.in;
            back.push_back(std::move(w));
        }
    }
    for (Case& w : back)
        cases.push_back(std::move(w));

    // One probe per file, one bake each, all in one run.
    std::vector<Points> points(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].ocio)
            points[i] = {dir.file(cases[i].name), cases[i].in};
    const OcioOutputs ocio = ocioMap(dir, points);

    for (const Case& c : cases) {
        if (!c.ref)
            continue;
        int bad = 0;
        for (std::size_t k = 0; k < c.in.size() && bad < 3; ++k) {
            float ours[3];
            c.ours.lut->mapRGB(c.in[k].data(), ours, false);
            const Triple want = c.ref->map(c.in[k]);
            for (int ch = 0; ch < 3; ++ch) {
                const float w = want[std::size_t(ch)];
                if (std::abs(ours[ch] - w) > 2e-5 * std::max(1.f, std::abs(w))) {
                    ++bad;
                    ADD_FAILURE() << c.name << " (" << c.how << ") at " << c.in[k][0] << " " << c.in[k][1] << " "
                                  << c.in[k][2] << " channel " << ch << ": ours " << ours[ch] << ", formula " << w;
                    break;
                }
            }
        }
    }

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (!c.ocio)
            continue;
        const std::vector<Triple>& theirs = ocio.out[i];
        ASSERT_EQ(theirs.size(), c.in.size()) << c.name << " (" << c.how << ") is refused by OpenColorIO: "
                                              << ocio.log;
        cLUT_1D3_3D lessCurve = *c.ours.lut;
        lessCurve.has1D = lessCurve.has1D && !c.shaperDropped;
        int bad = 0;
        for (std::size_t k = 0; k < c.in.size() && bad < 3; ++k) {
            float ours[3];
            lessCurve.mapRGB(c.in[k].data(), ours, false);
            float given[3] = {ours[0], ours[1], ours[2]};
            if (c.given)
                c.given->mapRGB(c.in[k].data(), given, false);
            for (int ch = 0; ch < 3; ++ch) {
                const float t = theirs[k][std::size_t(ch)];
                const double tol = 2e-5 * std::max(1.f, std::abs(t));
                if (std::abs(ours[ch] - t) > tol || std::abs(given[ch] - t) > tol) {
                    ++bad;
                    ADD_FAILURE() << c.name << " (" << c.how << ") at " << c.in[k][0] << " " << c.in[k][1] << " "
                                  << c.in[k][2] << " channel " << ch << ": ours " << ours[ch] << ", given "
                                  << given[ch] << ", OpenColorIO " << t;
                    break;
                }
            }
        }
    }
}

} // namespace LUTSeeded

// ORVIK_LUT_SEEDS (blank-separated) hunts with others, at full sizes unless
// ORVIK_LUT_SMALL is set.
TEST(LUTSeededInterop, RandomFilesMapAsOpenColorIOMapsThem)
{
    LUTSeeded::checkSeeds({1, 2, 5}, false);
}

TEST(LUTSeededInterop, DISABLED_Hunt)
{
    std::vector<unsigned> seeds;
    if (const char* env = std::getenv("ORVIK_LUT_SEEDS")) {
        std::istringstream s(env);
        for (unsigned v; s >> v;)
            seeds.push_back(v);
    }
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        LUTSeeded::checkSeeds({seed}, !std::getenv("ORVIK_LUT_SMALL"));
    }
}

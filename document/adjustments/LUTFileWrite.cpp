// Writing .cube and .3dl files.
#include "document/adjustments/LUTFile.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik::Document::LUTFile {

namespace {

// Lines to a device; once a write comes up short nothing more is written.
class LineWriter {
public:
    explicit LineWriter(QIODevice& device) : device_(device) {}
    bool text(const QByteArray& utf8)
    {
        // Set even for a blank line or a failed write; the writers read it to decide whether a
        // separating blank line is due.
        any = true;
        return put(utf8 + '\n');
    }
    bool text(const QString& line) { return text(line.toUtf8()); }
    bool bytes(const QByteArray& b)
    {
        any = true;
        return put(b) && put(QByteArray(1, '\n'));
    }
    bool blank() { return text(QByteArray()); }
    bool ok() const { return ok_; }
    bool any = false;

private:
    bool put(const QByteArray& b)
    {
        if (!ok_)
            return false;
        // A count other than the full size, including QIODevice's -1 on error, latches the
        // failure, so callers may check ok() late.
        if (device_.write(b) != b.size())
            ok_ = false;
        return ok_;
    }
    QIODevice& device_;
    bool ok_ = true;
};

// General notation, 6 significant digits.
void general(QByteArray& out, double v)
{
    // std::to_chars ignores the locale, so the decimal separator stays a dot: 0.1f comes out as
    // 0.1 at this precision.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, int(r.ptr - buf));
}

// Fixed notation, 6 decimals.
void fixed(QByteArray& out, double v)
{
    // The largest double has 309 digits before the point; with sign, point and 6 decimals that
    // makes 317 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, int(r.ptr - buf));
}

// The int conversion drops the fraction, so 2.5 becomes 3 and -2.5 becomes -3.
int roundHalfAway(double v)
{
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}

// Two entries at least, since a curve needs a spacing, and all three channels must reach size1D
// because writeCube indexes each curve that far.
bool has1D(const cLUT_1D3_3D& l)
{
    return l.has1D && l.size1D >= 2 && (l.stages & cLUT_1D3_3D::Stage1D) && int(l.curves[0].size()) >= l.size1D &&
           int(l.curves[1].size()) >= l.size1D && int(l.curves[2].size()) >= l.size1D;
}

bool has3D(const cLUT_1D3_3D& l)
{
    return l.has3D && l.lattice.size >= 2 && (l.stages & cLUT_1D3_3D::Stage3D) && l.lattice.dims == 3 &&
           l.lattice.channels == 3;
}

bool writeHeader(LineWriter& w, const sParams& s, bool cube, bool titleLine)
{
    // simplified() folds line breaks and runs of blanks into single spaces, so no text can spill
    // onto a line without its '#'.
    const QString t = s.title.simplified(), c = s.copyright.simplified(), a = s.author.simplified();
    if (titleLine && !t.isEmpty())
        w.text(QStringLiteral("#Title: ") + t);
    for (const QString& comment : s.comments) {
        const QString text = comment.simplified();
        if (text.isEmpty())
            continue;
        if (!cube) {
            w.text(QStringLiteral("#") + text);
            continue;
        }
        // Long comments wrap at a space before 250 bytes.
        QByteArray rest = text.toUtf8();
        while (rest.size() >= 250) {
            // The search starts at index 249, so with '#' a line has at most 250 bytes. The space
            // at the cut is dropped; a run without one is cut at 249 bytes. Each pass removes at
            // least one byte, which ends the loop.
            const int space = rest.lastIndexOf(' ', 249);
            const int cut = space >= 0 ? space : 249;
            w.bytes('#' + rest.left(cut));
            rest.remove(0, space >= 0 ? cut + 1 : cut);
        }
        w.bytes('#' + rest);
    }
    if (!c.isEmpty())
        w.text(QStringLiteral("#Copyright: ") + c);
    if (!a.isEmpty())
        w.text(QStringLiteral("#Created by: ") + a);
    return w.ok();
}

bool writeEditorData(LineWriter& w, const QByteArray& data)
{
    if (data.isEmpty())
        return w.ok();
    // Rounds up to whole 80-byte pieces: 200 bytes give 279 / 80 = 3 lines, the last holding 40.
    // The count goes into the block's first line.
    const int n = (data.size() + 79) / 80;
    w.blank();
    w.text(QStringLiteral("#%1: %2 = %3, %4 = %5")
               .arg(QLatin1String(kEditorKey), QStringLiteral("Format"), QStringLiteral("JSON"),
                    QStringLiteral("Lines"))
               .arg(n));
    for (int i = 0; i < n && w.ok(); ++i)
        w.bytes('#' + data.mid(i * 80, 80) + '#');
    return w.ok();
}

// min and max of a range, snapped to 0 and 1 within 1e-5.
void rangeOf(float scale, float offset, float& lo, float& hi)
{
    // Inverts x * scale + offset: lo is the input that maps to 0, hi the one that maps to 1. Scale
    // 0.5 with offset 0.25 gives -0.5 and 1.5. The scale must not be 0.
    lo = -offset / scale;
    hi = 1.f / scale + lo;
    if (std::abs(lo) <= 1e-5f)
        lo = 0;
    if (std::abs(hi - 1.f) <= 1e-5f)
        hi = 1;
}

} // namespace

bool writeCube(QIODevice& device, const sParams& s)
{
    if (!s.lut)
        return false;
    const cLUT_1D3_3D& l = *s.lut;
    const bool one = has1D(l), three = has3D(l);
    const bool domain = l.format == 2;
    // The domain dialect carries one table per file, so a LUT with both is refused before anything
    // reaches the device.
    if ((!one && !three) || (domain && one && three))
        return false;
    LineWriter w(device);
    if (!writeHeader(w, s, true, !domain))
        return false;
    // Readers of input ranges refuse comments once the data has begun: the
    // editor's block goes before the keywords there.
    if (!domain && !writeEditorData(w, s.editorData))
        return false;
    const QString title = s.title.simplified();
    if (domain) {
        if (!title.isEmpty())
            w.text(QStringLiteral("TITLE \"") + title + QLatin1Char('"'));
        if (w.any)
            w.blank();
        const int n = one ? l.size1D : l.lattice.size;
        w.text(QByteArray(one ? "LUT_1D_SIZE " : "LUT_3D_SIZE ") + QByteArray::number(n));
        const float* sc = one ? l.scale1D : l.scale3D;
        const float* of = one ? l.offset1D : l.offset3D;
        float lo[3], hi[3];
        bool unit = true;
        for (int c = 0; c < 3; ++c) {
            rangeOf(sc[c], of[c], lo[c], hi[c]);
            unit = unit && lo[c] == 0 && hi[c] == 1;
        }
        if (!unit) {
            QByteArray a("DOMAIN_MIN"), b("DOMAIN_MAX");
            for (int c = 0; c < 3; ++c) {
                a += ' ';
                general(a, lo[c]);
                b += ' ';
                general(b, hi[c]);
            }
            w.text(a);
            w.text(b);
        }
    } else {
        if (w.any)
            w.blank();
        // One pair serves all three channels in this dialect, and channel 0 supplies it.
        auto sizeAndRange = [&](const char* size, int n, const char* range, float scale, float offset) {
            w.text(QByteArray(size) + QByteArray::number(n));
            float lo, hi;
            rangeOf(scale, offset, lo, hi);
            if (lo != 0 || hi != 1) {
                QByteArray r(range);
                general(r, lo);
                r += ' ';
                general(r, hi);
                w.text(r);
            }
        };
        if (one)
            sizeAndRange("LUT_1D_SIZE ", l.size1D, "LUT_1D_INPUT_RANGE ", l.scale1D[0], l.offset1D[0]);
        if (three)
            sizeAndRange("LUT_3D_SIZE ", l.lattice.size, "LUT_3D_INPUT_RANGE ", l.scale3D[0], l.offset3D[0]);
    }
    QByteArray row;
    auto triple = [&](float r, float g, float b) {
        row.clear();
        fixed(row, r);
        row += ' ';
        fixed(row, g);
        row += ' ';
        fixed(row, b);
        return w.text(row);
    };
    if (one) {
        w.blank();
        w.text(QByteArray("#1D data section"));
        for (int i = 0; i < l.size1D && w.ok(); ++i)
            triple(l.curves[0][std::size_t(i)], l.curves[1][std::size_t(i)], l.curves[2][std::size_t(i)]);
    }
    if (three) {
        w.blank();
        // Readers take no comment once the data has begun.
        if (!one)
            w.text(QByteArray("#3D data section"));
        const int n = l.lattice.size;
        const float* nodes = l.lattice.nodes.data();
        for (int b = 0; b < n && w.ok(); ++b)
            for (int g = 0; g < n && w.ok(); ++g)
                for (int r = 0; r < n && w.ok(); ++r) {
                    // The file runs red fastest while the lattice stores blue fastest, so the node
                    // is addressed directly. With n = 2 the second line is r = 1, g = 0, b = 0:
                    // node 4, at float 12.
                    const float* p = nodes + ((std::size_t(r) * n + g) * n + b) * 3;
                    triple(p[0], p[1], p[2]);
                }
    }
    return domain ? writeEditorData(w, s.editorData) : w.ok();
}

bool write3dl(QIODevice& device, const sParams& s)
{
    if (!s.lut)
        return false;
    const cLUT_1D3_3D& l = *s.lut;
    const bool one = has1D(l), three = has3D(l);
    if (!one && !three)
        return false;
    // Readers of .3dl commonly take lines of at most 4095 bytes and silently
    // drop the rest of the file after a longer one: a longer curve is
    // resampled to the most entries that fit (five bytes each, six on 16 bits).
    auto shaperOf = [&](int count) {
        // curves[0] alone supplies the shaper, a single line for all three channels; without a
        // curve it is an identity ramp. The count must exceed 1 for the spacing.
        std::vector<float> shaper(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            float v;
            if (one && count == l.size1D) {
                v = l.curves[0][std::size_t(i)];
            } else {
                v = float(i) / float(count - 1);
                if (one)
                    v = cLUT_1D3_3D::lookup1D(l.size1D, v, l.curves[0].data());
            }
            shaper[std::size_t(i)] = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
        }
        return shaper;
    };
    // Readers take the bit depth from the largest value: one below half the
    // scale reads as a smaller depth, so darker tables go on 16 bits. Still
    // darker tables (below 1/8) have no scale readers take right: 0.
    auto scaleFor = [](float top, int scale) {
        for (const int s : {scale, 65535}) {
            const int largest = roundHalfAway(double(top) * s);
            // A peak of 0.2 on 1023 gives 205, an 8-bit number, so 65535 is tried: 13107 needs 16
            // bits and is accepted. A peak of 0.05 gives 3277 there, a 12-bit number, and fails.
            // Testing 128 first keeps bitDepthOf's -1 from becoming a shift count.
            if (largest >= 128 && (std::int64_t(1) << bitDepthOf(largest)) - 1 == s)
                return s;
        }
        return 0;
    };
    // 819 entries of four digits and a separator make 4095 bytes. Five is the floor, so a lattice
    // of size 2 still gets a 5-entry ramp.
    std::vector<float> shaper = shaperOf(std::min(std::max(5, one ? l.size1D : l.lattice.size), 819));
    // A shaper of 33 entries counts as 8 bits, and the floor lifts its scale from 255 to 1023.
    const int shaperScale = std::max((1 << bitDepthOf(int(shaper.size()))) - 1, 1023);
    int maxValue = scaleFor(*std::max_element(shaper.begin(), shaper.end()), shaperScale);
    // Off its own scale the shaper goes on 16 bits, if on any.
    if (maxValue != shaperScale && shaper.size() > 682) {
        // Values up to 65535 take six bytes with their separator, and 682 * 6 = 4092 fits. The
        // peak is taken again because resampling can miss the old one.
        shaper = shaperOf(682);
        maxValue = scaleFor(*std::max_element(shaper.begin(), shaper.end()), 65535);
    }
    int latticeScale = 4095; // the identity lattice of a curve alone
    if (three) {
        float high = 0.f;
        for (float v : l.lattice.nodes)
            high = std::max(high, v < 1.f ? v : 1.f);
        latticeScale = scaleFor(high, 4095);
    }
    // Refused before the writer exists, so the device is still untouched.
    if (!maxValue || !latticeScale)
        return false;
    LineWriter w(device);
    if (!writeHeader(w, s, false, true))
        return false;
    if (w.any)
        w.blank();
    QByteArray line;
    for (const float v : shaper) {
        if (!line.isEmpty())
            line += ' ';
        line += QByteArray::number(roundHalfAway(double(v) * maxValue));
    }
    w.text(line);
    w.blank();
    auto entry = [&](float r, float g, float b) {
        line.clear();
        for (float v : {r, g, b}) {
            v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
            if (!line.isEmpty())
                line += ' ';
            line += QByteArray::number(roundHalfAway(double(v) * latticeScale));
        }
        w.text(line);
    };
    if (three) {
        // Lattice order, blue fastest, is also the order of the lines here, so nodes go out as
        // stored.
        const float* p = l.lattice.nodes.data();
        const std::size_t n = std::size_t(l.lattice.size) * l.lattice.size * l.lattice.size;
        for (std::size_t i = 0; i < n && w.ok(); ++i, p += 3)
            entry(p[0], p[1], p[2]);
    } else {
        // The corners of a size 2 identity lattice, blue in the low bit: i = 4 gives 4095 0 0.
        for (int i = 0; i < 8; ++i)
            entry(float((i >> 2) & 1), float((i >> 1) & 1), float(i & 1));
    }
    return writeEditorData(w, s.editorData);
}

} // namespace Orvik::Document::LUTFile

/*
 * Supplies the ProPhoto and sRGB working spaces and the white point arithmetic of raw development.
 * Each space is built on first use: its constructor passes rounded primaries to AdoptMatrix, which
 * takes its target white from D50XYZ and derives both matrices. Profile bytes are likewise
 * serialised once, on the first request, and later calls hand out pointers into that static block.
 * The chromaticity helpers work with XYZ at Y = 1, and the Bradford matrix is built on them.
 */
#include "color/raw/RawColorSpaces.h"

#include "color/BuiltinProfiles.h"
#include "color/ToneCurve.h"
#include "color/WhitePoints.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace Orvik::DataStorage {

namespace {

// Takes the nine values row by row and relies on the matrix storing them consecutively in that
// order.
MatrixDynamic<double> rawMatrix3(const double (&m)[9])
{
    MatrixDynamic<double> r(3, 3);
    std::copy(m, m + 9, r.data);
    return r;
}

// A profile's bytes, kept for the life of the process.
struct ProfileBlock {
    QByteArray bytes;

    // A missing profile or a failed save leaves bytes empty, and answer then reports that as false
    // with a null pointer.
    explicit ProfileBlock(const CMM::cProfile::ptr_t& profile)
    {
        if (!profile)
            return;
        QBuffer buffer;
        if (!const_cast<CMM::cProfile*>(profile.data())->saveToDevice(&buffer))
            return;
        bytes = buffer.data();
    }

    // The pointer refers to this object's own bytes, so it is valid only as long as the block; the
    // callers keep theirs in function statics.
    bool answer(std::uint32_t& size, const std::uint8_t*& data) const
    {
        if (bytes.isEmpty()) {
            size = 0;
            data = nullptr;
            return false;
        }
        size = std::uint32_t(bytes.size());
        data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        return true;
    }
};

} // namespace

bool RawColorSpace::ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const
{
    size = 0;
    data = nullptr;
    return false;
}

void RawColorSpace::AdoptMatrix(const MatrixDynamic<double>& primaries)
{
    // Multiplying by (1, 1, 1) gives the row sums, which are the white the rounded matrix really
    // has. Scaling each row by target over sum removes the rounding: ProPhoto's first row sums to
    // 0.9642 while D50 has X = 0.9643, a factor of about 1.0001. No row may sum to zero.
    const std::vector<double> w = primaries * std::vector<double>{1.0, 1.0, 1.0};
    const std::vector<double> d = D50XYZ();
    toXYZ = DiagonalMatrix(std::vector<double>{d[0] / w[0], d[1] / w[1], d[2] / w[2]}) * primaries;
    fromXYZ = Invert(toXYZ);
}

ColorSpace_ProPhoto::ColorSpace_ProPhoto()
{
    AdoptMatrix(rawMatrix3({0.7977, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0.0, 0.0, 0.8249}));
}

const ColorSpace_ProPhoto& ColorSpace_ProPhoto::Instance()
{
    static const ColorSpace_ProPhoto instance;
    return instance;
}

const raw_1d_function& ColorSpace_ProPhoto::EncodingCurve() const
{
    return raw_function_GammaEncode_1_8::Instance();
}

bool ColorSpace_ProPhoto::ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const
{
    // ROMM RGB: its primaries on D50 with a plain gamma of 1.8.
    static const ProfileBlock block([] {
        const CMM::sCIExyY white{0.3457f, 0.3585f, 1.0f};
        const CMM::sCIExyY primaries[3] = {{0.7347f, 0.2653f, 1.0f}, {0.1596f, 0.8404f, 1.0f},
                                           {0.0366f, 0.0001f, 1.0f}};
        CMM::cToneCurve curves[3];
        // The profile carries the pure power, while EncodingCurve has a cubic segment near 0, so
        // the two differ slightly in the deepest shadows.
        const float gamma = 1.8f;
        for (CMM::cToneCurve& c : curves)
            c.BuildParametric(1024, 1, &gamma);
        return CMM::BuildRGBProfile(&white, primaries, curves);
    }());
    return block.answer(size, data);
}

ColorSpace_sRGB::ColorSpace_sRGB()
{
    AdoptMatrix(rawMatrix3({0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7141}));
}

const ColorSpace_sRGB& ColorSpace_sRGB::Instance()
{
    static const ColorSpace_sRGB instance;
    return instance;
}

const raw_1d_function& ColorSpace_sRGB::EncodingCurve() const
{
    return raw_function_GammaEncode_sRGB::Instance();
}

bool ColorSpace_sRGB::ProfileBytes(std::uint32_t& size, const std::uint8_t*& data) const
{
    static const ProfileBlock block(CMM::BuildSRGBProfile());
    return block.answer(size, data);
}

std::vector<double> ChromaticityToXYZ(const RawXY& xy)
{
    double x = std::clamp(xy.x, 0.000001, 0.999999);
    double y = std::clamp(xy.y, 0.000001, 0.999999);
    // Keeps a little room for Z by shrinking x and y together, which preserves their ratio. For
    // (0.8, 0.6) the factor is about 0.714, giving (0.571, 0.429). y stays positive, so the
    // divisions below are defined.
    if (x + y > 0.999999) {
        const double s = 0.999999 / (x + y);
        x *= s;
        y *= s;
    }
    return {x / y, 1.0, (1.0 - x - y) / y};
}

RawXY XYZToChromaticity(const std::vector<double>& xyz)
{
    const double s = xyz.at(0) + xyz.at(1) + xyz.at(2);
    // A NaN sum fails this test too and yields D50.
    if (s > 0.0)
        return {xyz[0] / s, xyz[1] / s};
    return D50Chromaticity();
}

RawXY D50Chromaticity()
{
    return {0.3457, 0.3585};
}

std::vector<double> D50XYZ()
{
    return ChromaticityToXYZ(D50Chromaticity());
}

MatrixDynamic<double> BradfordWhiteMatrix(const RawXY& white1, const RawXY& white2)
{
    const MatrixDynamic<double> b =
        rawMatrix3({0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296});
    std::vector<double> w1 = b * ChromaticityToXYZ(white1);
    std::vector<double> w2 = b * ChromaticityToXYZ(white2);
    std::vector<double> a(3);
    for (std::size_t k = 0; k < 3; ++k) {
        w1[k] = std::max(w1[k], 0.0);
        w2[k] = std::max(w2[k], 0.0);
        // Each gain is the ratio of the two whites' cone responses. A response clamped to zero in
        // white1 would divide by zero, so it takes the upper limit of 10 instead.
        a[k] = std::clamp(w1[k] > 0.0 ? w2[k] / w1[k] : 10.0, 0.1, 10.0);
    }
    return Invert(b) * DiagonalMatrix(a) * b;
}

RawTemperatureTint ChromaticityToTemperatureTint(const RawXY& xy)
{
    const CMM::sIsoTemperature* lines = CMM::robertsonLines();
    // Converts xy to CIE 1960 uv, where the isotemperature lines are defined. D50 gives den =
    // 3.3053, u = 0.2092 and v = 0.3254.
    const double den = 1.5 - xy.x + 6.0 * xy.y;
    const double u = 2.0 * xy.x / den;
    const double v = 3.0 * xy.y / den;
    double lastDt = 0.0, lastDu = 0.0, lastDv = 0.0;
    RawTemperatureTint result;
    for (int i = 1; i <= 30; ++i) {
        const double len = std::sqrt(1.0 + lines[i].t * lines[i].t);
        const double du = 1.0 / len;
        const double dv = lines[i].t / len;
        // Signed distance of the point from line i. It is positive until the point has been
        // passed, so the first value at or below zero means the point lies between lines i - 1 and
        // i.
        const double d = (v - lines[i].v) * du - (u - lines[i].u) * dv;
        if (d <= 0.0 || i == 30) {
            double f = 0.0;
            // f is the weight of the previous line. With a last distance of 0.003 and d = -0.001
            // it is 0.25, so mireds of 200 and 210 blend to 207.5, about 4819 K. Beyond either end
            // of the table f stays 0 and line i is used alone.
            if (i > 1 && d <= 0.0)
                f = -d / (-d + lastDt);
            result.temperature = 1.0e6 / (f * lines[i - 1].mired + (1.0 - f) * lines[i].mired);
            const double uu = f * lines[i - 1].u + (1.0 - f) * lines[i].u;
            const double vv = f * lines[i - 1].v + (1.0 - f) * lines[i].v;
            double ddu = (1.0 - f) * du + f * lastDu;
            double ddv = (1.0 - f) * dv + f * lastDv;
            // A blend of two unit vectors is shorter than 1, so it is normalised again before the
            // offset is projected onto it.
            const double n = std::sqrt(ddu * ddu + ddv * ddv);
            ddu /= n;
            ddv /= n;
            result.tint = -3000.0 * ((v - vv) * ddv + (u - uu) * ddu);
            break;
        }
        lastDt = d;
        lastDu = du;
        lastDv = dv;
    }
    return result;
}

} // namespace Orvik::DataStorage

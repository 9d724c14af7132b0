/*
 * Compares levels records within a tolerance and instantiates the 256-entry table for 8-bit
 * samples.
 */
#include "processing/LevelsLUTImpl.h"

#include <cmath>

namespace Orvik::Document {

namespace {
// NaN on either side compares false, so a record holding one is no identity and not even equal to
// itself.
bool near(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}
} // namespace

bool LevelsParams::isIdentity() const
{
    return near(srcDark, 0) && near(srcLight, 1) && near(gamma, 1) && near(dstDark, 0) && near(dstLight, 1);
}

bool LevelsParams::isEqual(const LevelsParams& o) const
{
    return near(srcDark, o.srcDark) && near(srcLight, o.srcLight) && near(gamma, o.gamma) &&
           near(dstDark, o.dstDark) && near(dstLight, o.dstLight);
}

} // namespace Orvik::Document

namespace Orvik::DataStorage {


template class LevelsLUT<unsigned char>;

} // namespace Orvik::DataStorage

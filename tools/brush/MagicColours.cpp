/*
 * Turns Qt colours into the three floats the colour model works with. List and recovery colours
 * both pass through magicScaleColour, so with the same useLab they share one scale.
 */
#include "tools/brush/MagicColours.h"

#include "color/ColorExchange.h"
#include "tools/base/DataUtils.h"

#include <QColor>

namespace Orvik {

std::array<float, 3> magicScaleColour(const QColor& colour, bool useLab)
{
    if (!useLab)
        return {float(colour.red()), float(colour.green()), float(colour.blue())};
    float L = 0.0f, a = 0.0f, b = 0.0f;
    DataStorage::labFromQColor(colour, L, a, b);
    // The shift moves the signed a and b: a neutral grey gets 128 in both.
    return {L, a + 128.0f, b + 128.0f};
}

std::vector<MagicColour> magicColours(const QList<MarkColor>& list, bool useLab)
{
    std::vector<MagicColour> out;
    out.reserve(std::size_t(list.size()));
    for (const MarkColor& m : list)
        out.push_back({magicScaleColour(m.color, useLab), m.trans, m.weight});
    return out;
}

bool magicRecoveryColour(std::uint32_t argb, bool useLab, std::array<float, 3>& out)
{
    // out stays untouched in this case.
    if ((argb >> 24) == 0)
        return false;
    out = magicScaleColour(QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)), useLab);
    return true;
}

} // namespace Orvik

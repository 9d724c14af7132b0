/*
 * Stores nine integer shifts, three tonal ranges by three colour pairs, plus a flag, and leaves
 * the pixel work to applyColorBalance. Save and Load walk the same three-by-three grid: rangeOf
 * picks the values of a range and keyOf builds the matching settings key, so the index order of
 * both has to agree.
 */
#include "document/adjustments/Adjustment_ColorBalance.h"

#include "app/SettingsGroup.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Orvik::Document {

using namespace DataStorage;

namespace {
const char* const kRanges[3] = {"Shadows", "Midtones", "Highlights"};
const char* const kPairs[3] = {"Cyan_Red", "Magenta_Green", "Yellow_Blue"};

int* rangeOf(ColorBalanceParams& p, int r)
{
    return r == 0 ? p.shadows : r == 1 ? p.midtones : p.highlights;
}
// Range 0 with pair 0 gives "Shadows_Cyan_Red". These keys are the stored format, so after
// renaming one, settings saved earlier would read as 0.
QString keyOf(int r, int c)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(kRanges[r]), QLatin1String(kPairs[c]));
}
} // namespace

Adjustment_ColorBalance::Adjustment_ColorBalance()
{
    setObjectName(QStringLiteral("ColorBalance"));
}

Adjustment_ColorBalance::Adjustment_ColorBalance(const Adjustment_ColorBalance& o)
    : Adjustment(o), params(o.params)
{
}

Adjustment_ColorBalance* Adjustment_ColorBalance::Clone() const
{
    return new Adjustment_ColorBalance(*this);
}

void Adjustment_ColorBalance::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("ColorBalance"));
    // rangeOf takes a non-const reference and params is const in this method, hence the copy.
    Params p = params;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setValue(keyOf(r, c), rangeOf(p, r)[c]);
    g.setValue(QStringLiteral("Preserve_Luminocity"), params.preserveLuminosity);
}

void Adjustment_ColorBalance::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("ColorBalance"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rangeOf(params, r)[c] = g.value(keyOf(r, c), 0).toInt();
    // The key has to keep the exact spelling used in Save, otherwise the flag reads as false.
    params.preserveLuminosity = g.value(QStringLiteral("Preserve_Luminocity"), false).toBool();
}

void Adjustment_ColorBalance::Reset()
{
    params = Params();
}

bool Adjustment_ColorBalance::IsEqual(const Adjustment& other) const
{
    return params == static_cast<const Adjustment_ColorBalance&>(other).params;
}

void Adjustment_ColorBalance::Apply(const PixelPlane& source, PixelPlane& destination,
                                    const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applyColorBalance(source, destination, params, region.colorRegion(), progress);
}

} // namespace Orvik::Document

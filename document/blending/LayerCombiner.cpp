// The combiner object: mode table, settings, opacities and Combine.

#include "document/blending/LayerCombiner.h"

#include "app/SettingsGroup.h"
#include "document/PanelFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace Orvik::Document {

// Backs a layer's blend step with a table of mode codes, the translated names and hints taken from
// it, persistence of the settings, and the call that composites. A mode code is the key: FindMode
// maps it to a row, and SetMode stores it together with the combine function that Combine later
// calls through cmbFn. Saving and loading go through the untranslated names in this table, so
// renaming an entry changes which stored settings are recognised. The table and the English hints
// run in parallel, so a row added, removed or moved in one needs the same in the other.
const LayerCombiner::ModeRow LayerCombiner::ModeTable[30] = {
    {1, "Pass Through", "PassThrough_HINT"},
    {2, "Normal", "Normal_HINT"},
    {3, "Dissolve", "Dissolve_HINT"},
    {10, "Darken", "Darken_HINT"},
    {11, "Multiply", "Multiply_HINT"},
    {12, "Color Burn", "ColorBurn_HINT"},
    {13, "Linear Burn", "LinearBurn_HINT"},
    {14, "Darker Color", "DarkerColor_HINT"},
    {20, "Lighten", "Lighten_HINT"},
    {21, "Screen", "Screen_HINT"},
    {22, "Color Dodge", "ColorDodge_HINT"},
    {23, "Linear Dodge", "LinearDodge_HINT"},
    {24, "Lighter Color", "LighterColor_HINT"},
    {30, "Overlay", "Overlay_HINT"},
    {31, "Soft Light", "SoftLight_HINT"},
    {32, "Hard Light", "HardLight_HINT"},
    {33, "Linear Light", "LinearLight_HINT"},
    {34, "Vivid Light", "VividLight_HINT"},
    {35, "Pin Light", "PinLight_HINT"},
    {36, "Hard Mix", "HardMix_HINT"},
    {40, "Difference", "Difference_HINT"},
    {41, "Exclusion", "Exclusion_HINT"},
    {42, "Subtract", "Subtract_HINT"},
    {43, "Divide", "Divide_HINT"},
    {51, "Hue", "Hue_HINT"},
    {52, "Saturation", "Saturation_HINT"},
    {53, "Color", "Color_HINT"},
    {54, "Luminosity", "Luminosity_HINT"},
    {61, "Linear Height", "LinearHeight_HINT"},
    {62, "Height", "Height_HINT"}
};

namespace {

// The English hint of each row of the mode table, shown when no
// translation of the hint key is loaded.
const char* const kEnglishHints[30] = {
    "<FONT COLOR=\"#18115A\"><b>Pass Through</b><br><br>This mode can be selected for a group of layers. If <b>Pass Through</b> is chosen from the blend mode drop-down list, then layers in a group will interact with each other and layers below in the usual way, as if they are not grouped.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Normal</b><br><br>No interaction occurs between the active and the lower layer, ie all pixels on the upper layer are displayed as usual. Blending in this mode can only be achieved by adjusting Opacity.  </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Dissolve</b><br><br>This works when Opacity is less than 100%. Lowering opacity randomly conceals pixels on the top layer, and pixels from the lower level are shown in their place. </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Darken</b><br><br>In this mode the top layer appears to be darker in color than the lower layer. Dark pixels on the upper layer will remain unchanged, while the white color will be transparent.  </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Multiply</b><br><br>The upper layer darkens the lower layer. Colors are combined in such a way that they become denser. The image darkens. The white color will be transparent.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Color Burn</b><br><br>In this mode, contrast is increased by blending the darker pixels on the lower layer with the color of the upper layer. White pixels on the layer become transparent. Shadows in this mode are more intense than in Multiply.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Linear Burn</b><br><br>It works like <b>Color Burn</b> with a softer effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Darker Color</b><br><br>It compares the pixels of the top and bottom layers and displays those that are darker.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Lighten</b><br><br>In this mode the brighter areas of the top layer replace darker areas on the lower layer. Brighter pixels on the upper layer will remain unchanged, while black pixels will become transparent.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Screen</b><br><br>The upper layer brightens the lower, depending on its brightness. The black color on the upper layer becomes transparent.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Color Dodge</b><br><br>In this mode the image on the lower layer is brightened by decreasing contrast based on the color of the upper layer. The black color on the upper layer becomes transparent. The effect on light areas is even stronger than Screen mode.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Linear Dodge</b><br><br>It works like Color Dodge with less effect. </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Lighter Color</b><br><br>It compares pixels of the top and bottom layers and displays those that are lighter.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Overlay</b><br><br>This mode combines the effects of Multiply and Screen modes, blending the upper layer with the lower. The result depends on the brightness of pixels in the blended layers: if the pixels of the lower layer are darker than those on the upper layer, the image becomes darker (Multiply), if they are lighter than those on the upper layer, the image is lighter (Screen).  </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Soft Light</b><br><br>The image is brightened based on the brightness of the upper layer. If the pixels on the upper layer are brighter than neutral (50%) gray the image is brightened; if they are darker than neutral gray, then the lower layer is darkened. If the top layer is neutral gray (exactly 50%), there is no effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Hard Light</b><br><br>Similar to the previous mode, the image is darkened (Multiply) if the pixels on the upper layer are darker (darker than neutral gray), and lightened (Screen), if those pixels are lighter (lighter than neutral gray). The contrast of colors is higher than in Soft Light mode. If the upper layer is neutral gray (exactly 50%), there is no effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Linear Light</b><br><br>If the color of the top layer's pixel is lighter than 50% gray, the image lightens due to the increase in brightness. If the color of the pixel of the upper layer is darker than 50% gray, then the image darkens due to the brightness decrease. If the top layer is 50% gray, there is no effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Vivid Light</b><br><br>If the color of the top layer's pixel is darker than 50% gray, the image darkens due to the increased contrast. If the color of the pixel of the upper layer is lighter than 50% gray, the image lightens due to the contrast decrease. If the top layer is 50% gray, there is no effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Pin Light</b><br><br>If the color of the pixel of the upper layer is lighter than 50% gray, then the pixels of the lower layer with a darker color are replaced, and those with a lighter color remain unchanged. If the color of the top layer's pixel is darker than 50% gray, then the lighter pixels in the lower layer are replaced, and the darker ones remain unchanged. The mode can be used for adding special effects.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Hard Mix</b><br><br>The color of the resulting pixel is obtained by adding the color values of the pixels. If the resulting sum for any channel is 255 or more, then the value 255 is assigned to it, otherwise - 0. Therefore, for all blend pixels, the total values of the red, green, and blue channels will equal 0 or 255. As a result, the pixel colors are replaced with solid red, green, blue, cyan, magenta, yellow, white, or black, creating the posterization effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Difference</b><br><br>This mode displays the tonal difference between the contents of two layers. Colors are inverted based on the brightness of pixels on the upper and lower layers. If the color of the upper layer is white the colors of the lower layer are inverted, if it is black there no change.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Exclusion</b><br><br>Similar to the previous mode, the inversion of color is determined by the brightness of pixels on the upper and lower layers. Pixels of intermediate colors will be shown in gray, reducing contrast. Blending with white inverts the colors of the lower layer; blending with black has no effect.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Subtract</b><br><br>In this mode, the final pixel color is determined by the difference between the color values of pixels in the layers. If the result of the subtraction is negative, the pixel becomes black. </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Divide</b><br><br>The result color is obtained by dividing the color values of the lower pixels by the color values of the upper pixels. If we apply to the image its copy, it will turn completely white.  </FONT>",
    "<FONT COLOR=\"#18115A\"><b>Hue</b><br><br>In this mode, the resulting pixels have the brightness and saturation from the lower layer and the color tone (hue) from the upper layer.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Saturation</b><br><br>In this mode, the resulting pixels use the brightness and hue from the lower layer and the saturation from the upper layer.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Color</b><br><br>In this mode, the resulting pixels have the brightness as in the lower layer and the hue and saturation as pixels in the upper layer. This mode can be used for image toning.</FONT>",
    "<FONT COLOR=\"#18115A\"><b>Luminosity</b><br><br>In this mode, the resulting pixels take the hue and saturation from the lower layer and the brightness from the upper layer.</FONT>",
    nullptr,
    "<FONT COLOR=\"#18115A\"><b>Height</b><br><br>Enter the height of the selection.</FONT>"
};

// Gives the spelling of a mode in stored settings: "Color Burn" becomes "ColorBurn". Save and Load
// both build it here, so the two sides cannot drift apart.
QString nameWithoutBlanks(const char* name)
{
    return QString::fromLatin1(name).remove(QLatin1Char(' '));
}

// 0..1, a NaN as 0 (a stored NaN would compare unequal to itself and reach
// every reader of the opacity).
float clampOpacity(float x)
{
    // A NaN fails both comparisons and so falls through to the last value, 0. Rewriting this as a
    // min/max pair could let it pass.
    return x > 1.0f ? 1.0f : x > 0.0f ? x : 0.0f;
}

// Stored opacities: clamped to 0..1, a NaN or a non-number as full.
float storedOpacity(const QVariant& v)
{
    bool ok = false;
    const float x = float(v.toDouble(&ok));
    // The NaN test has to come before the clamp, which would turn a NaN into 0 and make the layer
    // vanish instead of showing it in full.
    if (!ok || std::isnan(x))
        return 1.0f;
    // Out-of-range numbers are kept at the nearest end: 1.7 loads as 1, -0.2 as 0.
    return clampOpacity(x);
}

} // namespace

// Searches by code because the codes have gaps (3 is followed by 10) and cannot serve as indices.
// The pointer returned points into ModeTable itself, which ModeHint relies on to work out the row
// number.
const LayerCombiner::ModeRow* LayerCombiner::FindMode(int code)
{
    for (const ModeRow& row : ModeTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

QString LayerCombiner::ModeName(int code)
{
    const ModeRow* row = FindMode(code);
    // The English name is the lookup key, and translate() hands it back unchanged when no
    // translation is loaded, so a code in the table still gets a readable name.
    return row ? QCoreApplication::translate("Combiners", row->name) : QString();
}

QString LayerCombiner::ModeHint(int code)
{
    const ModeRow* row = FindMode(code);
    if (!row)
        return {};
    // Without a loaded translation this yields the key itself, such as "Darken_HINT", which is not
    // fit to show; the comparison below detects that case.
    const QString t = QCoreApplication::translate("Combiners", row->hint);
    // The distance from the start of the table is the row number: code 10 is row 3, so it takes
    // kEnglishHints[3], the Darken text.
    const char* english = kEnglishHints[row - ModeTable];
    // Linear Height has a null English hint, so the pointer is tested as well; without a
    // translation that mode returns its bare key.
    if (t == QLatin1String(row->hint) && english)
        return QString::fromUtf8(english);
    return t;
}

// The function is set to match the default mode, kNormal. SetMode could not do it, since it
// returns early when the code equals the current mode.
LayerCombiner::LayerCombiner() : cmbFn(&CmbFn_Normal)
{
    setObjectName(QStringLiteral("LayerCombiner"));
}

// The mode and its function are copied as a pair, so the copy can combine at once without looking
// the function up again.
LayerCombiner::LayerCombiner(const LayerCombiner& o)
    : Scriptable(o), opacity(o.opacity), fillOpacity(o.fillOpacity), mode(o.mode), cmbFn(o.cmbFn)
{
}

LayerCombiner::~LayerCombiner() = default;

LayerCombiner* LayerCombiner::Clone() const
{
    return new LayerCombiner(*this);
}

BaseAutomationUI* LayerCombiner::CreateUI(Layer* layer) const
{
    return createBlendingPanel(layer);
}

// Compares the opacities exactly, with no tolerance. The function pointer is left out because
// SetMode derives it from the mode. A NaN opacity would make a combiner unequal to its own copy,
// which is why the setters and Load keep NaN out.
bool LayerCombiner::operator==(const LayerCombiner& o) const
{
    return mode == o.mode && opacity == o.opacity && fillOpacity == o.fillOpacity;
}

void LayerCombiner::SetMode(int code)
{
    // The early return takes it that cmbFn already belongs to mode. Change the mode through this
    // method: writing the public member directly leaves the old function in place, and a later
    // call with the same code would not refresh it.
    if (code == mode)
        return;
    // The code is stored even when the table has no row for it; ModeName then gives an empty
    // string.
    mode = code;
    cmbFn = GetCombineFunction(code);
}

void LayerCombiner::SetOpacity(float x)
{
    opacity = clampOpacity(x);
}

void LayerCombiner::SetFillOpacity(float x)
{
    fillOpacity = clampOpacity(x);
}

void LayerCombiner::Save(SettingsGroupRW& group) const
{
    // The values go into a subgroup of their own, and Load has to open the same name to find them.
    SettingsGroupRW sub(group, QStringLiteral("Combiner"));
    const ModeRow* row = FindMode(mode);
    // The mode is stored by its English name, not by code or translated name, so the settings do
    // not depend on the interface language. A code outside the table has no name to store and
    // comes back as Normal.
    sub.setValue(QStringLiteral("Mode"), row ? nameWithoutBlanks(row->name) : QString());
    sub.setValue(QStringLiteral("OpacityCoeff"), QVariant(opacity));
    sub.setValue(QStringLiteral("FillOpacity"), QVariant(fillOpacity));
}

void LayerCombiner::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO sub(group, QStringLiteral("Combiner"));
    // Settings without a mode entry load as Normal.
    const QString name = sub.value(QStringLiteral("Mode"), QStringLiteral("Normal")).toString();
    // Stays in force when no row matches, so an unknown name gives Normal and not an error. The
    // match is exact, including case: "ColorBurn" is found, "Color Burn" or "colorburn" is not.
    int code = kNormal;
    for (const ModeRow& row : ModeTable)
        if (nameWithoutBlanks(row.name) == name) {
            code = row.code;
            break;
        }
    // Goes through SetMode, not a plain assignment, so that the combine function changes along
    // with the code.
    SetMode(code);
    // Assigned directly because storedOpacity has already clamped the value and treats a NaN as
    // full, where SetOpacity would make it 0. A missing entry counts as 1.
    opacity = storedOpacity(sub.value(QStringLiteral("OpacityCoeff"), 1.0));
    fillOpacity = storedOpacity(sub.value(QStringLiteral("FillOpacity"), 1.0));
}

namespace {

// A plane without alpha (a document of colour channels only) is opaque: a
// scratch alpha of its size, full everywhere (shared uniform tiles).
const DataChannel* opaqueAlphaOf(const PixelPlane& plane, const char* name, BufferMgr& cache)
{
    const int type = plane.getColorType();
    if (type != DataStorage::kTypeUInt8 && type != DataStorage::kTypeUInt16 && type != DataStorage::kTypeFloat)
        return nullptr;
    PixelPlane* scratch = cache.GetPlane(name, type, plane.size(), ChannelSet(1u << 13), true);
    DataChannel* a = scratch ? scratch->getWritableChannel(13) : nullptr;
    if (a)
        a->fillRectMax(a->rect());
    return a;
}

} // namespace

void LayerCombiner::Combine(PixelPlane& result, const Region& region, const ChannelSet& channels,
                            const PixelPlane& layer, const DataChannel* layerAlpha, const IPoint& layerPos,
                            bool alphaFollowsLayer, BufferMgr& cache, float coefficient, bool applyOpacity)
{
    // Pass Through has no combine function, so the result is left untouched.
    if (!cmbFn)
        return;
    const DataChannel* backdropAlpha = result.getChannel(13);
    IPoint alphaPos = alphaFollowsLayer ? layerPos : IPoint{0, 0};
    // With opacity 0.5 and coefficient 0.8 the factor is 0.4, or 0.8 when applyOpacity is false.
    // fillOpacity takes no part here; a caller that wants it applied has to bring it in through
    // the coefficient.
    const float factor = (applyOpacity ? opacity : 1.0f) * coefficient;
    if (factor == 0.0f)
        return;
    // Only a result with colour channels is taken as opaque. One that has neither colour nor alpha
    // keeps its null alpha.
    if (!backdropAlpha && result.getChannels(ChannelSet(DataStorage::kColorGroupMask)).bits())
        backdropAlpha = opaqueAlphaOf(result, "Combine_BackdropAlpha", cache);
    if (!layerAlpha && layer.getChannels(ChannelSet(DataStorage::kColorGroupMask)).bits()) {
        layerAlpha = opaqueAlphaOf(layer, "Combine_LayerAlpha", cache);
        alphaPos = layerPos;
    }
    // The result is passed twice, as destination and as backdrop, so the blend works in place and
    // a combine function must cope with the two being the same plane.
    cmbFn(result, region, channels, result, backdropAlpha, layer, layerAlpha, layerPos, alphaPos, factor, cache);
}

} // namespace Orvik::Document

/*
 * Holds one colour as normalised floats in the slot order of its space's channels, and converts,
 * compares and stores it. A colour whose space is Unknown carries a single value for the
 * non-colour channel in extra. Conversions to other formats run through getValues, which asks
 * getColorXForm for a one-pixel routine and copies by channel id when there is none. Reading and
 * writing settings and exchanging colours with QColor build on the same slot order, so
 * pixelFormat, the constructors and the settings keys must stay in step.
 */
#include "color/ColorExchange.h"

#include "app/SettingsGroup.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"

#include <QColor>

#include <cmath>
#include <cstring>
#include <utility>

namespace Orvik::DataStorage {

using CMM::cProcessing;
using CMM::cProfile;

namespace {

// Normalised a and b as the pixels hold them at every depth: 0 at 128/255
// (8-bit 128, 16-bit 32896), so a neutral value converts to grey.
constexpr float kLabScale = 255.0f;

bool isAuxId(int id)
{
    return id >= kChAlpha && id <= kChVMask;
}

// The space's own value channels (alpha included) as a set.
ChannelSet valueChannels(int space)
{
    // The range test keeps an unknown or foreign space number from indexing outside the table;
    // such a space has no value channels.
    return space >= 0 && space < ColorSpace_Count ? ChannelSet(kColorSpaceValueChannels[space]) : ChannelSet();
}

// Position of id among the set's ids, ascending; -1 when absent.
int slotOf(ChannelSet set, int id)
{
    if (!set.contains(id))
        return -1;
    // Counts the members below id: in a set of ids 2, 5 and 7, id 5 masks with binary 11111,
    // leaves only bit 2 and gets slot 1.
    return __builtin_popcount(set.bits() & ((1u << id) - 1u));
}

// Elements are copied with memcpy because a pixel's bytes need not be aligned for their type. An
// unsupported type reads as 0.
float readElement(int type, const unsigned char* at)
{
    switch (type) {
    case kTypeUInt8: return float(*at) * (1.0f / 255.0f);
    case kTypeUInt16: {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return float(v) * (1.0f / 65535.0f);
    }
    case kTypeFloat: {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    }
    case kTypeDouble: {
        double v;
        std::memcpy(&v, at, 8);
        return float(v);
    }
    default: return 0.0f;
    }
}

// Integers saturate to their range and NaN gives 0.
template <class T> T toInteger(float v, float scale)
{
    // Adding 0.5 before truncation rounds to nearest: 0.5 at scale 255 becomes 128. Both range
    // tests come before the cast, since converting an out-of-range float to an integer is
    // undefined.
    const float scaled = v * scale + 0.5f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= scale)
        return T(scale);
    return T(scaled);
}

void writeElement(int type, float v, unsigned char* at)
{
    switch (type) {
    case kTypeUInt8: *at = toInteger<std::uint8_t>(v, 255.0f); break;
    case kTypeUInt16: {
        const std::uint16_t w = toInteger<std::uint16_t>(v, 65535.0f);
        std::memcpy(at, &w, 2);
        break;
    }
    case kTypeFloat: std::memcpy(at, &v, 4); break;
    default: break;
    }
}

// Has to list exactly the types writeElement handles. Double is missing on purpose of that match:
// readElement accepts it, writeElement leaves its bytes untouched.
bool writableType(int type)
{
    return type == kTypeUInt8 || type == kTypeUInt16 || type == kTypeFloat;
}

// Shared by the conversions that choose their own options, so that stored, displayed and converted
// values all use the same intent.
XFormOptions valueOptions()
{
    XFormOptions o;
    o.intent = 0;
    return o;
}

cProfile::ptr_t workingProfileOf(int space)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    return m ? m->getProfile(m->workingProfileName(space)) : cProfile::ptr_t();
}

} // namespace

ColorExchange::ColorExchange(ColorSpaceType space) : colorSpace(space) {}

ColorExchange::ColorExchange(const QColor& color) : colorSpace(ColorSpace_RGB)
{
    values[0] = float(color.redF());
    values[1] = float(color.greenF());
    values[2] = float(color.blueF());
    values[3] = float(color.alphaF());
}

// Maps L from 0..100 and a, b from -128..127 onto 0..1, so a = -128 gives 0 and a = 127 gives 1.
// The colour is opaque. labFromQColor undoes the same scaling.
ColorExchange::ColorExchange(float L, float a, float b) : colorSpace(ColorSpace_LAB)
{
    values[0] = L / 100.0f;
    values[1] = (a + 128.0f) / kLabScale;
    values[2] = (b + 128.0f) / kLabScale;
    values[3] = 1.0f;
}

// Reads one pixel into slot order. A format without a recognised colour space keeps only its
// lowest auxiliary channel and drops the profile, because a lone mask or alpha value has no colour
// meaning.
ColorExchange::ColorExchange(const PixelFormat& format, cProfile::ptr_t profile_, const void* pixel)
    : colorSpace(colorSpaceOfChannelsInclusive(format.getChannels())), profile(std::move(profile_))
{
    const auto* bytes = static_cast<const unsigned char*>(pixel);
    if (colorSpace == ColorSpace_Unknown) {
        profile = cProfile::ptr_t();
        const std::uint32_t aux = format.getChannels().bits() & kAuxGroupsMask;
        // __builtin_ctz is undefined for 0, so a format without auxiliary channels takes 0
        // instead, and the lookup below then leaves the value at 0.
        extra = aux ? __builtin_ctz(aux) : 0;
        values[0] = 0.0f;
        values[1] = 1.0f;
        values[3] = 0.0f;
        const int i = extra ? format.indexOf(extra) : -1;
        const int type = format.commonType();
        if (bytes && i >= 0 && (type == kTypeFloat || type == kTypeUInt16 || type == kTypeUInt8))
            values[0] = readElement(type, bytes + format.offset(i));
        return;
    }
    if (!bytes)
        return;
    // Defaults come first because the format may lack some of the space's channels: a missing
    // colour channel counts as 0 and a missing alpha as opaque.
    const ChannelSet own = valueChannels(colorSpace);
    for (int id : own)
        if (const int slot = slotOf(own, id); slot >= 0)
            values[slot] = id >= kChAlpha ? 1.0f : 0.0f;
    // Each entry is read with its own type, so mixed formats work here. Entries that are not value
    // channels of the space have no slot and are passed over.
    for (int i = 0; i < format.count(); ++i) {
        const int slot = slotOf(own, format.entry(i).id);
        if (slot >= 0)
            values[slot] = readElement(format.entry(i).type, bytes + format.offset(i));
    }
}

// Describes how values is laid out in memory. getValues and convertTo hand values to conversions
// under this format, so a change to the slot order has to be made in both.
PixelFormat ColorExchange::pixelFormat() const
{
    if (colorSpace == ColorSpace_Unknown)
        return PixelFormat(std::vector<int>{extra}, kTypeFloat);
    return PixelFormat(valueChannels(colorSpace), kTypeFloat);
}

// Writes the colour as one pixel of the given format. A null pixel is ignored, and skipped entries
// or unsupported types leave their bytes as they were, so callers that need defined output should
// fill it beforehand, as toQColor does.
void ColorExchange::getValues(const PixelFormat& format, cProfile::ptr_t target, void* pixel,
                              XFormOptions options) const
{
    auto* out = static_cast<unsigned char*>(pixel);
    if (!out)
        return;
    const int type = format.commonType();
    if (colorSpace == ColorSpace_Unknown) {
        // A single value needs no colour conversion when the target has no colour channels or only
        // grey. Without colours it goes to each auxiliary channel, so 0.5 fills an 8-bit alpha
        // with 128; with grey it goes to grey and the auxiliary channels become opaque.
        const std::uint32_t colours = format.getChannels().bits() & kColorGroupMask;
        if (colours == 0 || colours == (1u << kChGray)) {
            if (!writableType(type))
                return;
            for (int i = 0; i < format.count(); ++i) {
                const int id = format.entry(i).id;
                if (colours == 0 && isAuxId(id))
                    writeElement(type, values[0], out + format.offset(i));
                else if (colours != 0 && id == kChGray)
                    writeElement(type, values[0], out + format.offset(i));
                else if (colours != 0 && isAuxId(id))
                    writeElement(type, 1.0f, out + format.offset(i));
            }
            return;
        }
        // For real colour targets the single value is treated as a grey level. If no routine
        // exists, nothing is written.
        const cProcessing::ptr_t routine = getColorXForm(PixelFormat(std::vector<int>{kChGray}, kTypeFloat), profile,
                                                         format, std::move(target), std::move(options));
        if (routine)
            routine->process(values, out, 1);
        return;
    }
    const PixelFormat own = pixelFormat();
    if (const cProcessing::ptr_t routine = getColorXForm(own, profile, format, std::move(target), std::move(options))) {
        routine->process(values, out, 1);
        return;
    }
    // No conversion: copy by channel id, fill what the colour lacks.
    if (!writableType(type))
        return;
    // The fill follows the constructor's rule: an RGB colour copied into a format with an extra
    // ink gives 0 there, while an absent alpha or other auxiliary channel gives 1.
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        if (id == kChNone)
            continue; // a skip entry names no channel
        const int j = own.indexOf(id);
        const float v = j >= 0 ? values[j] : id >= kChAlpha ? 1.0f : 0.0f;
        writeElement(type, v, out + format.offset(i));
    }
}

// The target's own space and profile choose the result's form and are not changed. Between two
// Unknown colours the value is carried over even when their extra channels differ.
void ColorExchange::convertTo(ColorExchange& target) const
{
    if (colorSpace == ColorSpace_Unknown && target.colorSpace == ColorSpace_Unknown) {
        target.values[0] = values[0];
        return;
    }
    getValues(target.pixelFormat(), target.profile, target.values, valueOptions());
}

QColor ColorExchange::toQColor(cProfile::ptr_t rgbProfile) const
{
    QColor c;
    if (colorSpace == ColorSpace_Unknown) {
        const float v = qBound(0.0f, values[0], 1.0f);
        c.setRgbF(v, v, v, 1.0);
        return c;
    }
    // Opaque black stands if getValues writes nothing.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With no profile on either side grey is copied straight into the three components, without a
    // transform. Grey has one colour slot, so its alpha is in slot 1.
    if (colorSpace == ColorSpace_Gray && !profile && !rgbProfile) {
        rgba[0] = rgba[1] = rgba[2] = values[0];
        rgba[3] = values[1];
    } else {
        static const int ids[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};
        getValues(PixelFormat(ids, kTypeFloat), std::move(rgbProfile), rgba, valueOptions());
    }
    // QColor refuses components outside 0..1 (NaN included).
    for (float& v : rgba)
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    c.setRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
    return c;
}

// Compares values exactly, so a NaN makes a colour unequal even to itself. Alpha is the last slot
// of each space, which is why ignoring it just shortens the count. Spaces outside the switch never
// compare equal.
bool ColorExchange::isEqual(const ColorExchange& other, bool ignoreAlpha) const
{
    if (colorSpace != other.colorSpace || extra != other.extra)
        return false;
    int count = 0;
    switch (colorSpace) {
    case ColorSpace_Unknown: count = 1; break; // its alpha is never compared
    case ColorSpace_Gray: count = ignoreAlpha ? 1 : 2; break;
    case ColorSpace_RGB:
    case ColorSpace_LAB: count = ignoreAlpha ? 3 : 4; break;
    case ColorSpace_CMYK: count = ignoreAlpha ? 4 : 5; break;
    default: return false;
    }
    for (int i = 0; i < count; ++i)
        if (!(values[i] == other.values[i]))
            return false;
    if (profile == other.profile)
        return true;
    if (profile && other.profile)
        return false;
    // Exactly one side has a profile here. A missing profile stands for the working profile of the
    // space, so the two match if the other side names that one.
    const cProfile::ptr_t working = workingProfileOf(colorSpace);
    return (profile ? profile : working) == (other.profile ? other.profile : working);
}

// Exchanges field by field, so a field added to the class has to be added here as well.
void ColorExchange::swap(ColorExchange& other) noexcept
{
    std::swap(colorSpace, other.colorSpace);
    std::swap(extra, other.extra);
    profile.swap(other.profile);
    std::swap(values, other.values);
}

namespace {

// Settings keys in slot order. The alpha value sits at index count, directly after the colours,
// and is stored under "T" by write and read.
struct SpaceKeys {
    const char* keys[4];
    int count;
};

SpaceKeys keysOf(int space)
{
    switch (space) {
    case ColorSpace_Gray: return {{"L"}, 1};
    case ColorSpace_RGB: return {{"R", "G", "B"}, 3};
    case ColorSpace_CMYK: return {{"C", "M", "Y", "K"}, 4};
    case ColorSpace_LAB: return {{"L", "a", "b"}, 3};
    default: return {{}, 0};
    }
}

} // namespace

void ColorExchange::write(SettingsGroupRW& group, const char* key, const ColorExchange& color)
{
    // Old keys have to go first: "T" is written only for a colour that is not opaque, so one left
    // by an earlier colour would be read as this colour's alpha.
    SettingsGroupRW sub(group, QString::fromLatin1(key));
    sub.remove(QString());
    ColorExchange stored = color;
    if (color.colorSpace != ColorSpace_Unknown && color.profile) {
        cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
        const cProfile::ptr_t builtin =
            m ? m->getProfile(cManagerCMM_Profile::defaultProfileName(color.colorSpace)) : cProfile::ptr_t();
        if (color.profile != builtin) {
            // Only built-in profiles are known by name later: store Lab.
            stored = ColorExchange(ColorSpace_LAB);
            // The null target profile matches read, which restores colours without a profile.
            color.getValues(stored.pixelFormat(), cProfile::ptr_t(), stored.values, valueOptions());
        }
    }
    sub.setValue(QStringLiteral("colorSpace"), int(stored.colorSpace));
    if (stored.colorSpace == ColorSpace_Unknown || stored.colorSpace == ColorSpace_Indexed) {
        sub.setValue(QStringLiteral("Extra"), int(stored.extra));
        sub.setValue(QStringLiteral("L"), double(stored.values[0]));
        return;
    }
    const SpaceKeys k = keysOf(stored.colorSpace);
    for (int i = 0; i < k.count; ++i)
        sub.setValue(QString::fromLatin1(k.keys[i]), double(stored.values[i]));
    // Opaque is what read assumes when "T" is absent.
    if (stored.values[k.count] != 1.0f)
        sub.setValue(QStringLiteral("T"), double(stored.values[k.count]));
}

// Returns the default colour for a space or extra channel out of range. Within a valid space,
// missing colour keys read as 0 and a missing alpha as 1.
ColorExchange ColorExchange::read(const SettingsGroupRO& group, const char* key, const ColorExchange& defaultColor)
{
    const SettingsGroupRO sub(group, QString::fromLatin1(key));
    const int space = sub.value(QStringLiteral("colorSpace"), 0).toInt();
    if (space == ColorSpace_Unknown) {
        const int id = sub.value(QStringLiteral("Extra"), 0).toInt();
        if (id < kChAlpha || id > kChExtra)
            return defaultColor;
        const float v = sub.value(QStringLiteral("L"), 0.0).toFloat();
        return ColorExchange(PixelFormat(std::vector<int>{id}, kTypeFloat), cProfile::ptr_t(), &v);
    }
    if (space < ColorSpace_Gray || space > ColorSpace_LAB)
        return defaultColor;
    const SpaceKeys k = keysOf(space);
    // Five floats cover the largest case, four inks plus alpha.
    float v[5] = {};
    for (int i = 0; i < k.count; ++i)
        v[i] = sub.value(QString::fromLatin1(k.keys[i]), 0.0).toFloat();
    v[k.count] = sub.value(QStringLiteral("T"), 1.0).toFloat();
    return ColorExchange(PixelFormat(valueChannels(space), kTypeFloat), cProfile::ptr_t(), v);
}

// Ignores the colour's alpha. L, a and b keep the caller's values if no routine is available, so
// set them beforehand.
void labFromQColor(const QColor& color, float& L, float& a, float& b)
{
    static const int rgbIds[] = {kChRed, kChGreen, kChBlue, -1};
    static const int labIds[] = {kChL, kChA, kChB, -1};
    const cProcessing::ptr_t routine = getColorXForm(PixelFormat(rgbIds, kTypeFloat), cProfile::ptr_t(),
                                                     PixelFormat(labIds, kTypeFloat), cProfile::ptr_t(),
                                                     valueOptions());
    if (!routine)
        return;
    const float rgb[3] = {float(color.redF()), float(color.greenF()), float(color.blueF())};
    float lab[3] = {};
    routine->process(rgb, lab, 1);
    L = lab[0] * 100.0f;
    a = lab[1] * kLabScale - 128.0f;
    b = lab[2] * kLabScale - 128.0f;
}

DragAndDropColorExchange::DragAndDropColorExchange(const ColorExchange& color) : ColorExchange(color) {}

DragAndDropColorExchange::~DragAndDropColorExchange() = default;

// Must agree with formats, which adds the same type to the list, so that drop targets see the
// colour whichever way they ask.
bool DragAndDropColorExchange::hasFormat(const QString& mimeType) const
{
    return mimeType == QLatin1String(kColorDragMimeType) || QMimeData::hasFormat(mimeType);
}

QStringList DragAndDropColorExchange::formats() const
{
    return QMimeData::formats() << QString::fromLatin1(kColorDragMimeType);
}

// The cast finds only an object created in this process; for other drags the result is null. The
// colour belongs to the mime object and is valid only while that lives.
const ColorExchange* colorFromMimeData(const QMimeData* mime)
{
    return qobject_cast<const DragAndDropColorExchange*>(mime);
}

} // namespace Orvik::DataStorage

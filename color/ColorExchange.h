#pragma once
// ColorExchange: the colour value that travels between widgets, panels,
// tools and documents: a colour space (or one non-colour channel), an
// optional profile (null: the working profile of the space) and five
// normalised floats, the components followed by alpha. It converts itself
// into any pixel layout and profile, compares, becomes a QColor and lives
// in settings groups. DragAndDropColorExchange carries one through drag
// and drop inside the process.

#include "color/ColorFormatCodes.h"
#include "color/Profile.h"
#include "color/XFormOptions.h"

#include <QMetaType>
#include <QMimeData>

class QColor;

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::DataStorage {

class ColorExchange {
public:
    std::int32_t colorSpace = ColorSpace_Unknown;
    // For ColorSpace_Unknown: the id of the non-colour channel (13..17); else 0.
    std::int32_t extra = 0;
    CMM::cProfile::ptr_t profile;
    float values[5] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f};

    ColorExchange() = default;
    explicit ColorExchange(ColorSpaceType space);
    explicit ColorExchange(const QColor& color);
    // L* 0..100, a* and b* -128..127.
    ColorExchange(float L, float a, float b);
    // The pixel (laid out by format, may be null) in the given profile.
    ColorExchange(const PixelFormat& format, CMM::cProfile::ptr_t profile, const void* pixel);

    // Float entries of the space's channels with alpha, ids ascending.
    PixelFormat pixelFormat() const;
    // Writes the colour as one pixel laid out by format, in profile (null:
    // the working profile of the format's space).
    void getValues(const PixelFormat& format, CMM::cProfile::ptr_t profile, void* pixel,
                   XFormOptions options) const;
    // Sets target.values to this colour in the target's space, channel and profile.
    void convertTo(ColorExchange& target) const;
    QColor toQColor(CMM::cProfile::ptr_t rgbProfile = CMM::cProfile::ptr_t()) const;
    bool isEqual(const ColorExchange& other, bool ignoreAlpha) const;

    static ColorExchange read(const SettingsGroupRO& group, const char* key, const ColorExchange& defaultColor);
    static void write(SettingsGroupRW& group, const char* key, const ColorExchange& color);

    // Exchanges every field; the profile references move, no count changes.
    void swap(ColorExchange& other) noexcept;
};

// L*, a*, b* of a colour in the working RGB profile; unchanged when no
// conversion exists.
void labFromQColor(const QColor& color, float& L, float& a, float& b);

inline const char* const kColorDragMimeType = "application/orvik-color-drag&drop";

class DragAndDropColorExchange : public QMimeData, public ColorExchange {
    Q_OBJECT

public:
    explicit DragAndDropColorExchange(const ColorExchange& color);
    ~DragAndDropColorExchange() override;
    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;
};

// The colour a drag of this process carries; null for other mime data.
const ColorExchange* colorFromMimeData(const QMimeData* mime);

} // namespace Orvik::DataStorage

Q_DECLARE_METATYPE(Orvik::DataStorage::ColorExchange)

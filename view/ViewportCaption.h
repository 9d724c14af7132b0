#pragma once
// The caption of a viewport (the pane titles of split views): one line of
// text with a soft dark shadow, rendered once into an image and shown as
// the image shape of a decoration the caption owns, placed by alignment
// and margins. Only a change of text, font or colour renders again; the
// placement is a translation of the decoration. GUI thread only.

#include "storage/Geometry.h"
#include "view/Decoration.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

namespace Orvik::GPU {

struct CaptionStyle {
    std::uint32_t alignment = 0; // Qt::Alignment bits
    int marginX = 0;
    int marginY = 0;
    QColor color;
    QFont font;

    bool operator==(const CaptionStyle& o) const
    {
        return alignment == o.alignment && marginX == o.marginX && marginY == o.marginY && color == o.color &&
               font == o.font;
    }
    bool operator!=(const CaptionStyle& o) const { return !(*this == o); }
};

// Top and centred, margins 10 and 2, the style's caption colour (white at
// alpha 160 without the program's style), Roboto bold 30 px antialiased.
CaptionStyle defaultCaptionStyle();

// The text on a transparent ARGB32 image of the text's size plus 2 pixels
// on every side, drawn in the style colour made opaque over its own blurred
// alpha in black (sigma 1.5). A null image when the text has no extent.
QImage renderCaptionImage(const QString& text, const CaptionStyle& style);

// What the caption asks of the viewport that shows it.
class CaptionHost {
public:
    virtual ~CaptionHost() = default;
    // The viewport's size in view pixels.
    virtual ISize CaptionAreaSize() const = 0;
    // Connects the caption's decoration when it is not connected yet.
    virtual void AttachCaption(Decoration& decoration) = 0;
};

class ViewportCaption {
public:
    // host may be null: the caption is then rendered but never connected.
    explicit ViewportCaption(CaptionHost* host = nullptr);
    ViewportCaption(const ViewportCaption&) = delete;
    ViewportCaption& operator=(const ViewportCaption&) = delete;

    const QString& Caption() const { return text_; }
    // Equal text does nothing; else renders and places, asking the viewport
    // for one repaint.
    void SetCaption(const QString& text);
    const CaptionStyle& GetCaptionStyle() const { return style_; }
    // Equal style does nothing; a visible caption renders again when the
    // font or colour changed, and is placed again.
    void SetCaptionStyle(const CaptionStyle& style);

    // Hides the decoration for an empty text; else renders the text into
    // image shape 1 (the colour's alpha as its opacity), connects the
    // decoration through the host and shows it.
    void RenderCaption();
    // Moves a visible caption to its place in the host's area; the owner
    // calls it whenever the viewport's rectangle changes.
    void PlaceCaption();

    Decoration& CaptionDecoration() { return decoration_; }
    const Decoration& CaptionDecoration() const { return decoration_; }
    // The last rendered image (null while hidden).
    const QImage& Image() const { return image_; }

    // The image shape's id in the decoration.
    static constexpr int kShapeId = 1;

private:
    // Inside an open batch of the decoration.
    void render();

    CaptionHost* host_;
    CaptionStyle style_;
    QString text_;
    QImage image_;
    Decoration decoration_;
};

} // namespace Orvik::GPU

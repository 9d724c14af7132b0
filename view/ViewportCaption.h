#pragma once
// The caption of a viewport (the pane titles of split views): one line of
// text with a soft dark shadow, rendered once into an image and shown as
// the image shape of the viewport's caption decoration, placed by
// alignment and margins. Only a change of text, font or colour renders
// again; the placement is a translation of the decoration. GUI thread only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>

namespace Orvik::GPU {

class Decoration;
class FastViewport;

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

// The caption of one fast viewport. It draws into the viewport's own
// caption decoration and is placed again whenever the viewport's rectangle
// changes. It lives as a child object of its viewport, made on first use,
// and dies with it.
class ViewportCaption : public QObject {
public:
    static ViewportCaption& Of(FastViewport& viewport);

    const QString& Caption() const { return text_; }
    // Equal text does nothing; else renders and places, asking the viewport
    // for one repaint.
    void SetCaption(const QString& text);
    const CaptionStyle& GetCaptionStyle() const { return style_; }
    // Equal style does nothing; a shown caption renders again when the font
    // or colour changed, and is placed again.
    void SetCaptionStyle(const CaptionStyle& style);

    // Hides the decoration for an empty text; else renders the text into
    // its image shape (the colour's alpha as the shape's opacity), connects
    // the decoration to the viewport when it is not connected and shows it.
    void RenderCaption();
    // Moves a shown caption to its place in the viewport.
    void PlaceCaption();

    Decoration& CaptionDecoration();
    // The last rendered image (null while hidden).
    const QImage& Image() const { return image_; }

    // The image shape's id in the decoration.
    static constexpr int kShapeId = 1;

private:
    explicit ViewportCaption(FastViewport& viewport);
    // Only the viewport deletes it, as its child, after its own members are
    // gone: the destructor touches nothing of the viewport.
    ~ViewportCaption() override;

    // Inside an open batch of the decoration.
    void render();

    FastViewport& viewport_;
    CaptionStyle style_;
    QString text_;
    QImage image_;
};

} // namespace Orvik::GPU

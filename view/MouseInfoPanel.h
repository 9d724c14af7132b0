#pragma once
// The small frameless readout of pointer coordinates that the set-origin
// and guide tools show next to the pointer: one content widget (a label),
// placed so that it never leaves the screen.

#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace Orvik::DataView {

class ImageWindow;
class RulerHost;

class MouseInfoPanel : public QWidget {
    Q_OBJECT
public:
    MouseInfoPanel(RulerHost* host, ImageWindow* window);
    ~MouseInfoPanel() override;

    // Replaces the content (the old one is deleted); null hides the panel.
    void SetContent(QWidget* content);
    QWidget* Content() const;
    QLabel* ContentLabel() const;
    // The label content, made when the panel has none.
    QLabel* EnsureLabel();
    // Where the panel goes for a point in the GPU widget's pixels; offset
    // -10 puts it 10 pixels right of the point, its bottom 5 below it.
    QPoint PlaceNear(const QPoint& point, int offset) const;
    void MoveNear(const QPoint& point, int offset);

    // The available area of the screen that holds a global point (tests
    // replace it; an empty function restores the real screens).
    using ScreenArea = std::function<QRect(const QPoint& global)>;
    static void SetScreenArea(ScreenArea area);
    // The placing rule on its own: the panel's top-left for size at global.
    static QPoint Place(const QPoint& global, const QSize& size, const QRect& area, int offset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RulerHost* host_;
    ImageWindow* window_;
    QVBoxLayout* layout_;
};

} // namespace Orvik::DataView

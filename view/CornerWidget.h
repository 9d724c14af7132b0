#pragma once
// The square where the two rulers meet: a drag from it into the view moves
// the rulers' origin through its set-origin tool; a double click puts the
// origin back at (0, 0).

#include "view/SetOriginTool.h"

#include <QWidget>

namespace Orvik::DataView {

class ImageWindow;
class RulerHost;

class CornerWidget : public QWidget {
    Q_OBJECT
public:
    CornerWidget(RulerHost* host, QWidget* parent);
    ~CornerWidget() override;

    void SetWindow(ImageWindow* window) { window_ = window; }
    SetOriginTool& OriginTool() { return tool_; }
    bool IsPressed() const { return pressed_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RulerHost* host_;
    ImageWindow* window_ = nullptr;
    SetOriginTool tool_;
    bool pressed_ = false;
};

} // namespace Orvik::DataView

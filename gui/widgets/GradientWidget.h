#pragma once
// The black-to-white strip laid beside or under the curves box: the axis
// of the box's input or output. Inverted for ink (CMYK) documents.

#include <QBrush>
#include <QFrame>

namespace Orvik::GUI {

class GradientWidget : public QFrame {
    Q_OBJECT
public:
    explicit GradientWidget(QWidget* parent = nullptr);

    // Takes effect when the brush is next built (at the next resize).
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QBrush brush_;
    bool inverted_ = false;
};

} // namespace Orvik::GUI

#pragma once

#include <QLabel>

namespace Orvik::GUI {

// A label that reports a mouse release as clicked() and nothing else.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace Orvik::GUI

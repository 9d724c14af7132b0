#pragma once

#include <QWidget>

namespace Orvik::DataView {

// The square between the two scroll bars of the image window; it only paints.
class ScrollBarsJoint : public QWidget {
    Q_OBJECT
public:
    explicit ScrollBarsJoint(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Orvik::DataView

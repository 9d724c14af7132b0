#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QObject>
#include <QPoint>

#include <utility>

// Turns a spin box into a slider while Control is held: over the box's text
// the pointer becomes the slider cursor, and a left drag emits stepBy with
// the horizontal distance moved since the last step.
class SpinBoxBuster : public QObject {
    Q_OBJECT

public:
    explicit SpinBoxBuster(QObject* parent = nullptr);

    bool isCtrlDown() const { return ctrlDown; }
    bool isDragging() const { return dragging; }

signals:
    void stepBy(int v);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ctrlDown = false;
    bool pressed = false;
    bool dragging = false;
    QPoint lastPos;
};

// Installs filter on the box and its line edit and sends its steps to onStep.
template <class OnStep>
void installSpinBoxBuster(SpinBoxBuster* filter, QAbstractSpinBox* box, OnStep&& onStep)
{
    // The box steps through this filter alone, not also through the style's slider mode.
    box->setProperty("GlobalSliderModeDisable", true);
    box->installEventFilter(filter);
    if (QObject* edit = box->findChild<QLineEdit*>())
        edit->installEventFilter(filter);
    QObject::connect(filter, &SpinBoxBuster::stepBy, filter, std::forward<OnStep>(onStep), Qt::DirectConnection);
}

#pragma once

#include <QFrame>
#include <QTimer>

#include <memory>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QSpinBox;

namespace Orvik::GUI {

// A round dial with a pointer for an angle in whole degrees. The value lies
// in [minimum, minimum + span], the span being 180 in half-circle mode and 360
// otherwise. Inverted dials grow clockwise on screen.
class OrvikAngle : public QFrame {
    Q_OBJECT

public:
    explicit OrvikAngle(QWidget* parent = nullptr);

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    void setMinimum(int a) { m_minimum = a; }
    int span() const { return m_halfCircle ? 180 : 360; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool on) { m_inverted = on; }
    bool isHalfCircle() const { return m_halfCircle; }
    void setHalfCircle(bool on) { m_halfCircle = on; }

    int normalized(int a) const;
    // The angle a click at p would choose, before the Shift and Ctrl steps.
    int angleAt(const QPointF& p) const;

    QSize sizeHint() const override;

public slots:
    void setValue(int v);

signals:
    void valueChanged(int value);
    void shiftChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Geometry {
        double m;
        double w;
        double h;
        QPointF centre;
        double radius;
    };
    Geometry geometry() const;
    void setFromMouse(const QMouseEvent* e);

    int m_value = 0;
    int m_minimum = -180;
    bool m_inverted = true;
    bool m_halfCircle = false;
};

} // namespace Orvik::GUI

// An angle row: caption, dial and a spin box in degrees kept in step. Live
// changes from either side commit as one valueChanged on the dial's release,
// the end of spin-box editing, or 500 ms after the last change.
class OrvikAngleParam : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit OrvikAngleParam(QWidget* parent = nullptr);
    ~OrvikAngleParam() override;

    QString text() const;
    void setText(const QString& text);
    void setHalfCircle(bool on);
    void setInverted(bool on);
    void setMinimum(int a);

    Orvik::GUI::OrvikAngle* dial() const;
    QSpinBox* spinBox() const;
    QTimer* commitTimer() { return &m_timer; }

public slots:
    void setValue(int v);

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void my_valueChanged(int v = 9999);
    void my_shiftChanged(int v);

private:
    struct Form;
    void passToOther(int v, bool fromSpinBox);

    std::unique_ptr<Form> m_form;
    QTimer m_timer;
    int m_committed = 0;
};

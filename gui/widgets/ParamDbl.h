/*
 * Declares a row that pairs a spin box with a slider, and the two scales that translate between
 * them. The row owns one scale at a time and replaces it whenever a range is set, so a reference
 * from drawingScale() is valid only until the next range call. Values enter through setValue or
 * the private slots, and m_lastValue, m_timerId and m_ticks carry a held report from one event to
 * the next.
 */
#pragma once

#include <QWidget>

#include <memory>

class OrvikSpinBoxDbl;
class QLabel;

namespace Orvik::GUI {

class GeneralSlider;

// The floating-point parameter row: caption, unit, spin box and a slider
// under them. A scale maps slider positions to values, linearly or along a
// power curve. valueChanged reports every change (held back while the slider
// is dragged, delivered when the drag rests), finalizedValue the end of an
// edit.
class ParamDbl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ intValue WRITE setIntValue)
    Q_PROPERTY(int minimum READ intMinimum WRITE setIntMinimum)
    Q_PROPERTY(int maximum READ intMaximum WRITE setIntMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)

public:
    // Straight-line mapping between positions and values, and the base for curved ones. The row
    // calls it through virtual methods, so a subclass has to override both directions as a
    // matching pair.
    class DrawingScaleBase {
    public:
        DrawingScaleBase(int steps, double span, double minimum) : m_steps(steps), m_span(span), m_minimum(minimum) {}
        virtual ~DrawingScaleBase() = default;
        virtual int toSlider(double value) const;
        virtual double fromSlider(int position) const;

    protected:
        int m_steps;
        // Maximum minus minimum plus one; the formulas subtract the one again, so a range of 0 to
        // 1 is stored as 2.
        double m_span;
        double m_minimum;
    };

    struct Form;

    static constexpr int DeliveryTickMs = 32;
    static constexpr int QuietTicks = 8;
    static constexpr int MaxDecimals = 16;

    explicit ParamDbl(QWidget* parent = nullptr);
    ~ParamDbl() override;

    void setRange(double minimum, double maximum);
    void setNonLinearRange(double minimum, double maximum, double middle);
    void setInvertedNonLinearRange(double minimum, double maximum, double middle);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    double minimum() const;
    double maximum() const;
    void setDecimals(int decimals);
    void setSingleStep(int step);
    int singleStep() const;
    double value() const;
    void setText(const QString& text);
    void setPrefix(const QString& prefix);
    QString prefix() const;
    void setSuffix(const QString& suffix);
    QString suffix() const;
    void setSpinBoxMinimumWidth(int width);

    const DrawingScaleBase& drawingScale() const { return *m_scale; }
    GeneralSlider* slider() const;
    OrvikSpinBoxDbl* spinBox() const;
    QLabel* labelSuffix() const;

public slots:
    void setValue(double v);

signals:
    void valueChanged(double value);
    void finalizedValue(double value);

protected:
    void timerEvent(QTimerEvent* event) override;

protected slots:
    // The slider is connected to this virtual slot, so an override receives the moves instead. It
    // has to call this version, or copy the position itself, for the spin box to follow.
    virtual void OnSliderChanged(int position);

private slots:
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(double v);
    void OnSpinBoxFinalized(double v);

private:
    // The integer properties cut the fraction off: a value of 2.7 reads as 2.
    int intValue() const { return int(value()); }
    void setIntValue(int v) { setValue(v); }
    int intMinimum() const { return int(minimum()); }
    void setIntMinimum(int v) { setMinimum(v); }
    int intMaximum() const { return int(maximum()); }
    void setIntMaximum(int v) { setMaximum(v); }
    void killDeliveryTimer();

    std::unique_ptr<Form> m_ui;
    // Zero when no timer runs; OnSliderFinalized takes any other value as a sign that a report may
    // be held back.
    int m_timerId = 0;
    int m_ticks = 0;
    // The last value announced or adopted. Its start value makes a first setValue(0) count as a
    // change.
    double m_lastValue = -777777.0;
    std::unique_ptr<DrawingScaleBase> m_scale;
    // Static, so all rows of this class share it while held values are delivered.
    static inline int s_emitDepth = 0;
};

class NonLinearDbl : public ParamDbl::DrawingScaleBase {
public:
    NonLinearDbl(int steps, double minimum, double maximum, double middle);
    int toSlider(double value) const override;
    double fromSlider(int position) const override;
    double exponent() const { return m_exponent; }

private:
    // Serves both as the slope of the line and as the power in toSlider; at 1 the two coincide and
    // the scale is linear.
    double m_exponent = 1.0;
    [[maybe_unused]] double m_middle; // part of the record; nothing reads it yet
};

} // namespace Orvik::GUI

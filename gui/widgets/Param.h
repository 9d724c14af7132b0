#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class OrvikSpinBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Orvik::GUI {

class GeneralSlider;

// The integer parameter row: name, unit and spin box on one line, a slider
// under them. The spin box holds the value; the slider shows it through a
// linear or non-linear scale. valueChanged reports every change (held back
// while the slider is dragged), finalizedValue the end of an edit.
class Param : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)

public:
    // Maps values to slider positions, linearly.
    class DrawingScaleBase {
    public:
        DrawingScaleBase(int sliderCount, int valueCount, int minimum)
            : m_sliderCount(sliderCount), m_valueCount(valueCount), m_minimum(minimum)
        {
        }
        virtual ~DrawingScaleBase() = default;
        virtual int toSlider(int value) const;
        virtual int fromSlider(int position) const;

    protected:
        // A single slider position or value: everything sits at position 0,
        // the minimum value.
        bool degenerate() const { return m_sliderCount == 1 || m_valueCount == 1; }

        int m_sliderCount;
        int m_valueCount;
        int m_minimum;
    };

    struct Form;

    static constexpr int DeliveryTickMs = 32;
    static constexpr int QuietTicks = 8;

    explicit Param(QWidget* parent = nullptr);
    ~Param() override;

    void setRange(int min, int max);
    void setNonLinearRange(int min, int max, int mid);
    const DrawingScaleBase& drawingScale() const { return *m_scale; }

    int value() const;
    int minimum() const;
    void setMinimum(int min);
    int maximum() const;
    void setMaximum(int max);
    int singleStep() const;
    void setSingleStep(int step);
    QString prefix() const;
    void setPrefix(const QString& prefix);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& unit);
    void setText(const QString& text);
    QString text() const;
    QHBoxLayout* layout() const;
    void setSliderColors(const std::vector<QColor>& colors);
    void setSliderDisplayColors(const QList<QColor>& colors);

    GeneralSlider* slider() const;
    OrvikSpinBox* spinBox() const;

public slots:
    void setValue(int v);

signals:
    void valueChanged(int value);
    void finalizedValue(int value);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(int value);
    void OnSpinBoxFinalized(int value);

private:
    void finalize();
    void killDeliveryTimer();

    std::unique_ptr<DrawingScaleBase> m_scale;
    std::unique_ptr<Form> m_form;
    bool m_deferred = true;
    int m_timerId = 0;
    int m_ticks = 0;
    int m_lastValue = -777777;
    bool m_finalPending = false;
    QString m_suffix;
    static inline int s_delivering = 0;
};

// A scale that gives the lower part of a wide range more room: linear with
// slope k near the start, a power curve above it.
class NonLinear : public Param::DrawingScaleBase {
public:
    NonLinear(int sliderCount, int min, int max, int mid);
    int toSlider(int value) const override;
    int fromSlider(int position) const override;
    double exponent() const { return m_k; }

private:
    double m_k = 1.0;
};

} // namespace Orvik::GUI

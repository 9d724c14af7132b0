#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <vector>

class OrvikDualSlider;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;

// Edits a lower and an upper integer bound kept at least a distance apart:
// two spin boxes with a name between them, two optional small texts above
// them, and a two-handle slider under them. sliderChanged is the live pair;
// valueChanged the final pair, 250 ms after the last live change or when a
// spin box or the slider finishes editing, once per pair. The upper spin box
// can show its value inverted (maximum − value).
class OrvikDualParam : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    static constexpr int DelayMs = 250;
    struct Form;

    explicit OrvikDualParam(QWidget* parent = nullptr);
    ~OrvikDualParam() override;

    void setRange(int min, int max, double floatMin, double floatMax);
    void setMinDistance(int distance);
    void setInvertedMax(bool on);
    void values(int* lower, int* upper) const;
    void setTexts(const QString& minText, const QString& maxText, const QString* name);
    void setText(const QString& text);
    QString text() const;
    void setColors(const std::vector<QColor>& colors);

    QSpinBox* minBox() const;
    QSpinBox* maxBox() const;
    OrvikDualSlider* slider() const;
    QWidget* topTexts() const;
    QTimer& delayTimer() { return m_delayTimer; }

public slots:
    void setValues(int lower, int upper);

signals:
    void valueChanged(int lower, int upper);
    void sliderChanged(int lower, int upper);

private slots:
    void MinValueChanged(int v);
    void MaxValueChanged(int v);
    void setMinValue(int v);
    void setMaxValue(int v);
    void emitValueChanged();

private:
    void equaliseWidths();
    void restartAndReport();
    int displayed(int upper) const;

    int m_minDistance = 0;
    QTimer m_delayTimer;
    int m_lastMin = 0;
    int m_lastMax = 0;
    bool m_invertedMax = false;
    Form* m_ui = nullptr;
};

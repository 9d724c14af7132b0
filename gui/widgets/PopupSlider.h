/*
 * Declares the shared template behind the integer and floating popup sliders and the two concrete
 * widgets. Qt's moc does not handle class templates, so the template reports through pure virtual
 * functions and the concrete classes, which carry Q_OBJECT, override them as signals. The template
 * owns the conversion between positions and values, the children and the drag timer; the concrete
 * classes add properties that mostly forward to the spin box.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class OrvikSpinBox;
class OrvikSpinBoxDbl;

namespace Orvik::GUI {

class GeneralSlider;
class PopupDialog;

// A compact spin box whose drop-down arrow opens a pop-up holding a slider.
// The slider maps to values linearly or through a power curve; values of a
// slider drag are held back until it pauses (8 quiet ticks of 32 ms).
template <class SpinBox, class V>
class tPopupSlider : public QWidget {
public:
    // Maps slider positions to values, linearly.
    class DrawingScaleBase {
    public:
        DrawingScaleBase(int steps, V span, V minimum) : steps(steps), span(span), minimum(minimum) {}
        virtual ~DrawingScaleBase() = default;
        virtual int toSlider(V value) const;
        virtual V fromSlider(int position) const;

        // The number of positions, one more than the slider's maximum; conversions therefore
        // divide by steps - 1.
        int steps;
        // Maximum minus minimum. Zero is allowed and makes toSlider answer 0.
        V span;
        V minimum;
    };
    // A power curve that gives the lower part of a wide range one unit per
    // position: the slider spans 0 … 2 × (middle − minimum).
    class NonLinearDbl : public DrawingScaleBase {
    public:
        // The exponent must not be zero, since the conversions divide by it.
        NonLinearDbl(int steps, V span, V minimum, V middle, double exponent)
            : DrawingScaleBase(steps, span, minimum), exponent(exponent), middle(middle)
        {
        }
        int toSlider(V value) const override;
        V fromSlider(int position) const override;

        // setNonLinearRange passes a value between 0 and 1, which spreads out the low values.
        double exponent = 1.0;
        // Not used by the conversions; getRange reads it to hand back the caller's setting.
        V middle;
    };

    // Stands in m_lastValue until a value is set or reported. A real value equal to it would look
    // as if it had been reported already.
    static constexpr V NothingReported = V(-777777);
    static constexpr int TickMs = 32;
    // 8 ticks of 32 ms make a pause of about 256 ms, counted from the last slider move.
    static constexpr int QuietTicks = 8;

    explicit tPopupSlider(QWidget* parent);
    ~tPopupSlider() override;

    void setRange(V minimum, V maximum);
    void setNonLinearRange(V minimum, V maximum, V middle);
    void getRange(V& minimum, V& maximum, V& middle) const;
    void setValue(V v);
    V value() const;
    void openPopup();

    // The children are held through QPointer, so these accessors give null once a child has been
    // destroyed.
    SpinBox* spinBox() const { return m_spinBox.data(); }
    GeneralSlider* slider() const { return m_slider.data(); }
    PopupDialog* popupDialog() const { return m_popup.data(); }
    // The reference holds until the next setRange or setNonLinearRange, which replace the scale
    // object.
    const DrawingScaleBase& drawingScale() const { return *m_scale; }
    // Includes values stored by setValue or while signals were blocked, which were never sent out.
    V lastReported() const { return m_lastValue; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The notifications; the concrete classes make them signals.
    virtual void valueChanged(V value) = 0;
    // Comes after any valueChanged still pending from a drag, and also when the value has not
    // changed.
    virtual void finalizedValue(V value) = 0;
    // Called before the popup is shown, so a listener can still prepare for it.
    virtual void beginPopup() = 0;
    virtual void endPopup(bool accepted) = 0;

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void OnSliderChanged(int position);
    void OnSpinBoxChanged(V v);
    void OnSliderFinalized(int position);
    void OnSpinBoxFinalized(V v);
    void OnShowPopup();
    void OnPopupFinished(int result);

    // Zero while no timer runs; otherwise a drag has begun and has not been finalized.
    int m_timerId = 0;
    int m_ticks = 0;
    V m_lastValue = NothingReported;
    QPointer<SpinBox> m_spinBox;
    QPointer<GeneralSlider> m_slider;
    QPointer<PopupDialog> m_popup;
    // Never null after construction. It is swapped whole, since the linear and curved scales are
    // different types.
    std::unique_ptr<DrawingScaleBase> m_scale;

private:
    void moveSliderSilently(int position);
    void stopTimer();
    // Non-zero while a popup slider reports from its drag timer.
    static inline int s_emitDepth = 0;
};

// Keeps including files from instantiating the members, whose definitions they cannot see.
extern template class tPopupSlider<OrvikSpinBox, int>;
extern template class tPopupSlider<OrvikSpinBoxDbl, double>;

class PopupSlider : public tPopupSlider<OrvikSpinBox, int> {
    Q_OBJECT
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString cleanText READ cleanText)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit PopupSlider(QWidget* parent = nullptr);

    QString suffix() const;
    void setSuffix(const QString& text);
    QString prefix() const;
    void setPrefix(const QString& text);
    QString cleanText() const;
    int minimum() const;
    void setMinimum(int v);
    int maximum() const;
    void setMaximum(int v);
    int singleStep() const;
    void setSingleStep(int v);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a);

signals:
    // As a signal its body is generated by moc, so a call from the template's code emits it.
    void valueChanged(int value) override;
    void finalizedValue(int value) override;
    void beginPopup() override;
    void endPopup(bool accepted) override;

public slots:
    // Repeated here to make it a slot known to moc; the template's own setValue is not one.
    void setValue(int v) { tPopupSlider::setValue(v); }
};

class PopupSliderDbl : public tPopupSlider<OrvikSpinBoxDbl, double> {
    Q_OBJECT
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString cleanText READ cleanText)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)

public:
    explicit PopupSliderDbl(QWidget* parent = nullptr);

    QString suffix() const;
    void setSuffix(const QString& text);
    QString prefix() const;
    void setPrefix(const QString& text);
    QString cleanText() const;
    int decimals() const;
    void setDecimals(int n);
    double minimum() const;
    void setMinimum(double v);
    double maximum() const;
    void setMaximum(double v);
    double singleStep() const;
    void setSingleStep(double v);

signals:
    void valueChanged(double value) override;
    void finalizedValue(double value) override;
    void beginPopup() override;
    void endPopup(bool accepted) override;

public slots:
    // Hides the template's function of the same name, hence the qualified call.
    void setValue(double v) { tPopupSlider::setValue(v); }
};

} // namespace Orvik::GUI

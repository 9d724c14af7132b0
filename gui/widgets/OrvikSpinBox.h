#pragma once

#include <QDoubleSpinBox>
#include <QPointer>
#include <QSpinBox>

// The numeric entry fields of the parameter rows: a thin widget around a
// toolkit spin box that fills it, adding two levels of notification (a live
// value, coalesced while the field has the keyboard focus, and the final one
// when editing ends), select-all on a mouse focus, and a pop-up mode in which
// the down button asks for a pop-up slider instead of stepping.
template <class Box, class V>
class tOrvikSpinBox : public QWidget {
public:
    // The value nothing has been reported with yet.
    static constexpr V NothingReported = V(-777777);
    // Quiet ticks of the coalescing timer before a typed value is announced.
    static constexpr int QuietTicks = 8;
    static constexpr int TickMs = 32;

    explicit tOrvikSpinBox(QWidget* parent);
    ~tOrvikSpinBox() override;

    Box* spinBox() const { return m_box.data(); }
    void setKeyboardTracking(bool on);
    void setPopupMode(bool on);
    bool popupMode() const { return m_popup; }

    V value() const { return m_box->value(); }
    V minimum() const { return m_box->minimum(); }
    void setMinimum(V v) { m_box->setMinimum(v); }
    V maximum() const { return m_box->maximum(); }
    void setMaximum(V v) { m_box->setMaximum(v); }
    void setRange(V lo, V hi) { m_box->setRange(lo, hi); }
    V singleStep() const { return m_box->singleStep(); }
    void setSingleStep(V step)
    {
        if (step >= 0)
            m_box->setSingleStep(step);
    }
    QString prefix() const { return m_box->prefix(); }
    void setPrefix(const QString& text) { m_box->setPrefix(text); }
    QString suffix() const { return m_box->suffix(); }
    void setSuffix(const QString& text) { m_box->setSuffix(text); }
    QString cleanText() const { return m_box->cleanText(); }
    QAbstractSpinBox::ButtonSymbols buttonSymbols() const { return m_box->buttonSymbols(); }
    void setButtonSymbols(QAbstractSpinBox::ButtonSymbols symbols) { m_box->setButtonSymbols(symbols); }
    void selectAll() { m_box->selectAll(); }

    QSize sizeHint() const override { return m_box ? m_box->sizeHint() : QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return m_box ? m_box->minimumSizeHint() : QWidget::minimumSizeHint(); }

    // The three notifications; the concrete classes make them signals.
    virtual void valueChanged(V value) = 0;
    virtual void finalizedValue(V value) = 0;
    virtual void showPopup() = 0;

protected:
    // Sets the value without announcing it.
    void setValueSilently(V v);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBoxValue(V v);
    void onEditingFinished();
    void killTimer();

    QPointer<Box> m_box;
    bool m_deferred = true;
    bool m_focused = false;
    bool m_popup = false;
    int m_timerId = 0;
    int m_ticks = 0;
    V m_lastAnnounced = NothingReported;
    V m_lastFinalized = NothingReported;
    // A timer-driven announcement is running (one per value type).
    static inline int s_timerEmitting = 0;
};

extern template class tOrvikSpinBox<QSpinBox, int>;
extern template class tOrvikSpinBox<QDoubleSpinBox, double>;

class OrvikSpinBox : public tOrvikSpinBox<QSpinBox, int> {
    Q_OBJECT
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString cleanText READ cleanText)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int value READ value WRITE setValue USER true)
    Q_PROPERTY(int displayIntegerBase READ displayIntegerBase WRITE setDisplayIntegerBase)
    Q_PROPERTY(QAbstractSpinBox::ButtonSymbols buttonSymbols READ buttonSymbols WRITE setButtonSymbols)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit OrvikSpinBox(QWidget* parent = nullptr);

    int displayIntegerBase() const { return spinBox()->displayIntegerBase(); }
    void setDisplayIntegerBase(int base) { spinBox()->setDisplayIntegerBase(base); }
    Qt::Alignment alignment() const { return spinBox()->alignment(); }
    void setAlignment(Qt::Alignment a) { spinBox()->setAlignment(a); }

public slots:
    void setValue(int v) { setValueSilently(v); }

signals:
    void valueChanged(int value) override;
    void finalizedValue(int value) override;
    void showPopup() override;
};

class OrvikSpinBoxDbl : public tOrvikSpinBox<QDoubleSpinBox, double> {
    Q_OBJECT
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString cleanText READ cleanText)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(double value READ value WRITE setValue USER true)
    Q_PROPERTY(QAbstractSpinBox::ButtonSymbols buttonSymbols READ buttonSymbols WRITE setButtonSymbols)

public:
    explicit OrvikSpinBoxDbl(QWidget* parent = nullptr);

    int decimals() const { return spinBox()->decimals(); }
    void setDecimals(int n) { spinBox()->setDecimals(n); }

public slots:
    void setValue(double v) { setValueSilently(v); }

signals:
    void valueChanged(double value) override;
    void finalizedValue(double value) override;
    void showPopup() override;
};

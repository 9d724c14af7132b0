#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace Orvik::GUI {

// A light frameless window opened next to a control (pop-up sliders, stop
// editors). It ends with a result like a dialog, answers Escape and Return,
// and closes itself when the user turns to another window unless protected:
// "IgnoreAll" (any valid value) keeps it open, "IgnoreWidget" (a widget)
// hands the activation back while that widget is active or under the cursor.
class PopupDialog : public QWidget {
    Q_OBJECT

public:
    PopupDialog(QWidget* parent, int movable = 0);
    ~PopupDialog() override;

    // Shows the pop-up with its top-left corner at pos (global).
    void popup(const QPoint& pos);
    // Where a pop-up wanted at pos (global) fits on its screen.
    static QRect fitToScreen(const QPoint& pos, QWidget* w);

    int result() const { return m_result; }
    bool isClosed() const { return m_closed; }
    bool ignoresKeyboard() const { return m_ignoreKeyboard; }

    virtual void done(int r);
    virtual void accept();
    virtual void reject();

signals:
    void finished(int r);
    void accepted();
    void rejected();
    void leave();

public slots:
    void Activate();
    void SetIgnoreKeyboard();
    void SetEnabledKeyboard();

protected slots:
    void TryDeactivate();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Verdict { Keep, Close };
    // Whether losing the focus should close this pop-up now.
    Verdict judgeFocusLoss();
    void closeOnFocusLoss();

    int m_result = 0;
    bool m_closed = false;
    bool m_ignoreKeyboard = false;
    QPoint m_pressPos;
    int m_movable = 0;
};

} // namespace Orvik::GUI

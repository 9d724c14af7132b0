#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

class QToolButton;

namespace Orvik::GUI {

// A row of widgets that may be wider than its room: two scroll buttons at its
// ends (marked "LayoutScrollButtons" for the styles) move the other widgets
// sideways by 24 pixels a click, each widget clipped to the visible part.
class ScrolledHBoxLayout : public QLayout {
    Q_OBJECT

public:
    static constexpr int ScrollStep = 24;

    explicit ScrolledHBoxLayout(QWidget* parent);
    ~ScrolledHBoxLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    QWidget* backButton() const { return m_back; }
    QWidget* forwardButton() const { return m_forward; }
    QRect visibleRect() const { return m_visible; }
    int hiddenBefore() const { return m_hiddenBefore; }
    int hiddenAfter() const { return m_hiddenAfter; }

private slots:
    void OnScrollClicked();

private:
    static bool isScrollButton(const QWidget* widget);
    void moveBy(int step);
    void clip(QWidget* widget) const;
    int rowLength() const;

    QWidget* m_back = nullptr;
    QWidget* m_forward = nullptr;
    QList<QLayoutItem*> m_items;
    QRect m_visible;
    int m_hiddenBefore = 0;
    int m_hiddenAfter = 0;
};

} // namespace Orvik::GUI

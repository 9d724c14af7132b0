#pragma once

#include <QPushButton>

// A flat, checkable, auto-exclusive push button used as a view tab of the
// image window. The style draws all of it; the window gives it a boolean
// "Before" or "After" property that the style reads for the tab's shape.
class OrvikStyledPushBTab : public QPushButton {
    Q_OBJECT

public:
    explicit OrvikStyledPushBTab(QWidget* parent = nullptr);

    static constexpr int TabHeight = 20; // not scaled

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_flag = false; // handed to the style; the program never changes it
};

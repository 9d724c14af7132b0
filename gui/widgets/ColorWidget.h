#pragma once

#include "color/ColorExchange.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QColor>
#include <QWidget>

namespace Orvik::GUI {

// Lets a colour picker ask a widget for its exact colour at a point.
class IColorExchanger {
public:
    virtual ~IColorExchanger() = default;
    virtual bool colorAt(int x, int y, DataStorage::ColorExchange& color) = 0;
};

// A small editable colour swatch: a click selects the shown colour, the
// dialog picks a new one, a right click empties it, a dragged colour drops
// onto it. An emptied swatch keeps its last value.
class ColorWidget : public QWidget, public IColorExchanger {
    Q_OBJECT

public:
    struct Options {
        QColor frameColor = QColor(131, 130, 129, 255);
        int frameWidth = 1;
        int cornerRadius = 0;
        bool sunken = false;
        bool innerRing = true;
    };

    // Opens the colour dialog of every swatch; see installColorDialog.
    static ColorDialogRunner dialogHook;

    explicit ColorWidget(QWidget* parent = nullptr);
    ~ColorWidget() override;

    void setOptions(const Options& options);
    const Options& options() const { return m_options; }
    void clearColor();
    bool colorAt(int x, int y, DataStorage::ColorExchange& color) override;
    const DataStorage::ColorExchange& color() const { return m_color; }
    QColor displayColor() const { return m_displayColor; }
    bool isEmpty() const { return m_displayColor.alpha() == 0; }

    // Set by the owner after construction.
    bool removable = true;
    int id = -1;
    // 0: a click opens the dialog; 1: a press selects, a double click opens
    // it; other values: a press selects, the dialog never opens.
    int clickMode = 1;

signals:
    void colorSelected(Orvik::DataStorage::ColorExchange color);
    void colorChanged(Orvik::DataStorage::ColorExchange color);
    void colorDropped();
    void colorHoverEnter(Orvik::DataStorage::ColorExchange color);
    void colorHoverLeave();
    void changed(int id);

public slots:
    void setColor(Orvik::DataStorage::ColorExchange color);

private slots:
    void callColorDlg();
    void onColorSelected(Orvik::DataStorage::ColorExchange color);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refreshDisplayColor();
    void emitChanged();

    QColor m_displayColor = QColor(0, 0, 0, 0);
    DataStorage::ColorExchange m_color;
    Options m_options;
};

} // namespace Orvik::GUI

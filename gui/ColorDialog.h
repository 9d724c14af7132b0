#pragma once

#include "color/ColorExchange.h"
#include "gui/FileOptionsDialog.h"

#include <QColor>
#include <QCursor>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace Orvik::GUI {

class ColorCell;
class PopupDialog;
class SliderAndSpinBox;
struct ColorDialogForm;

// The program's colour chooser: hue/saturation field with a value strip,
// sliders of one of five colour models, a web-colour field, the current and
// the two previously accepted colours, sixteen custom cells and a screen
// eyedropper. It answers a colour value, so Lab and CMYK colours keep their
// model. Always application-modal; remembers its history in the settings
// group "ColorDialog".
class ColorDialog : public FileOptionsDialog {
    Q_OBJECT

public:
    enum Mode { ModeRGB, ModeLab, ModeHSL, ModeGray, ModeCMYK };

    explicit ColorDialog(QWidget* parent = nullptr);
    ~ColorDialog() override;

    void setColor(const DataStorage::ColorExchange& color);
    const DataStorage::ColorExchange& currentColor() const { return m_currentColor; }
    const DataStorage::ColorExchange& selectedColor() const { return m_selectedColor; }
    int mode() const { return m_mode; }
    bool isPicking() const { return m_picking; }
    const ColorDialogForm& form() const { return *m_ui; }
    SliderAndSpinBox* slider(int i) const;
    const std::vector<ColorCell*>& customCells() const { return m_customCells; }

    // Runs the dialog modally; the transparent colour when cancelled.
    static DataStorage::ColorExchange getColor(const DataStorage::ColorExchange& initial, QWidget* parent,
                                               const QString& title);

    void done(int r) override;

signals:
    void colorSelected(Orvik::DataStorage::ColorExchange color);

private slots:
    void setNewHsv(int h, int s, int v);
    void onColorValueChanged();
    void setColorModeRGB(bool checked);
    void setColorModeLAB(bool checked);
    void setColorModeHSL(bool checked);
    void setColorModeGRAY(bool checked);
    void setColorModeCMYK(bool checked);
    void onTextChanged(const QString& text);
    void onColorSelected(Orvik::DataStorage::ColorExchange color);
    void onActiveCell();
    void on_btAddToCustomColors_clicked(bool used = false);
    void onColorLabelDoubleClick(Orvik::DataStorage::ColorExchange color);
    void doRGB();
    void doLab();
    void doHSL();
    void doGray();
    void doCMYK();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void enterMode(int mode);
    void armEyedropper(bool checked);
    void stopPicking();
    void refreshSliders();
    void refreshHex();
    void refreshPickers();
    void refreshLabel();
    PopupDialog* hostingPopup() const;

    std::unique_ptr<ColorDialogForm> m_ui;
    DataStorage::ColorExchange m_selectedColor{DataStorage::ColorSpace_RGB};
    DataStorage::ColorExchange m_currentColor{QColor(Qt::white)};
    int m_mode = ModeRGB;
    int m_nextCustom = 0;
    std::vector<ColorCell*> m_customCells;
    QCursor m_eyedropperCursor;
    QAction* m_actionRGB = nullptr;
    QAction* m_actionLab = nullptr;
    QAction* m_actionHSL = nullptr;
    QAction* m_actionGray = nullptr;
    QAction* m_actionCMYK = nullptr;
    SliderAndSpinBox* m_slider1 = nullptr;
    SliderAndSpinBox* m_slider2 = nullptr;
    SliderAndSpinBox* m_slider3 = nullptr;
    SliderAndSpinBox* m_slider4 = nullptr;
    std::vector<QColor> m_hueStops;
    QMenu* m_modeMenu = nullptr;
    bool m_picking = false;
    bool m_overrideCursorSet = false;
};

// The dialog for a requester: an accepted colour goes to its slot
// onColorSelected(Orvik::DataStorage::ColorExchange); returns once closed.
void runColorDialog(const DataStorage::ColorExchange& initial, QObject* requester, const QString& title);
// Makes every colour button and swatch open ColorDialog from now on.
void installColorDialog();

} // namespace Orvik::GUI

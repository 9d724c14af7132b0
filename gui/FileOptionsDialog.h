#pragma once

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QLayout;
class QMenu;
class QToolButton;

namespace Orvik::GUI {

class FileOptionsDialog;

// The soft drop shadow of a frameless dialog: an input-transparent window
// that is the dialog's parent and follows its geometry.
class ShadowDialogWidget : public QWidget {
    Q_OBJECT

public:
    ShadowDialogWidget(QWidget* parent, FileOptionsDialog* dialog);

    FileOptionsDialog* dialog() const { return m_dialog; }
    void forgetDialog() { m_dialog = nullptr; }
    int blurRadius() const { return m_blurRadius; }
    int offset() const { return m_offset; }
    const QPixmap& cache() const { return m_cache; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class FileOptionsDialog;
    void rebuildCache();

    FileOptionsDialog* m_dialog = nullptr;
    int m_blurRadius = 4;
    int m_offset = 3;
    QPixmap m_cache;
};

// The base of the program's own dialogs: no system frame; a rounded
// background with its own title bar, icon, title and buttons; moves when
// dragged, optionally resizes from its border, and casts a shadow.
class FileOptionsDialog : public QDialog {
    Q_OBJECT

public:
    enum Option {
        Movable = 0x01,
        Resizable = 0x02,
        WindowIcon = 0x04,
        WindowTitle = 0x08,
        CloseButton = 0x10,
        TitleBarSpace = 0x20, // counted by setLayoutMargins only
        MaximizeButton = 0x40,
        MenuButton = 0x80,
    };
    // The options every dialog of the worker passes: move, icon, title, close.
    static constexpr int DefaultOptions = Movable | WindowIcon | WindowTitle | CloseButton;
    // The title bar's height before scaling.
    static constexpr int TitleBarHeight = 27;

    FileOptionsDialog(QWidget* parent, int options, Qt::WindowFlags extraFlags = Qt::WindowFlags());
    ~FileOptionsDialog() override;

    void setButtonMenu(QMenu* menu);
    int options() const { return m_options; }
    bool isMaximized() const { return m_maximized; }
    int resizeEdge() const { return m_resizeEdge; }
    QToolButton* closeButton() const { return m_closeButton; }
    QToolButton* maximizeButton() const { return m_maximizeButton; }
    QToolButton* menuButton() const { return m_menuButton; }
    const QIcon& titleIcon() const { return m_windowIcon; }
    ShadowDialogWidget* shadow() const;

    // Which border zone p (local) lies in; sets the cursor and resizeEdge.
    bool hitResizeBorder(const QPoint& p);

protected slots:
    void maximizeWindow();
    void closeWindow();
    void buttonMenuClick();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Keeps the shadow around the dialog at pos with size.
    void placeShadow(const QPoint& pos, const QSize& size);
    void resizeTo(const QPoint& global);

private:
    void placeTitleButtons();
    void loadWindowIcon();

    QPoint m_pressOffset;
    QToolButton* m_maximizeButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    QToolButton* m_menuButton = nullptr;
    QIcon m_windowIcon;
    bool m_maximized = false;
    QRect m_savedSize;
    QPoint m_savedPos;
    int m_resizeEdge = 0;
    bool m_resizing = false;
    QPoint m_lastGlobal;
    int m_options = 0;
    QMenu* m_menu = nullptr;
};

// Grows the layout's top margin by the title bar (27 pixels, not scaled)
// when the options ask for anything in it (0x04, 0x08, 0x10, 0x20, 0x40).
void setLayoutMargins(QLayout* layout, int options);
// The outline of a window with corners rounded on 8 × scale pixels.
QRegion roundedRegion(const QRect& rect);

} // namespace Orvik::GUI

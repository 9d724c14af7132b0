#pragma once
// Thin objects the window needs before their real versions exist: the
// undo-history panel (an empty box for now) and the masking, selection and eyedropper
// tools (hold the window's data, put nothing on the view). Their interfaces
// are the ones the window calls and connects, so the real classes replace
// them without touching it.
#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

class DataUtils;
class QAbstractButton;

namespace Orvik::Document {
class WorkSpace;
}
namespace Orvik::DataView {
class ImageWindow;
}

namespace Orvik::MainWindow {

class HistoryComponent : public QWidget {
    Q_OBJECT

public:
    enum Control { NewDocumentButton = 1, UndoGroupButton = 3 };
    explicit HistoryComponent(QWidget* parent = nullptr);
    void connectWorkSpace(Document::WorkSpace* workspace) { m_workspace = workspace; }
    void disconnectWorkSpace() { m_workspace = nullptr; }
    Document::WorkSpace* workSpace() const { return m_workspace; }
    void setControlVisible(int control, bool visible);

private:
    Document::WorkSpace* m_workspace = nullptr;
};

// What the masking and selection tools share here: the window's data.
class MaskingTool : public QObject {
    Q_OBJECT

public:
    explicit MaskingTool(QObject* parent = nullptr) : QObject(parent) {}
    void setDataUtils(::DataUtils* data) { m_data = data; }
    ::DataUtils* dataUtils() const { return m_data; }
    // Cleared while the window is busy (selection tools only).
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

signals:
    void DefaultsClicked();

private:
    ::DataUtils* m_data = nullptr;
    bool m_enabled = false;
};

class BrushTool : public MaskingTool {
    Q_OBJECT

public:
    using MaskingTool::MaskingTool;
    // The Keep and Drop frame becomes part of the brush's options.
    void setOptionsPanel(QWidget* panel) { m_options = panel; }
    QWidget* optionsPanel() const { return m_options; }

signals:
    void pickerClicked(QAbstractButton* button);
    void weightsToggled(bool on);

private:
    QWidget* m_options = nullptr;
};

class SmartTool : public MaskingTool {
    Q_OBJECT

public:
    using MaskingTool::MaskingTool;
};

class EyeDropperTool : public MaskingTool {
    Q_OBJECT

public:
    using MaskingTool::MaskingTool;

signals:
    void colorSelected(QColor color);
};

// Shape kinds: 0 rectangle, 1 ellipse, 2 free lines, 3 polylines.
class ShapeSelectionTool : public MaskingTool {
    Q_OBJECT

public:
    ShapeSelectionTool(int kind, QObject* parent = nullptr) : MaskingTool(parent), m_kind(kind) {}
    int kind() const { return m_kind; }

private:
    int m_kind;
};

} // namespace Orvik::MainWindow

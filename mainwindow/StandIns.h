#pragma once
// Thin widgets the window needs before their real versions exist: the
// undo-history panel (an empty box for now) and the split-view control
// (keeps the image window as it is). Their interfaces are the ones the
// window calls, so the real classes replace them without touching it.
#include <QObject>
#include <QString>
#include <QWidget>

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

class SplitPanel : public QObject {
    Q_OBJECT

public:
    explicit SplitPanel(QObject* owner);
    // Its settings keys lie under prefix in the window's root group.
    void setup(QWidget* panel, DataView::ImageWindow* window, const QString& prefix);
    void restore() {}
    void save() {}

signals:
    void splitModeChanged(int mode);

private:
    QWidget* m_panel = nullptr;
    DataView::ImageWindow* m_window = nullptr;
    QString m_prefix;
};

} // namespace Orvik::MainWindow

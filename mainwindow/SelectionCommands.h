#pragma once
// The window's commands on the document's selection (select all, deselect,
// inverse, and erasing the cut-out mask inside or outside the selection),
// acting on the workspace the window's DataUtils holds, and the switch that
// shows or hides one layer of the fixed document. Each command that changes
// something is one named undo state; one that finds nothing to do opens no
// transaction. The window connects its command actions to the slots.

#include <QObject>

#include <cstdint>
#include <functional>

class DataUtils;

namespace Orvik::MainWindow {

class SelectionCommands : public QObject {
    Q_OBJECT
public:
    // interactive: whether the window takes user commands now (empty:
    // always); while it answers false the commands do nothing.
    SelectionCommands(::DataUtils* data, std::function<bool()> interactive, QObject* parent = nullptr);

    // 1 deselect, 2 select all, 3 inverse, 4 clear inside, 5 clear outside;
    // other codes do nothing.
    void selectCommand(int code);
    // Erases the foreground layer's mask by the selection over the document:
    // m × (255 − s) / 255 inside, m × s / 255 outside (where the selection
    // has no channel, s is 0).
    void clearMaskBySelection(bool outside);
    // Bit 0 of the layer's flags, handed to its scene-graph node; no undo state.
    void setLayerVisible(std::uint32_t layerId, bool visible);

public slots:
    void DeSelect();
    void AllSelect();
    void InverseSelect();
    void delInnerSelect();
    void delOuterSelect();

private:
    ::DataUtils* data_;
    std::function<bool()> interactive_;
};

} // namespace Orvik::MainWindow

#pragma once
// The widget base of every property panel: while recording, an accepted
// edit is reported as a named command with the edited object's parameters.

#include <QWidget>

class QGroupBox;

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::Document {

class Scriptable;
class WorkSpace;

class BaseAutomationUI : public QWidget {
    Q_OBJECT
public:
    explicit BaseAutomationUI(QWidget* parent = nullptr);

    bool recording = false;

    // Frames panel's controls (its current layout) in a group box titled
    // with the display name of adjustment type typeId; with a slot (SLOT()
    // text) a "Defaults" button under them calls it. Returns the box.
    static QGroupBox* addGradientGroup(BaseAutomationUI* panel, int typeId, const char* slot = nullptr);

signals:
    // params lives only during the emission: receivers copy what they keep.
    // Emitted without params (the combiner panel's form), receivers get null.
    void WriteCommand(const char* tag, Orvik::Document::WorkSpace* WS, Orvik::SettingsGroupRO* params = nullptr);

public slots:
    // Saves owner's parameters under the command's path and reports them;
    // nothing at all while not recording.
    void SendCommand(const Orvik::Document::Scriptable* owner, const char* tag, Orvik::Document::WorkSpace* WS);
};

} // namespace Orvik::Document

Q_DECLARE_OPAQUE_POINTER(Orvik::Document::WorkSpace*)

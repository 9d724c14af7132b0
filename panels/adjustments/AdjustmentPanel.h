#pragma once
// The edit cycle every adjustment panel shares. `start` opens one workspace
// transaction; every change of the working record reaches the document's
// own copy of the layer's adjustment at once (live preview); `accept(true)`
// with a real change commits one undo state "Adjustment Property" and
// records "SetAdjustLayerParams", anything else rolls the document back.
// A kind supplies its record, form and preset type through the hooks below.

#include "gui/BaseAutomationUI.h"
#include "panels/presets/Presets.h"

class QFrame;
class QVBoxLayout;

namespace Orvik::Document {

class Adjustment;
class AdjustLayer;
class PresetsUI;
class WorkSpace;

class AdjustmentPanel : public BaseAutomationUI {
    Q_OBJECT
public:
    // How a kind reaches its process-wide preset list (null once it is gone
    // at exit): listOf<its list class>.
    using ListOf = Presets* (*)();
    template <class List> static Presets* listOf() { return List::instance(); }

    AdjustmentPanel(AdjustLayer* layer, ListOf list);
    // Stores the kind's preset list when it changed.
    ~AdjustmentPanel() override;

    AdjustLayer* layer() const { return layer_; }
    WorkSpace* workspace() const { return workspace_; }
    // The adjustment inside the edited document; null until the first change.
    Adjustment* editedAdjustment() const { return edited_; }
    bool isStarted() const { return started_; }
    bool isAccepted() const { return accepted_; }

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);
    void OnRestoreDefaults();
    void OnLayerInvalidate();
    void SetCustomPreset();
    void Preset_Activated(QString key);
    void Preset_GetParams(Presets::Preset::ptr_t& preset);

protected:
    // ---- what a kind supplies
    virtual int adjustmentType() const = 0;
    // Builds the form on the panel (the preset row included) and its texts.
    virtual void setupForm() = 0;
    virtual void retranslateForm() = 0;
    // The preset row the form holds.
    virtual PresetsUI* presetRow() const = 0;
    // The preset row's colour-space check, for kinds whose presets can
    // be incompatible with the document; null for none.
    virtual const char* presetValidateSlot() const { return nullptr; }
    // The slot of the group's "Defaults" button; null for a kind without one.
    virtual const char* defaultsSlot() const { return "1OnRestoreDefaults()"; }
    // Ranges of the controls and their connections to the kind's slots.
    virtual void setupControls() = 0;
    virtual void readRecord(const Adjustment& adjustment) = 0;
    virtual void writeRecord(Adjustment& adjustment) const = 0;
    virtual bool recordEquals(const Adjustment& adjustment) const = 0;
    virtual bool recordIsDefault() const = 0;
    virtual void setDefaultRecord() = 0;
    virtual Presets::Preset::ptr_t presetOfRecord() const = 0;
    virtual void recordFromPreset(const Presets::Preset& preset) = 0;
    // Sets the widgets from the record (their echoes are no-ops).
    virtual void showRecord() = 0;
    // After the set-up of `start` (the exposure panel's composite request).
    virtual void started() {}
    // Whether a change re-renders the document's whole channel set (a kind that may add
    // transparency) rather than its colour channels alone.
    virtual bool invalidatesAllChannels() const { return false; }
    // First step of `accept` (the exposure panel's tool restore).
    virtual void accepting(bool) {}

    // The kind's process-wide list; null once it is gone at exit.
    Presets* presetList() const { return list_(); }

    // The tail of every widget slot once the record holds the new value.
    void recordChanged();
    // A control's value into one field of the record: the value it already
    // holds changes nothing, a new one is kept and ends as above.
    template <class T> void setRecordField(T& field, const T& value)
    {
        if (value == field)
            return;
        field = value;
        recordChanged();
    }

    // ---- form helpers
    // The panel's own layout named name: no spacing, two pixels above.
    QVBoxLayout* addFormLayout(const char* name);
    // The preset row in its margins and the line under it (sunken or
    // plain), both on main; returns the row's layout.
    QVBoxLayout* addPresetRow(QVBoxLayout* main, PresetsUI*& presets, QFrame*& line, bool sunken = false);

private:
    AdjustLayer* layer_ = nullptr;
    ListOf list_;
    WorkSpace* workspace_ = nullptr;
    Adjustment* edited_ = nullptr;
    bool started_ = false;
    bool accepted_ = false;
};

} // namespace Orvik::Document

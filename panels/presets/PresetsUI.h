#pragma once
// The preset row at the top of an adjustment panel: a combo box of the
// effect's presets ("Default", built-ins, the user's, "Custom"), export and
// import buttons, and one button that saves, deletes or cancels naming.
// It reaches its panel only through activatedPreset, getParams and
// validate; every row of an effect follows the list's `changed`.

#include "panels/presets/Presets.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace Orvik::Document {

class PresetsUI : public QWidget {
    Q_OBJECT
public:
    enum CustomActionMode { None = 0, Delete = 1, Save = 2, Cancel = 3 };

    explicit PresetsUI(QWidget* parent = nullptr);
    ~PresetsUI() override;

    static void connectPanel(PresetsUI* selector, Presets* list, QObject* panel, const char* activatedSlot,
                             const char* getParamsSlot, const char* validateSlot = nullptr);

    CustomActionMode mode() const { return mode_; }
    Presets* presets() const { return presets_; }
    QComboBox* combo() const { return cbPresets_; }
    QToolButton* exportButton() const { return bnExport_; }
    QToolButton* importButton() const { return bnImport_; }
    QToolButton* customActionButton() const { return bnCustomAction_; }

    void fillCombo();
    void setMode(CustomActionMode newMode, bool selectCustom);
    void updateMode();
    int selectKey(const QString& key);
    bool hasUserPresets() const;

    // The selector storing or removing a preset right now.
    static PresetsUI* originator;

signals:
    void activatedPreset(QString key);
    void getParams(Presets::Preset::ptr_t& preset);
    void validate(bool silence, const Presets::Preset* preset, bool& valid);

public slots:
    void ActivatePreset(QString key);
    void Retranslate();
    void OnPresets_changed(QString key, int action);
    void OnCbPresets_activated(int index);
    void OnBnCustomAction_clicked();
    void OnCustomEditingFinished();
    void OnExport_clicked();
    void OnImport_clicked();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void removeEntryAt(int index);
    void storeNamed(const QString& name, const Presets::Preset::ptr_t& preset, int action);
    int insertUserEntry(const QString& name);
    void refocusCombo();

    CustomActionMode mode_ = None;
    bool returnQueued_ = false;
    Presets* presets_ = nullptr;
    QLabel* label_ = nullptr;
    QComboBox* cbPresets_ = nullptr;
    QToolButton* bnExport_ = nullptr;
    QToolButton* bnImport_ = nullptr;
    QToolButton* bnCustomAction_ = nullptr;
};

} // namespace Orvik::Document

Q_DECLARE_METATYPE(Orvik::Document::Presets::Preset::ptr_t*)

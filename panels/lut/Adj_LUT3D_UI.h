#pragma once
// The 3D LUT layer's panel: a LUT of the library (installed and the user's),
// import of .cube and .3dl files into the user's "LUTs" folder, export of the
// current LUT's file, deletion of user LUTs, the LUT editor (when one is
// registered, LutEditorHook.h) in a floating dock, and the lattice
// interpolation. No presets and no "Defaults" button.

#include "document/Layer.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/adjustments/AdjustmentPanel.h"

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace Orvik::GUI {
class FloatingLUT;
}

namespace Orvik::Document {

class Adj_LUT3D_UI : public AdjustmentPanel {
    Q_OBJECT
public:
    using sParams = Adjustment_LUT3D::sParams;

    struct Form {
        QLabel* label = nullptr;
        QComboBox* cbLUTs = nullptr;
        QToolButton* bnExport = nullptr;
        QToolButton* bnImport = nullptr;
        QToolButton* bnDelete = nullptr;
        QFrame* line = nullptr;
        QLabel* sStatus = nullptr;
        QWidget* boxEditLUT = nullptr;
        QPushButton* btnNewLUT = nullptr;
        QPushButton* btnEditLUT = nullptr;
        QWidget* methodBox = nullptr;
        QLabel* label_2 = nullptr;
        QRadioButton* radioTrilinear = nullptr;
        QRadioButton* radioTetrahedral = nullptr;
        QButtonGroup* methods = nullptr;
    };

    explicit Adj_LUT3D_UI(AdjustLayer* layer);
    ~Adj_LUT3D_UI() override;

    const Form& form() const { return *form_; }
    const sParams& record() const { return record_; }
    // The dock of a running editor; null otherwise.
    GUI::FloatingLUT* dock() const { return dock_; }

private slots:
    void OnCbLUTs_activated(int index);
    void OnImport_clicked();
    void OnExport_clicked();
    void OnBnDelete_clicked();
    void On_btnEditLUT_clicked();
    void On_btnNewLUT_clicked();
    void OnLutEditUpdated();

private:
    int adjustmentType() const override { return Adjustment::TypeLUT3D; }
    const char* defaultsSlot() const override { return nullptr; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return nullptr; }
    void setupControls() override;
    void readRecord(const Adjustment& adjustment) override;
    void writeRecord(Adjustment& adjustment) const override;
    bool recordEquals(const Adjustment& adjustment) const override;
    bool recordIsDefault() const override;
    void setDefaultRecord() override;
    Presets::Preset::ptr_t presetOfRecord() const override { return {}; }
    void recordFromPreset(const Presets::Preset&) override {}
    void showRecord() override;
    void started() override;

    void fillLutList();
    int selectCurrentLut();
    void updateButtons();
    QStringList askImportFiles();
    void setPlaceholder();
    void saveDockGeometry();
    void restoreDockGeometry();
    void onMethodClicked(QAbstractButton* button);
    void runEditor(bool isNew);

    std::unique_ptr<Form> form_;
    sParams record_;
    PlanePtr sample_;
    GUI::FloatingLUT* dock_ = nullptr;
};

} // namespace Orvik::Document

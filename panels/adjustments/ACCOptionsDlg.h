#pragma once
// The options of the automatic levels and curves correction: the algorithm
// and how much of the darkest and lightest pixels may be clipped. Every
// change of the controls is announced at once (the panel previews it).

#include "document/adjustments/AutoColorCorrection.h"
#include "gui/FileOptionsDialog.h"

#include <memory>

class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
}
class OrvikSpinBoxDbl;

namespace Orvik::Document {

class ACCOptionsDlg : public GUI::FileOptionsDialog {
    Q_OBJECT
public:
    using Options = AutoColorCorrection::Options;

    struct Form {
        QGroupBox* groupAlgorithms = nullptr;
        QRadioButton* rbMonochromatic = nullptr;
        QRadioButton* rbPerChannel = nullptr;
        QGroupBox* groupClipping = nullptr;
        QLabel* lblShadows = nullptr;
        OrvikSpinBoxDbl* sbShadows = nullptr;
        QLabel* lblHighlights = nullptr;
        OrvikSpinBoxDbl* sbHighlights = nullptr;
        QCheckBox* chbSaveAsDefaults = nullptr;
        QFrame* line = nullptr;
        QPushButton* btnRestoreDefaults = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    };

    ACCOptionsDlg(const Options& options, QWidget* parent);
    ~ACCOptionsDlg() override;

    // The subgroup "Auto" of a panel's settings group. Reading keeps what
    // the dialog can show: algorithm 1 or 2 (anything else 2), clips within
    // 0..9.99 (NaN 0.1).
    static Options loadOptions(const SettingsGroupRO& panelGroup);
    static void saveOptions(SettingsGroupRW& panelGroup, const Options& options);

    const Form& form() const { return *form_; }
    bool saveAsDefaults() const { return saveAsDefaults_; }

    Options options;

signals:
    void parametersChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void OnRestoreDefaults();
    void OnParamChanged_Private();
    void OnRbAlgParamChanged(bool set);
    void OnSaveAsDefaults();

private:
    void setupUi();
    void retranslateUi();
    void showOptions();

    std::unique_ptr<Form> form_;
    bool saveAsDefaults_ = false;
};

} // namespace Orvik::Document

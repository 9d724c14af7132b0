#pragma once
// The preset exchange dialog in its two variants: export the checked user
// presets of an effect into a "*.presets" file, or import the checked
// presets of such a file (rename or replace on a clash, optionally after
// deleting every user preset). The last file's path is remembered in
// "Filters/LastPresetsPath".

#include "gui/FileOptionsDialog.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace Orvik::Document {

class Presets;

class PresetsDialog : public GUI::FileOptionsDialog {
    Q_OBJECT
public:
    PresetsDialog(Presets* presets, bool import, QWidget* parent = nullptr);
    ~PresetsDialog() override;

    virtual QStringList names() = 0;
    virtual void apply(const QStringList& names, bool replace, bool deleteAll) = 0;

    void updateSelectAll();
    static QString lastPresetsDir();
    static QString presetsFilter();

    QListWidget* list() const { return lsPresets_; }
    QCheckBox* selectAll() const { return ckGlobal_; }
    QCheckBox* deleteAll() const { return chkDeleteAll_; }
    QGroupBox* actionGroup() const { return grpAction_; }
    QRadioButton* renameButton() const { return btnRename_; }
    QRadioButton* replaceButton() const { return btnReplace_; }
    QPushButton* okButton() const { return btnOk_; }
    QPushButton* cancelButton() const { return btnCancel_; }

private slots:
    void on_btnOk_clicked();
    void on_ckGlobal_clicked();
    void on_lsPresets_itemChanged(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

    Presets* presets_ = nullptr;
    QListWidget* lsPresets_ = nullptr;
    QCheckBox* ckGlobal_ = nullptr;
    QCheckBox* chkDeleteAll_ = nullptr;
    QGroupBox* grpAction_ = nullptr;
    QRadioButton* btnRename_ = nullptr;
    QRadioButton* btnReplace_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

class ExportPresetsDialog : public PresetsDialog {
    Q_OBJECT
public:
    explicit ExportPresetsDialog(Presets* presets, QWidget* parent = nullptr);
    QStringList names() override;
    void apply(const QStringList& names, bool replace, bool deleteAll) override;
    // The path a typed name becomes: trimmed, trailing dots gone, ".presets"
    // added unless present in any case, '/' separators.
    static QString normalizeSavePath(QString path);
    QString askSaveFile(const QString& defaultName);
};

class ImportPresetsDialog : public PresetsDialog {
    Q_OBJECT
public:
    ImportPresetsDialog(Presets* presets, QWidget* parent = nullptr, const QString& filePath = QString());
    QStringList names() override;
    void apply(const QStringList& names, bool replace, bool deleteAll) override;
    QString askOpenFile();
    const QString& filePath() const { return filePath_; }

private:
    QString filePath_;
};

} // namespace Orvik::Document

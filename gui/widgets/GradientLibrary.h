#pragma once

#include "color/GradientData.h"

#include <QAbstractItemDelegate>
#include <QWidget>

#include <map>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QVBoxLayout;

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::GUI {

class GradientLibrary;
struct GradientFileEntry;

// Tells every open library to reload after one added or deleted a gradient.
class Signaller : public QObject {
    Q_OBJECT
signals:
    void notify();
};

// Draws a list row as a gradient strip.
class GradientsDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit GradientsDelegate(GradientLibrary* library);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GradientLibrary* m_library;
};

// Named gradients to pick from: the built-in ones (negative ids, read from
// "gradient.presets") and the user's (ids from 0, kept in the settings
// group "Gradient"), with new, delete, import and export.
class GradientLibrary : public QWidget {
    Q_OBJECT

public:
    static constexpr int NewId = -1001;

    struct Entry {
        QString name;
        DataStorage::GradientData gradient;
    };

    explicit GradientLibrary(QWidget* parent = nullptr);
    ~GradientLibrary() override;

    // Reloads from group (the "Gradient" group) when the stored user
    // gradients changed since this library last loaded them.
    void reload(const SettingsGroupRO& group);
    // The stored gradient of id, or the current gradient.
    DataStorage::GradientData gradient(int id) const;
    // Makes gradient current and selects the first equal entry.
    void setGradient(const DataStorage::GradientData& gradient);

    // Export and import without the file dialogs; false when the file
    // cannot be opened (the box has then been shown).
    bool exportFile(const QString& path);
    bool importFile(const QString& path);
    // Where an import keeps the replaced library (default: the user's
    // preset folder, "GradientLibrary-backup.gradlib").
    void setBackupPath(const QString& path) { m_backupPath = path; }
    QString backupPath() const;

    const std::map<int, Entry>& library() const { return m_library; }
    const DataStorage::GradientData& currentGradient() const { return m_current; }
    QString currentName() const { return m_name; }
    int nextId() const { return m_nextId; }

    QListWidget* list() const { return m_list; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QToolButton* newButton() const { return m_btnNew; }
    QToolButton* deleteButton() const { return m_btnDelete; }
    QToolButton* importButton() const { return m_btnImport; }
    QToolButton* exportButton() const { return m_btnExport; }

    static Signaller* signaller();

signals:
    void GradientSelected(int id);
    void LibraryChanged();

public slots:
    void Update();
    void OnGradientSelected(int id);

protected slots:
    void OnItemChanged(QListWidgetItem* item);
    void OnNewClicked();
    void OnDeleteClicked();
    void OnNameChanged();
    void OnExportClicked();
    void OnImportClicked();
    void OnEditFinished();
    void Retranslate();
    void ReloadLib();

private:
    void setupForm();
    void addGradient(const DataStorage::GradientData& gradient, const QString& name, bool select, int id);
    bool loadFile(const QString& path, bool builtin);
    void addEntries(const std::vector<GradientFileEntry>& entries, bool builtin);
    void loadPresets();
    void save();
    void updateDeleteButton();
    void clearLibrary();
    int currentId() const;
    void showName();

    GradientsDelegate* m_delegate = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QToolButton* m_btnNew = nullptr;
    QToolButton* m_btnDelete = nullptr;
    QToolButton* m_btnImport = nullptr;
    QToolButton* m_btnExport = nullptr;
    std::map<int, Entry> m_library;
    DataStorage::GradientData m_current;
    QString m_name;
    int m_nextId = 0;
    quint32 m_loadedTimestamp = 0;
    bool m_loadedOnce = false;
    QString m_backupPath;
};

} // namespace Orvik::GUI

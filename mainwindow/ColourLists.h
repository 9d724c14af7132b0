#pragma once
// The Keep and Drop colour lists of the main window. Each list lives twice:
// the tree widget holds every entry, ticked or not, and the data holder's
// tool list (what the masking brush reads) holds the colours of the ticked
// entries only, in the order they became ticked. This class keeps the two in
// step for every operation the window offers on them.
//
// An entry: column 0 keeps the colour (user role, sRGB), shows it converted
// for the screen (decoration role) and carries the tick; Keep entries hold
// the transition and the weight in columns 1 and 2 (edit role).

#include <QColor>
#include <QObject>
#include <QRgb>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Orvik {
class DataUtils;
class SettingsGroupRO;
class SettingsGroupRW;
struct MarkColor;
} // namespace Orvik

namespace Orvik::MainWindow {

// Every load path and the pickers keep at most this many entries per list:
// the brush's work grows with Keep x Drop.
constexpr int kMaxListColors = 5;

// Set while the window's own operations change entries, so the tree's
// change signal does not act on them. One flag for the process, GUI thread.
extern int listUpdating;

// Converts a packed colour between sRGB and the profile of the screen that
// shows view: towards the screen when towardsSrgb is false. Unchanged when
// either profile is missing or both are the same.
QRgb convertScreenColor(QRgb color, bool towardsSrgb, const QWidget* view);

// Asks the user for a colour (initial shown first); an invalid colour when
// cancelled. Replaceable for tests; an empty function restores the
// toolkit's colour dialog.
using ColourChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
void setColourChooser(ColourChooser chooser);

// Preset file names: the proposal in the file dialogs (window file name
// without its extension, "noname" when empty, ".xml" appended) and the name
// a chosen save path is written under.
QString presetProposal(const QString& folder, const QString& windowFileName);
QString presetSavePath(const QString& chosen);

// Asks for a preset file to open or save (save true); empty when cancelled.
// Replaceable for tests; an empty function restores the toolkit's dialogs.
using PresetFileChooser = std::function<QString(bool save, QWidget* parent, const QString& caption,
                                                const QString& startPath, const QString& filter)>;
void setPresetFileChooser(PresetFileChooser chooser);

class ColourLists : public QObject {
    Q_OBJECT

public:
    // None of the objects is owned; window is the parent of the boxes and the
    // colour dialog, screenView the widget whose screen the swatches are for.
    ColourLists(QTreeWidget* keep, QTreeWidget* drop, Orvik::DataUtils* data, QWidget* window,
                const QWidget* screenView, QObject* parent = nullptr);

    void setBoxTitle(const QString& title) { m_boxTitle = title; }
    // The host document's name, proposed (without its extension) in the
    // preset file dialogs.
    void setFileName(const QString& name) { m_fileName = name; }

    QTreeWidget* tree(bool keep) const { return keep ? m_keep : m_drop; }
    QList<Orvik::MarkColor>& toolList(bool keep) const;

public slots:
    // A picked colour: ticks the entry already showing it or appends one; a
    // sixth entry is refused with the limit message.
    void addColor(bool keep, const QColor& color);

public:
    // The selected entries, or the current one when none is selected.
    void deleteSelected(bool keep);
    void clear(bool keep);
    // The lists that have the keyboard focus (the context menu's actions).
    void deleteFocused();
    void clearFocused();
    // Takes color out of the tool list unless a ticked entry still shows it.
    void forget(QTreeWidget* tree, QList<Orvik::MarkColor>& list, const QColor& color);

    // The tree's itemChanged and itemDoubleClicked.
    void itemChanged(QTreeWidget* sender, QTreeWidgetItem* item, int column);
    void recolor(QTreeWidget* sender, QTreeWidgetItem* item, int column);

    // The parameter form ("(value)", "(stats)", for Keep "(trans)",
    // "(weight)") used by preset files and projects.
    void getParams(bool keep, QStringList& names, QVariantList& values) const;
    void setParams(bool keep, const QStringList& names, const QVariantList& values);

    // One list in the groups "Step3/Keep" and "Step3/Drop" under root.
    void load(const Orvik::SettingsGroupRO& root, bool keep);
    void save(const Orvik::SettingsGroupRO& root, bool keep) const;

    // Both lists from or to a colour-preset file the user chooses; a
    // failure ends in a warning box, a cancelled dialog changes nothing.
    void loadPreset();
    void savePreset();

private:
    QTreeWidgetItem* makeEntry(bool keep, const QColor& color, bool ticked, const QVariant& trans,
                               const QVariant& weight) const;
    void resetList(bool keep);
    // Appends one read entry; false once the list is full.
    bool appendRead(bool keep, const QColor& color, bool ticked, const QVariant& trans, const QVariant& weight);
    void finishRead(bool keep);

    QTreeWidget* m_keep;
    QTreeWidget* m_drop;
    Orvik::DataUtils* m_data;
    QWidget* m_window;
    const QWidget* m_screenView;
    QString m_boxTitle;
    QString m_fileName;
};

} // namespace Orvik::MainWindow

#pragma once
// What the panels ask of the user outside their own widgets: message boxes
// (through the application's runMessageBox hook, so tests answer them) and
// the open/save file dialogs of the preset exchange (one replaceable pair).

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Orvik::Document {

// A modal box titled with the product name; the pressed button.
int panelMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons);

// save: a save dialog, else an open dialog; an empty path when cancelled.
using PanelFileChooser =
    std::function<QString(bool save, QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
// Replaces the file dialogs; an empty chooser brings the toolkit's back.
void setPanelFileChooser(PanelFileChooser chooser);
QString choosePanelFile(bool save, QWidget* parent, const QString& caption, const QString& start,
                        const QString& filter);

// A multiple-choice open dialog; its own replaceable chooser (empty: the
// toolkit's). No paths when cancelled.
using PanelFilesChooser =
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
void setPanelFilesChooser(PanelFilesChooser chooser);
QStringList choosePanelFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

// The application settings' root group value and its writer; nothing
// without an application object.
QVariant panelSetting(const QString& key, const QVariant& def = QVariant());
void setPanelSetting(const QString& key, const QVariant& value);

} // namespace Orvik::Document

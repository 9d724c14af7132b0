#pragma once

#include <QMessageBox>
#include <QString>

class QStyle;
class QWidget;

namespace Orvik {

// What the application object needs from the widget library and the visual
// styles, which live in higher layers. The executable's main fills this table
// (through Orvik::GUI::registerApplicationHooks) before it constructs the
// application; any entry left empty falls back to plain Qt: a QMessageBox, the
// Fusion style at the requested scale, scale 1, no library resources.
struct ApplicationHooks {
    // Registers the widget library's image and translation resources.
    void (*initLibraryResources)() = nullptr;
    // Unregisters them: translations first, then images.
    void (*cleanupLibraryResources)() = nullptr;
    // Stored style name (may be empty) to the name of the style to create.
    QString (*resolveStyleName)(const QString& stored) = nullptr;
    // A new style of that name, owned by the caller; not installed.
    QStyle* (*createStyle)(const QString& name) = nullptr;
    // The automatic interface scale.
    double (*autoScale)() = nullptr;
    // Installs the style as the application style at the given scale; it
    // ends by calling OrvikApplication::setStyleScale and emitting styleChanged.
    void (*applyStyleScale)(QStyle* style, double scale) = nullptr;
    // Runs a modal message box on the GUI thread; returns the pressed button.
    int (*runMessageBox)(QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QWidget* parent) = nullptr;
};

// Replaces the table. Call before the application object is constructed.
void setApplicationHooks(const ApplicationHooks& hooks);
const ApplicationHooks& applicationHooks();

} // namespace Orvik

#pragma once

#include <QColor>

class QObject;
class QString;
class QWidget;

namespace Orvik::DataStorage {
class ColorExchange;
}

// How colour controls open a colour dialog, and how they show colours.
namespace Orvik::GUI {

// Opens a colour dialog for requester and returns after it closed; an
// accepted colour goes to the requester's slot
// onColorSelected(Orvik::DataStorage::ColorExchange), connected by name.
using ColorDialogRunner = void (*)(const DataStorage::ColorExchange& initial, QObject* requester,
                                   const QString& title);

// The colour button's runner; starts as runDefaultColorDialog. The main
// window installs the program's own dialog (installColorDialog).
extern ColorDialogRunner colorDialogHook;

// The fallback: the toolkit's colour dialog, modal.
void runDefaultColorDialog(const DataStorage::ColorExchange& initial, QObject* requester, const QString& title);

// A colour as the monitor showing widget should display it.
QColor displayColorFor(const QWidget* widget, const QColor& color);
// A colour value converted to the working RGB profile, then for the screen.
QColor displayColorOf(const DataStorage::ColorExchange& color, const QWidget* widget);

} // namespace Orvik::GUI

#pragma once

class QString;
class QWidget;

namespace Orvik::GUI {

// Asks whether the pending changes are applied before going on. Answers the
// message box codes Save (apply, 0x800), Discard (go on, 0x800000) or
// Cancel (stay, 0x400000; also when the dialog is closed any other way).
int askSaveChanges(QWidget* parent, const QString& documentName);

} // namespace Orvik::GUI

#pragma once
// A control's tooltip with its shortcut: " (" key ")" appended, replacing a
// suffix that looks like an earlier one (short, or with a "+").
#include <QKeySequence>
#include <QList>
#include <QString>

namespace Orvik::MainWindow {

// With no keys only strips such a suffix; a longer text in parentheses
// without "+" stays.
QString hotkeyToolTip(QString text, const QList<QKeySequence>& keys);

} // namespace Orvik::MainWindow

/*
 * Rebuilds a control's tooltip text so that it ends with the first of its keys.
 */
#include "mainwindow/HotkeyToolTip.h"

namespace Orvik::MainWindow {

QString hotkeyToolTip(QString text, const QList<QKeySequence>& keys)
{
    const int open = text.lastIndexOf(QLatin1String(" ("));
    if (open > 0) {
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const int plus = text.lastIndexOf(QLatin1Char('+'));
        // " (F5)" spans 4 characters from open to close and is cut; " (Ctrl+S)" spans 8 and is cut
        // because of its plus.
        if (open < close && (close - open < 7 || (open < plus && plus < close)))
            text.truncate(open);
    }
    if (keys.isEmpty())
        return text;
    return text + QStringLiteral(" (%1").arg(keys.first().toString(QKeySequence::NativeText)) + QLatin1Char(')');
}

} // namespace Orvik::MainWindow

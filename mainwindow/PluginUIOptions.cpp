// The options dialog run from the window, and what the window re-reads
// after it was accepted.
#include "mainwindow/PluginUI.h"

#include "app/SettingsGroup.h"
#include "gui/widgets/RollupBar.h"
#include "mainwindow/OptionsUI.h"
#include "mainwindow/WindowServices.h"

#include <QApplication>
#include <QEventLoop>

#include <memory>


namespace {

struct StyleOptions {
    bool locked = true;
    QString style = QStringLiteral("Unknown");
    QVariant scale = 0.0;
};

StyleOptions readStyleOptions()
{
    StyleOptions options;
    if (const std::unique_ptr<Orvik::SettingsGroupRW> root = Orvik::MainWindow::openRootSettings())
        options.locked = root->value(QStringLiteral("Topbar/LockPanel"), options.locked).toBool();
    if (const std::unique_ptr<Orvik::SettingsGroupRW> top = Orvik::MainWindow::openStyleSettings()) {
        options.style = top->value(QStringLiteral("Style"), options.style).toString();
        options.scale = top->value(QStringLiteral("UIScale"), options.scale);
    }
    return options;
}

// A value that is no number never equals the one before.
bool sameScale(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    return okA && okB && x == y;
}

} // namespace

void PluginUI::showOption()
{
    if (!m_interactive)
        return;
    const StyleOptions before = readStyleOptions();
    // The dialog needs its keys; the window's filter would take them.
    qApp->removeEventFilter(this);
    int result = QDialog::Rejected;
    {
        OptionsUI dialog(this);
        result = dialog.exec();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    qApp->installEventFilter(this);
    if (result != QDialog::Accepted)
        return;

    const StyleOptions after = readStyleOptions();
    if (after.locked != before.locked)
        topRollup->setRollupEnabled(!after.locked);
    const bool scaleChanged = !sameScale(after.scale, before.scale);
    if (scaleChanged || after.style != before.style) {
        OnStyleChanged();
        setLearningText();
    }
    if (scaleChanged)
        updateHistoryHeight();
    applyHintsPlacement();
}

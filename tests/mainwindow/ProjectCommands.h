#pragma once
// The window's project commands through a memory file-format manager:
// saving to a path, and loading with the question about unsaved changes
// answered "Don't apply".

#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"

#include "app/SettingsGroup.h"
#include "mainwindow/WindowServices.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace MainWindowTest {

inline void storeSavePath(const QString& path)
{
    Orvik::MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), path);
}

// Saves the window's project to path through formats.
inline void saveProjectTo(PluginUI& window, MemoryFormats& formats, const QString& path)
{
    window.setFileFormatManagers(&formats, &formats);
    storeSavePath(path);
    window.btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(window));
    ASSERT_EQ(formats.files.count(path), 1u);
}

// Clicks Load Project, answering "&Don't apply" to the question about unsaved changes.
inline void loadAnsweringDontApply(PluginUI& window)
{
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("&Don't apply")) {
                    button->click();
                    return;
                }
    });
    answer.start();
    window.btnOrvikLoad->click();
    ASSERT_TRUE(waitInteractive(window));
}

// Loads path from formats through the window's project command.
inline void loadProjectFrom(PluginUI& window, MemoryFormats& formats, const QString& path)
{
    formats.openAnswer = QStringList{path};
    loadAnsweringDontApply(window);
}

} // namespace MainWindowTest

// Image-save tests through the window: the file dialogs answered by the
// test with the real option pages, and the 8-bit samples of a channel.
#pragma once

#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/ui/FileDialogs.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <vector>

namespace MainWindowTest {

// The real option pages with these answers for the test's lifetime.
struct ScriptedSaveDialogs {
    Orvik::Document::FileFormat::FileFormatHooks saved = Orvik::Document::FileFormat::fileFormatHooks();
    explicit ScriptedSaveDialogs(const Orvik::Document::FileFormat::FileDialogAnswers& answers)
    {
        Orvik::Document::FileFormat::registerFileFormatUi();
        Orvik::Document::FileFormat::setFileDialogAnswers(answers);
    }
    ~ScriptedSaveDialogs()
    {
        Orvik::Document::FileFormat::setFileDialogAnswers({});
        Orvik::Document::FileFormat::setFileFormatHooks(saved);
    }
    ScriptedSaveDialogs(const ScriptedSaveDialogs&) = delete;
    ScriptedSaveDialogs& operator=(const ScriptedSaveDialogs&) = delete;
};

// A project load over unsaved work answered "Apply": the window saves its
// image first, offering the folder of lastSave. False when the window never
// became interactive again.
inline bool saveBeforeAProjectLoad(PluginUI& window, const QString& lastSave)
{
    Orvik::MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), lastSave);
    pressInNextQuestion(QStringLiteral("&Apply"));
    window.btnOrvikLoad->click();
    return waitInteractive(window);
}

inline std::vector<std::uint8_t> samplesOf(const Orvik::DataStorage::PixelPlane& plane, int id)
{
    std::vector<std::uint8_t> v(std::size_t(plane.width()) * std::size_t(plane.height()));
    if (const Orvik::DataStorage::DataChannel* c = plane.getChannel(id))
        Orvik::DataStorage::getData(*c, plane.rect(), v.data(), 0);
    return v;
}

} // namespace MainWindowTest

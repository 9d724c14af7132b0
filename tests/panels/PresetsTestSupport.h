/*
 * Gives the preset tests a private pair of folders and the means to fill and inspect them.
 * PresetFolders redirects the file locator of Presets for as long as it lives, so it must be
 * created before a list loads or saves. The XML builder makes files by hand, independent of the
 * code that writes them in the program, and the exposure helpers make parameter sets and read them
 * back. The xmllint helper has an outside tool judge files that were written.
 */
#pragma once
// Preset lists over files of a temporary folder, and exposure presets.

#include "app/SettingsXML.h"
#include "panels/adjustments/ExposurePresets.h"
#include "panels/presets/Presets.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PanelsTest {

using Orvik::Document::ExposureUI;
using Orvik::Document::Presets;
using Orvik::Document::Presets_ExposureUI;

// Built-in files in <dir>/builtin, user files in <dir>/user.
struct PresetFolders {
    QTemporaryDir dir;
    PresetFolders()
    {
        const QString root = dir.path();
        // The root is captured by value, so the locator does not refer to this object.
        Presets::setFileLocator([root](bool builtIn, const QString& file) {
            return root + (builtIn ? QStringLiteral("/builtin/") : QStringLiteral("/user/")) + file;
        });
        // Only the built-in folder is made. The user folder is missing at first, so whatever
        // writes a user file has to create it.
        QDir().mkpath(root + QStringLiteral("/builtin"));
    }
    // The locator is global state; an empty one takes back the redirection, so it does not leak
    // into the next test.
    ~PresetFolders() { Presets::setFileLocator({}); }
    QString builtIn() const { return dir.path() + QStringLiteral("/builtin/Exposure.presets"); }
    QString user() const { return dir.path() + QStringLiteral("/user/Exposure.presets"); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

// The default arguments are the neutral values: exposure(0) is the set that the store names
// "Default".
inline Presets::Preset::ptr_t exposure(float e, float offset = 0.f, float gamma = 1.f)
{
    auto* p = new ExposureUI::sPreset;
    p->params.exposure = e;
    p->params.offset = offset;
    p->params.gamma = gamma;
    return Presets::Preset::ptr_t(p);
}

inline float exposureOf(const Presets::Preset::ptr_t& p)
{
    // The cast is unchecked and the pointer is dereferenced, so the key looked up must exist and
    // hold an exposure preset.
    return static_cast<const ExposureUI::sPreset*>(p.get())->params.exposure;
}

// A hand-made file in the exchange layout (parameters beside "Name") or
// the user layout (under "PresetData").
inline QByteArray presetXml(const QList<QPair<QString, float>>& items, bool presetData,
                            const QString& effect = QStringLiteral("Exposure"), const QString& size = QString())
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvik>\n";
    x += "<group name=\"" + effect.toUtf8() + "Preset\"><group name=\"presets\">\n";
    int i = 1;
    for (const auto& item : items) {
        // Items are numbered from 1, and names go in without escaping, so they must not contain
        // XML special characters.
        x += "<group name=\"" + QByteArray::number(i++) + "\"><item Name=\"" + item.first.toUtf8() + "\"/>";
        if (presetData)
            x += "<group name=\"PresetData\">";
        x += "<item exposition=\"" + QByteArray::number(double(item.second)) + "\"/>";
        if (presetData)
            x += "</group>";
        x += "</group>\n";
    }
    // The size follows the items. A given text is written as it is, so a test can claim a size
    // that does not match the items or is out of range.
    x += "<item size=\"" + (size.isEmpty() ? QByteArray::number(items.size()) : size.toUtf8()) + "\"/>";
    x += "</group></group></Orvik>\n";
    return x;
}

// xmllint's verdict on a file; empty when it is well formed.
inline QString xmllintErrors(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Also false when xmllint could not be started, so a machine without it gets a failing check
    // rather than a pass.
    if (!p.waitForFinished(20000))
        return QStringLiteral("xmllint did not finish");
    // The exit code is appended, so the result is not empty even if the tool failed without
    // writing a message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (exit %1)").arg(p.exitCode());
    return QString();
}

} // namespace PanelsTest

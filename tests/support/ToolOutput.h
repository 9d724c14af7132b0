#pragma once

// An outside tool's standard output, a failed run being a test failure; a
// Python peer script of the source tree run the same way; JSON-lines files
// the scripts leave; and exiftool's tags of one file, by group-qualified
// name with numbers as numbers.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace OrvikTest {

// The program's standard output when it ran to a zero exit within
// timeoutMs, in workDir when one is given. Anything else gives nothing and
// is a test failure that shows what the program wrote (a checker reports on
// stdout); with failure given, that text goes there instead, for a suite's
// set-up to hand to its tests.
inline std::optional<QByteArray> runOutput(const QString& program, const QStringList& arguments, int timeoutMs,
                                           const QString& workDir = QString(), std::string* failure = nullptr)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, arguments);
    const bool finished = p.waitForFinished(timeoutMs);
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return p.readAllStandardOutput();
    std::string why;
    if (p.error() == QProcess::FailedToStart)
        why = "did not start: " + p.errorString().toStdString();
    else if (!finished)
        why = "did not finish within " + std::to_string(timeoutMs / 1000) + " s";
    else if (p.exitStatus() != QProcess::NormalExit)
        why = "crashed";
    else
        why = "failed with exit code " + std::to_string(p.exitCode());
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    const std::string text = program.toStdString() + " " + arguments.join(' ').left(300).toStdString() + "\n" + why +
                             "\n" + p.readAllStandardError().toStdString() +
                             p.readAllStandardOutput().left(16000).toStdString();
    if (failure)
        *failure = text;
    else
        ADD_FAILURE() << text;
    return std::nullopt;
}

inline QByteArray toolOutput(const QString& program, const QStringList& arguments)
{
    return runOutput(program, arguments, 60000).value_or(QByteArray());
}

// A script by its path from the source tree's root, run by the system's
// python3 (the one the peers' modules are installed for).
inline std::optional<QByteArray> pythonOutput(const QString& script, const QStringList& arguments,
                                              const QString& workDir, int timeoutMs, std::string* failure = nullptr)
{
    const QString root = qEnvironmentVariable("ORVIK_SOURCE_DIR");
    if (root.isEmpty()) {
        const std::string text = "ORVIK_SOURCE_DIR is not set, " + script.toStdString() + " not found";
        if (failure)
            *failure = text;
        else
            ADD_FAILURE() << text;
        return std::nullopt;
    }
    return runOutput(QStringLiteral("/usr/bin/python3"), QStringList{root + QLatin1Char('/') + script} + arguments,
                     timeoutMs, workDir, failure);
}

// One object a line, blank lines skipped; an unreadable file or a line that
// is no object is a test failure.
inline std::vector<QJsonObject> jsonLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    std::vector<QJsonObject> out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument d = QJsonDocument::fromJson(line, &error);
        if (!d.isObject())
            ADD_FAILURE() << path.toStdString() << ": no object (" << error.errorString().toStdString()
                          << "): " << line.left(300).toStdString();
        out.push_back(d.object());
    }
    return out;
}

inline QJsonObject exiftoolTags(const QString& path)
{
    const QJsonArray all = QJsonDocument::fromJson(toolOutput("exiftool", {"-j", "-n", "-G1", path})).array();
    return all.isEmpty() ? QJsonObject() : all.first().toObject();
}

} // namespace OrvikTest

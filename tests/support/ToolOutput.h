#pragma once

// An outside tool's standard output, a failed run being a test failure; and
// exiftool's tags of one file, by group-qualified name with numbers as numbers.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace OrvikTest {

inline QByteArray toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

inline QJsonObject exiftoolTags(const QString& path)
{
    const QJsonArray all = QJsonDocument::fromJson(toolOutput("exiftool", {"-j", "-n", "-G1", path})).array();
    return all.isEmpty() ? QJsonObject() : all.first().toObject();
}

} // namespace OrvikTest

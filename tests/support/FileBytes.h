#pragma once

// Whole files as bytes: what a save wrote, what an outside tool left, the
// fixture a test hands to one. Binary both ways; a write replaces the file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace OrvikTest {

// False, and bytes left alone, when the file cannot be opened.
inline bool readFileBytes(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

// Empty when the file cannot be opened: a missing file reads as an empty one.
inline QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    readFileBytes(path, bytes);
    return bytes;
}

inline std::string fileString(const std::string& path)
{
    return fileBytes(QString::fromStdString(path)).toStdString();
}

// For a file the test needs: one that cannot be opened is a failed expectation.
inline QByteArray expectFileBytes(const QString& path)
{
    QByteArray bytes;
    EXPECT_TRUE(readFileBytes(path, bytes)) << "cannot read " << path.toStdString();
    return bytes;
}

enum class Folder { Existing, Make };

// False when the file cannot be opened or takes fewer bytes than given.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes, Folder folder = Folder::Existing)
{
    if (folder == Folder::Make)
        QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// For a fixture the test needs: a file that cannot be written is a fatal
// failure of the calling helper.
inline void assertWriteFile(const QString& path, const QByteArray& bytes, Folder folder = Folder::Existing)
{
    ASSERT_TRUE(writeFileBytes(path, bytes, folder)) << "cannot write " << path.toStdString();
}

// A path as one word of a shell command, whatever it holds (a temporary
// folder's name may have spaces).
inline std::string shellArg(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
inline QString shellArg(const QString& s)
{
    return QString::fromStdString(shellArg(s.toStdString()));
}

} // namespace OrvikTest

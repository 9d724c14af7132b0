#pragma once
// Small helpers of the native format's tests: a file in memory and the
// message a failing read throws.

#include "fileformats/FileFormatError.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

namespace NativeTest {

// A read-write device over its own byte array.
struct MemoryFile {
    QByteArray data;
    QBuffer buffer{&data};
    explicit MemoryFile(const QByteArray& bytes = {}) : data(bytes) { buffer.open(QIODevice::ReadWrite); }
};

// The FileFormatError message of f; empty when it does not throw.
template <class F> QString messageOf(F&& f)
{
    try {
        f();
    } catch (const Orvik::Document::FileFormat::FileFormatError& e) {
        return e.message();
    }
    return QString();
}

} // namespace NativeTest

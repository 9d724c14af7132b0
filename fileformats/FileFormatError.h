#pragma once
// The one exception of readers, writers, streams and codecs: a message
// already translated in the context "FileFormat". It is deliberately not a
// standard exception, so a format boundary tells it apart from anything else.

#include <QString>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document::FileFormat {

class FileFormatError {
public:
    explicit FileFormatError(const QString& message) : m_Message(message) {}
    const QString& message() const { return m_Message; }

private:
    QString m_Message;
};

// tr("FileFormat", text) thrown as FileFormatError.
[[noreturn]] void throwFileFormatError(const char* text);

// Throws "Canceled by user" when progress is set and cancelled.
void throwIfCanceled(DataStorage::ProgressData* progress);
// Null: nothing; cancelled: throws as above; otherwise counts one step.
void stepOrThrowIfCanceled(DataStorage::ProgressData* progress);

} // namespace Orvik::Document::FileFormat

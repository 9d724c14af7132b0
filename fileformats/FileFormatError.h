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

// A text translated in the context "FileFormat", where the catalogues hold
// every text of the formats. Not tr: inside a QObject's members that would
// take the class's own context.
QString formatText(const char* text, const char* disambiguation = nullptr);

// formatText(text) thrown as FileFormatError.
[[noreturn]] void throwFileFormatError(const char* text);

// Throws "Canceled by user" when progress is set and cancelled.
void throwIfCanceled(DataStorage::ProgressData* progress);
// Null: nothing; cancelled: throws as above; otherwise counts one step.
void stepOrThrowIfCanceled(DataStorage::ProgressData* progress);

} // namespace Orvik::Document::FileFormat

#pragma once
// .cube (domain and input-range dialects) and .3dl LUT files: header
// comments, numbers and the LUT editor's data block. Numbers are read and
// written the same way in every locale.

#include "document/adjustments/Adjustment_LUT3D.h"

#include <QByteArray>

class QIODevice;

namespace Orvik::Document::LUTFile {

using sParams = Adjustment_LUT3D::sParams;

// Key of the LUT editor's data block.
inline constexpr char kEditorKey[] = "Merrowlight_Preset3D";

// Tokens of one line: letters, digits, '+', '-', '.', '_', or a quoted run.
class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& line) : line_(line) {}
    // Advances to the next token and returns it (empty at the end).
    const QByteArray& next();
    const QByteArray& current() const { return current_; }
    // Parse the current token; on success advance, on failure store 0 and stay.
    bool readInt(int& out);
    bool readDouble(double& out);

private:
    QByteArray line_;
    int pos_ = 0;
    QByteArray current_;
};

// -1 for a negative value, else 8, 10, 12 or 16 by the largest value.
int bitDepthOf(int largest);
// The value of key at the start of a comment (after blanks and '#'), or false.
bool matchHeaderKey(const QString& comment, const QString& key, QString& target);

// Read a device that is not open yet into target; on failure target keeps
// its fields and its LUT record's error text says why.
bool readCube(QIODevice& device, sParams& target);
bool read3dl(QIODevice& device, sParams& target);
// Write to an open device; false on a short write or nothing to write.
bool writeCube(QIODevice& device, const sParams& source);
bool write3dl(QIODevice& device, const sParams& source);

} // namespace Orvik::Document::LUTFile

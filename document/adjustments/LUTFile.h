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
// Tokens are views into the line, which must outlive the tokenizer.
class Tokenizer {
public:
    struct Token {
        const char* data = nullptr;
        int size = 0;
        bool isEmpty() const { return size == 0; }
        QByteArray bytes() const { return QByteArray(data, size); }
        // Equal to an upper-case key, ignoring the token's letter case.
        bool is(const char* upperKey) const;
    };

    Tokenizer(const char* begin, const char* end) : pos_(begin), end_(end) {}
    // Advances to the next token and returns it (empty at the end).
    Token next();
    Token current() const { return current_; }
    // Parse the current token; on success advance, on failure store 0 and stay.
    bool readInt(int& out);
    bool readDouble(double& out);

private:
    const char* pos_;
    const char* end_;
    Token current_;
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

#pragma once
// Colour-preset files: a small XML container of named groups, each holding
// named, typed values (the Keep and Drop lists are two such groups). The
// reader also takes byte arrays packed with the GIF flavour of LZW.
//
// A preset in memory is three parallel lists: the group names, the value
// names of each group and the values of each group.

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <cstdint>

class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Orvik::MainWindow {

using PresetNames = QList<QStringList>;
using PresetValues = QList<QVariantList>;

// Bounds on what a file may make the reader allocate: an unpacked byte
// array ("size") and a decoded image (width × height).
constexpr std::int64_t kMaxUnpackedPresetBytes = 64 * 1024 * 1024;
constexpr std::int64_t kMaxPresetImagePixels = 4096 * 4096;

// Opens the file (a critical box titled with the product name when it
// cannot be opened) and reads or writes it.
bool loadPresetFile(const QString& fileName, QStringList& groups, PresetNames& names, PresetValues& values);
bool savePresetFile(const QString& fileName, const QStringList& groups, const PresetNames& names,
                    const PresetValues& values);

// True when the document was read without an XML error. A document that is
// not a preset leaves the lists untouched; a broken one leaves what was read
// before the fault.
bool readPreset(QXmlStreamReader& reader, QIODevice* device, QStringList& groups, PresetNames& names,
                PresetValues& values);
// Always true; a value of a type the format has no encoding for is written
// with its type only and reads back invalid.
bool writePreset(QXmlStreamWriter& writer, QIODevice* device, const QStringList& groups, const PresetNames& names,
                 const PresetValues& values);

// Decodes a packed stream into dst (room for n bytes): the number of bytes
// decoded, 0 on any fault (bad code, more than n bytes, a clear code after
// n bytes, an end right after a clear).
int unpackLZW(QIODevice& source, char* dst, int n);

} // namespace Orvik::MainWindow

#pragma once
// How the LUT editor keeps a LUT: "OK" stores it in the library under its
// cleaned name, "Export LUT" writes a .cube or .3dl file the user picks, and
// "Write to file" writes the lattice as a Hald image (PNG). The editor hands
// over what its fields hold; messages and file dialogs go through the
// panels' services, so tests answer them.

#include "document/adjustments/Adjustment_LUT3D.h"

#include <QString>

#include <cstdint>

class QImage;
class QWidget;

namespace Orvik::Document::LutSaving {

using sParams = Adjustment_LUT3D::sParams;

// The typed file name without the characters a file or library name cannot
// hold and without a typed .cube or .3dl extension. specified is false for
// an empty result and for the name a new LUT starts with ("Untitled.3dl").
struct CleanName {
    QString name;
    bool specified = false;
};
CleanName cleanName(const QString& typed);

// The extension of the format combo's text: its first word (".3dl", ".cube").
QString formatExtension(const QString& formatText);

// Holds tables or a lattice, and one of its parts is valid.
bool hasSavableData(const cLUT_1D3_3D* lut);

// The folder of "Filters/LastLUTsPath", else the user's documents; absolute,
// with '/' separators and a '/' at the end.
QString lutStartFolder();

// The Hald layout of level (2..16): (level³)² pixels 0xffRRGGBB, red index
// fastest, then green, then blue. A valid lattice of level² nodes gives its
// nodes (clamped to 0..255), anything else the identity. pixels holds
// level⁶ values.
void fillHald(const cLUT_1D3_3D& lut, int level, std::uint32_t* pixels);
QImage haldImage(const cLUT_1D3_3D& lut, int level);

// What the editor's fields hold when a button is pressed.
struct EditorFields {
    QString fileName;   // the file-name field; shows the name with its extension afterwards
    QString formatText; // the format combo's text
    QString title;
    QString copyright;
    QString createdBy;
    QString comment;    // lines; empty ones are dropped
    QByteArray gridText;
    bool isNew = false;
    bool libraryNameValid = false;
    int cubeSize = 0;  // the cube-size box
    int haldLevel = 0; // the Hald level combo's data (0: none)
};

// The caller's record with the fields taken over (data and interpolation as they are).
sParams recordWithFields(const sParams& caller, const EditorFields& fields, const QString& name);

// "OK": true when the LUT is in the library; caller then holds the stored record.
bool saveToLibrary(QWidget* parent, EditorFields& fields, sParams& caller);
// "Export LUT": true when the file was written; caller is not changed.
bool exportLut(QWidget* parent, EditorFields& fields, const sParams& caller);
// "Write to file": true when the image was written.
bool writeHald(QWidget* parent, const EditorFields& fields, const cLUT_1D3_3D& working);

} // namespace Orvik::Document::LutSaving

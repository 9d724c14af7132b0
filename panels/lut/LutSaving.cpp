/*
 * Stores an edited LUT in the library, exports it to a chosen file or writes its lattice as a Hald
 * PNG. Each saver checks its data and the cleaned name, reports most refusals through say, and
 * returns true only after the write call succeeded. Library save and export merge the editor's
 * fields into a copy of the caller's record; the Hald path goes through haldImage and fillHald
 * instead. The two savers that ask for a path share one remembered setting, from which
 * lutStartFolder derives the next dialog's folder.
 */
#include "panels/lut/LutSaving.h"

#include "app/Locations.h"
#include "document/adjustments/LUTLibrary.h"
#include "panels/PanelServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Orvik::Document::LutSaving {

namespace {

const char kLastPath[] = "Filters/LastLUTsPath";

QString trEditor(const char* text)
{
    return QCoreApplication::translate("Adj_LUTedit_UIClass", text);
}

int say(QMessageBox::Icon icon, QWidget* parent, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return panelMessageBox(icon, parent, text, buttons);
}

// The save dialog at the start folder with the proposed file; the chosen
// path with ext, remembered, or empty when cancelled.
QString askPath(QWidget* parent, const QString& caption, const QString& typeName, const QString& ext,
                const QString& proposed)
{
    const QString start = lutStartFolder() + QFileInfo(proposed).fileName();
    QString path = choosePanelFile(true, parent, caption, start, typeName + QStringLiteral(" (*%1)").arg(ext));
    if (path.isEmpty())
        return {};
    // The test ignores case, so LOOK.CUBE stays as it is, while "look" chosen for .cube becomes
    // look.cube.
    if (!path.endsWith(ext, Qt::CaseInsensitive))
        path += ext;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The whole path is stored, and lutStartFolder cuts the file name off again. This happens
    // before anything is written, so a failed write still moves the next dialog to this folder.
    setPanelSetting(QLatin1String(kLastPath), path);
    return path;
}

std::uint32_t byteOf(float v)
{
    // Loaded lattices may leave 0..1; a wrapped byte would be another
    // colour. Not a number reads 0.
    float s = v * 255.0f + 0.5f;
    // The clamp must come before the conversion, because converting a float outside the unsigned
    // type's range is undefined. A value of 1.2 gives 306.5 and is cut to 255; -0.1 gives -25 and
    // is cut to 0.
    s = s > 0.0f ? (s < 255.0f ? s : 255.0f) : 0.0f;
    return std::uint32_t(s); // truncation of a non-negative value: halves go up
}

} // namespace

CleanName cleanName(const QString& typed)
{
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\<>|!%@:*?\"]"));
    CleanName out;
    QString text = typed;
    // Forbidden characters go first, so a typed "look.cube?" still ends in its extension when that
    // is tested below.
    text.remove(forbidden);
    // Compared with the extension still attached and with case, so it has to run before the cut; a
    // plain "Untitled" counts as a specified name.
    const bool untitled = text == QLatin1String("Untitled.3dl");
    // One extension at most is cut: "a.cube.3dl" becomes "a.cube".
    if (text.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive) ||
        text.endsWith(QLatin1String(".3dl"), Qt::CaseInsensitive))
        text.truncate(text.lastIndexOf(QLatin1Char('.')));
    out.name = text;
    out.specified = !text.isEmpty() && !untitled;
    return out;
}

QString formatExtension(const QString& formatText)
{
    const int blank = formatText.indexOf(QLatin1Char(' '));
    return blank < 0 ? formatText : formatText.left(blank);
}

bool hasSavableData(const cLUT_1D3_3D* lut)
{
    return lut && lut->hasData() && (lut->has1D || lut->has3D);
}

QString lutStartFolder()
{
    const QString last = panelSetting(QLatin1String(kLastPath)).toString();
    // The setting holds a file path, so D:/luts/a.cube yields the folder D:/luts.
    QString folder = last.isEmpty() ? Locations::dir(Locations::Kind::UserDocuments, QString())
                                    : QFileInfo(last).absolutePath();
    folder = QFileInfo(folder).absoluteFilePath();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A root folder already ends in a slash and must not get a second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The caller provides room for n³ pixels and a level of at least 2, since the identity branch
// divides by n - 1.
void fillHald(const cLUT_1D3_3D& lut, int level, std::uint32_t* pixels)
{
    const int n = level * level;
    const std::size_t count = std::size_t(n) * n * n;
    const LutLattice& lattice = lut.lattice;
    // The node count is tested as well as the size, because the copy below indexes the array
    // without further checks.
    const bool valid = lut.has3D && lattice.size == n && lattice.channels == 3 && lattice.nodes.size() >= count * 3;
    if (!valid) {
        std::size_t p = 0;
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r, ++p) {
                    // Adding half the divisor rounds to the nearest byte: with n = 9, index 1
                    // gives (255 + 4) / 8 = 32 for the exact 31.875.
                    const auto c = [n](int i) { return std::uint32_t((255 * i + n / 2) / (n - 1)); };
                    pixels[p] = 0xff000000u | c(r) << 16 | c(g) << 8 | c(b);
                }
        return;
    }
    // The lattice runs blue fastest, the image red fastest: per green
    // plane a transpose, done in tiles so both sides stay in cache.
    constexpr int kTile = 16;
    const std::size_t plane = std::size_t(n) * n;
    for (int g = 0; g < n; ++g)
        for (int r0 = 0; r0 < n; r0 += kTile)
            for (int b0 = 0; b0 < n; b0 += kTile) {
                const int r1 = std::min(n, r0 + kTile), b1 = std::min(n, b0 + kTile);
                for (int r = r0; r < r1; ++r) {
                    // Node (r, g, b) starts at ((r·n + g)·n + b)·3 and its pixel is r + n·g +
                    // n²·b. For n = 4 and (1, 2, 3) that is node 27 and pixel 57. Stepping blue
                    // therefore moves 3 floats on one side and a whole plane on the other.
                    const float* node = &lattice.nodes[((std::size_t(r) * n + g) * n + b0) * 3];
                    std::uint32_t* out = pixels + r + std::size_t(n) * g + plane * b0;
                    for (int b = b0; b < b1; ++b, node += 3, out += plane)
                        *out = 0xff000000u | byteOf(node[0]) << 16 | byteOf(node[1]) << 8 | byteOf(node[2]);
                }
            }
}

QImage haldImage(const cLUT_1D3_3D& lut, int level)
{
    // Level 2 means 4 nodes per axis and an 8 x 8 image, level 16 means 256 nodes and 4096 x 4096.
    // Other levels give a null image, which writeHald reports as a failed save.
    if (level < 2 || level > 16)
        return {};
    const int side = level * level * level;
    QImage image(side, side, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Rows of a 32-bit image are packed: one run of side² pixels.
    fillHald(lut, level, reinterpret_cast<std::uint32_t*>(image.bits()));
    return image;
}

sParams recordWithFields(const sParams& caller, const EditorFields& fields, const QString& name)
{
    sParams out = caller;
    out.name = name;
    out.title = fields.title;
    out.copyright = fields.copyright;
    out.author = fields.createdBy;
    out.comments = fields.comment.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.editorData = fields.gridText;
    return out;
}

bool saveToLibrary(QWidget* parent, EditorFields& fields, sParams& caller)
{
    // Refused without a message from here.
    if (!fields.libraryNameValid)
        return false;
    if (!hasSavableData(caller.lut.get())) {
        say(QMessageBox::Critical, parent, trEditor("No data to save"));
        return false;
    }
    const CleanName clean = cleanName(fields.fileName);
    if (!clean.specified) {
        say(QMessageBox::Critical, parent, trEditor("Preset name not specified"));
        return false;
    }
    // Tested after cleaning, so a typed "/.look" is refused too, while ".cube" alone has already
    // become empty and failed above.
    if (clean.name.startsWith(QLatin1Char('.'))) {
        say(QMessageBox::Critical, parent, trEditor("Invalid preset name"));
        return false;
    }
    const QString name = clean.name + formatExtension(fields.formatText);
    // The field takes the final name at once and keeps it even if the user declines or the save
    // fails.
    fields.fileName = name;
    LUTLibrary* library = LUTLibrary::instance();
    if (!library)
        return false;
    sParams stored = recordWithFields(caller, fields, name);
    if (fields.isNew) {
        const QString path = library->filePath(stored);
        // A new preset does not replace an existing file; only an edited one may overwrite, and
        // then after the question below.
        if (QFileInfo::exists(path)) {
            say(QMessageBox::Information, parent,
                QCoreApplication::translate("DocumentFilters", "Preset already exist") + QLatin1Char('\n') + path);
            return false;
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
            say(QMessageBox::Information, parent,
                QCoreApplication::translate("Batching", "Cannot create folder") + QLatin1Char('\n') + folder);
            return false;
        }
    } else if (say(QMessageBox::Question, parent, trEditor("Overwrite preset?"), QMessageBox::Yes | QMessageBox::No) !=
               QMessageBox::Yes) {
        return false;
    }
    if (!library->saveLUT(stored, fields.isNew)) {
        say(QMessageBox::Warning, parent, trEditor("Error during saving of file"));
        return false;
    }
    // Assigned last, so every failure above leaves the caller's record as it was.
    caller = stored;
    return true;
}

bool exportLut(QWidget* parent, EditorFields& fields, const sParams& caller)
{
    if (!hasSavableData(caller.lut.get())) {
        say(QMessageBox::Warning, parent, trEditor("No data to save"));
        return false;
    }
    const CleanName clean = cleanName(fields.fileName);
    if (!clean.specified) {
        say(QMessageBox::Warning, parent, trEditor("File name not specified"));
        return false;
    }
    const QString ext = formatExtension(fields.formatText);
    fields.fileName = clean.name + ext;
    const QString path =
        askPath(parent, QCoreApplication::translate("DocumentFilters", "Export LUT"),
                QCoreApplication::translate("Adjustment_LUT3D", "3D LUTs"), ext, fields.fileName);
    if (path.isEmpty())
        return false;
    // The record carries the name from the field, not the one the user may have picked in the
    // dialog.
    if (!LUTLibrary::saveToFile(recordWithFields(caller, fields, fields.fileName), path)) {
        say(QMessageBox::Warning, parent, trEditor("Error during saving of file"));
        return false;
    }
    return true;
}

bool writeHald(QWidget* parent, const EditorFields& fields, const cLUT_1D3_3D& working)
{
    const CleanName clean = cleanName(fields.fileName);
    if (!clean.specified) {
        say(QMessageBox::Warning, parent, trEditor("File name not specified"));
        return false;
    }
    const QString ext = QStringLiteral(".png");
    const QString path = askPath(parent, trEditor("Save to Hald image"),
                                 QCoreApplication::translate("Adjustment_LUT3D", "Hald images"), ext, clean.name + ext);
    if (path.isEmpty())
        return false;
    const int v = fields.cubeSize;
    // Together with the square test below this ensures that the lattice has exactly level² nodes
    // per axis. Otherwise fillHald would quietly write the identity instead of the LUT.
    if (v != working.lattice.size)
        return false;
    const int level = fields.haldLevel;
    // A cube of 64 needs level 8. Level 0, the combo's "none", is refused here before any image is
    // built.
    if (level <= 0 || v != level * level) {
        say(QMessageBox::Warning, parent, trEditor("Error: cube size is not the square of hald-level"));
        return false;
    }
    const QImage image = haldImage(working, level);
    if (image.isNull() || !image.save(path)) {
        say(QMessageBox::Critical, parent, trEditor("Error during saving of file"));
        return false;
    }
    return true;
}

} // namespace Orvik::Document::LutSaving

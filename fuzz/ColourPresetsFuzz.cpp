// Colour-preset files: any document is read or refused without fault and
// within bounded memory (packed byte arrays and images are capped before
// they are allocated), and what is read is written as a document that reads
// back as the same groups, names and values.

#include "FuzzSupport.h"

#include "mainwindow/ColourPresets.h"
#include "mainwindow/WindowServices.h"

#include <QBuffer>
#include <QColor>
#include <QPointF>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The reader's box for a file it cannot open: no window in a fuzz run.
int Orvik::MainWindow::showMessageBox(QMessageBox::Icon, QWidget*, const QString&, const QString&, int)
{
    return 0;
}

namespace {

struct Preset {
    QStringList groups;
    Orvik::MainWindow::PresetNames names;
    Orvik::MainWindow::PresetValues values;
};

bool readFrom(QByteArray bytes, Preset& p)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader;
    return Orvik::MainWindow::readPreset(reader, &device, p.groups, p.names, p.values);
}

// Images compare by pixels (a pixmap by its image); colours and everything
// else as the fuzz helpers compare them. Invalid and unwritten types read
// back invalid.
bool samePresetValue(const QVariant& a, const QVariant& b)
{
    if (a.userType() == QMetaType::QPixmap && b.userType() == QMetaType::QPixmap)
        return a.value<QPixmap>().toImage() == b.value<QPixmap>().toImage();
    if (a.userType() == QMetaType::QImage && b.userType() == QMetaType::QImage)
        return a.value<QImage>().convertToFormat(QImage::Format_ARGB32) ==
               b.value<QImage>().convertToFormat(QImage::Format_ARGB32);
    // Sizes and integer points have no written form.
    const int t = a.userType();
    // Reals are written with six significant digits.
    if (t == QMetaType::Double && b.userType() == t)
        return QString::number(a.toDouble(), 'g', 6) == QString::number(b.toDouble(), 'g', 6);
    if (t == QMetaType::QPointF && b.userType() == t)
        return samePresetValue(a.toPointF().x(), b.toPointF().x()) &&
               samePresetValue(a.toPointF().y(), b.toPointF().y());
    // A colour out of range reads as no colour, which has no written form.
    if (t == QMetaType::QColor && !a.value<QColor>().isValid())
        return true;
    if (t == QMetaType::QSize || t == QMetaType::QSizeF || t == QMetaType::QPoint)
        return !b.isValid();
    return OrvikFuzz::sameValue(a, b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    OrvikFuzz::quietQtMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pixmaps need a GUI application. It is never destroyed: tearing it down
    // at exit leaves the offscreen platform's screen behind, which the leak
    // check would report.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Preset read;
    if (!readFrom(QByteArray(reinterpret_cast<const char*>(data), int(size)), read))
        return 0;
    QByteArray written;
    {
        QBuffer device(&written);
        device.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer;
        Orvik::MainWindow::writePreset(writer, &device, read.groups, read.names, read.values);
    }
    Preset back;
    OrvikFuzz::check(readFrom(written, back), "the written document is refused:\n" + written.toStdString());
    OrvikFuzz::check(back.groups == read.groups, "groups changed");
    OrvikFuzz::check(back.names == read.names, "names changed");
    OrvikFuzz::check(back.values.size() == read.values.size(), "value lists changed");
    for (int g = 0; g < read.values.size(); ++g) {
        OrvikFuzz::check(back.values[g].size() == read.values[g].size(), "a group's values changed");
        for (int i = 0; i < read.values[g].size(); ++i)
            OrvikFuzz::check(samePresetValue(read.values[g][i], back.values[g][i]),
                             "value reads back as another: " + OrvikFuzz::describe(read.values[g][i]) + " -> " +
                                 OrvikFuzz::describe(back.values[g][i]));
    }
    return 0;
}

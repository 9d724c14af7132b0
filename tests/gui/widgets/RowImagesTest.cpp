// The rows as they look at interface scales 1 and 1.5, against reference
// pictures in tests/gui/data/rows. ORVIK_WRITE_ROW_IMAGES=1 writes the
// pictures instead (after a deliberate change of the look).
#include "gui/StyleTestSupport.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PowerParam.h"
#include "gui/widgets/SliderAndSpinBox.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A channel may differ by this much (antialiasing); at most this share of
// the pixels may differ by more.
constexpr int ChannelTolerance = 8;
// Half a percent: in a picture of 260 by 30 pixels, up to 39 of the 7800 may be outliers.
constexpr double OutlierShare = 0.005;

QString referenceFolder()
{
    // If ORVIK_SOURCE_DIR is unset the variable reads as empty and the path starts at the file
    // system root, so the test has to be run with it set.
    return qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/tests/gui/data/rows/");
}

// Share of pixels whose channels differ by more than the tolerance; 1 when
// the sizes differ.
double outliers(const QImage& a, const QImage& b)
{
    // Besides reporting a mismatch, this keeps the loops below from reading past the end of a
    // smaller image.
    if (a.size() != b.size())
        return 1.0;
    // A grabbed picture and a loaded PNG may be stored in different formats. Both are brought to
    // 32-bit ARGB without premultiplied alpha, so that each scan line can be read as an array of
    // QRgb.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int bad = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // A pixel counts once however many of its channels are off. A difference of 8 still
            // passes, 9 does not.
            if (std::abs(qRed(p[col]) - qRed(q[col])) > ChannelTolerance ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > ChannelTolerance ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > ChannelTolerance ||
                std::abs(qAlpha(p[col]) - qAlpha(q[col])) > ChannelTolerance)
                ++bad;
        }
    }
    // The division is done in double because an integer one would give 0 for anything short of a
    // full mismatch. Two empty images would give NaN, which fails the EXPECT_LE of the caller.
    return double(bad) / (double(x.width()) * x.height());
}

// Holds a maker instead of a widget, so that each scale gets a new row created under the style
// installed for it.
struct RowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Like the other makers, returns the row as a plain QWidget with its values already set. The
// deletion through the base class works because QWidget's destructor is virtual.
std::unique_ptr<QWidget> paramRow()
{
    auto row = std::make_unique<Orvik::GUI::Param>();
    row->setText(QStringLiteral("Radius, px"));
    row->setNonLinearRange(0, 3000, 50);
    row->setValue(40);
    row->setSuffix(QStringLiteral("px"));
    return row;
}

std::unique_ptr<QWidget> intRow()
{
    auto row = std::make_unique<OrvikParam>();
    row->setText(QStringLiteral("Strength, %"));
    row->setRange(0, 100);
    row->setIntValue(65);
    return row;
}

std::unique_ptr<QWidget> powerRow()
{
    auto row = std::make_unique<PowerParam>();
    row->setText(QStringLiteral("Size"));
    row->setRange(0, 1000, 100);
    row->setValue(200);
    return row;
}

std::unique_ptr<QWidget> rangeRow()
{
    auto row = std::make_unique<OrvikDualParam>();
    row->setRange(0, 255, 0.0, 0.0);
    row->setValues(40, 200);
    // This string lives until the function returns, so the address handed to setTexts is good only
    // during that call.
    const QString name = QStringLiteral("Range");
    row->setTexts(QStringLiteral("Shadows"), QStringLiteral("Highlights"), &name);
    return row;
}

std::unique_ptr<QWidget> doubleRow()
{
    auto row = std::make_unique<Orvik::GUI::ParamDbl>();
    row->setText(QStringLiteral("Exposure"));
    row->setDecimals(2);
    row->setRange(-5.0, 5.0);
    row->setValue(1.25);
    return row;
}

std::unique_ptr<QWidget> channelRow()
{
    auto row = std::make_unique<Orvik::GUI::SliderAndSpinBox>();
    row->setText(QStringLiteral("H"));
    row->setRange(0, 360);
    // The stops follow the hue circle in steps of 60 degrees, and red stands at both ends because
    // 0 and 360 are the same hue. The value 120 is the hue of green.
    row->setColors(std::vector<QColor>{Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red});
    row->setValue(120);
    return row;
}

// The names become part of the picture file names, so renaming an entry means renaming its
// pictures too.
const RowCase rowCases[] = {
    {"param", paramRow},   {"orvik_param", intRow},  {"power_param", powerRow},
    {"dual_param", rangeRow}, {"param_dbl", doubleRow}, {"slider_spinbox", channelRow},
};

} // namespace

TEST(RowImages, RowsLookAsRecordedAtScaleOneAndOneAndAHalf)
{
    // Only the number 1 switches to writing. An unset or non-numeric variable reads as 0 and the
    // pictures are compared.
    const bool write = qEnvironmentVariableIntValue("ORVIK_WRITE_ROW_IMAGES") == 1;
    for (double factor : {1.0, 1.5}) {
        // Installed before the rows are made and dropped at the end of each round, so the two
        // scales do not mix.
        InstalledStyle style("MidStyle", factor);
        for (const RowCase& c : rowCases) {
            std::unique_ptr<QWidget> row = c.make();
            // The embedded font, so the text does not depend on the machine's.
            QFont font = QApplication::font();
            font.setFamily(QStringLiteral("Roboto"));
            row->setFont(font);
            // The sizes are scaled first because the next line takes the height from the size
            // hint. The width is scaled there by hand: 260 * 1.5 = 390.
            Orvik::Style::scaleWidgetSizes(row.get(), true);
            row->resize(int(260 * factor), row->sizeHint().height());
            const QImage image = row->grab().toImage();
            const QString file = referenceFolder() +
                                 QStringLiteral("%1@%2.png").arg(QLatin1String(c.name)).arg(factor == 1.0 ? 1 : 15);
            if (write) {
                QDir().mkpath(referenceFolder());
                ASSERT_TRUE(image.save(file)) << file.toStdString();
                continue;
            }
            const QImage reference(file);
            // A missing picture ends the whole test here, while a picture that differs is recorded
            // and the remaining rows are still compared.
            ASSERT_FALSE(reference.isNull()) << "missing " << file.toStdString();
            EXPECT_LE(outliers(image, reference), OutlierShare) << file.toStdString();
        }
    }
}

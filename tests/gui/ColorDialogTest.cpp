/*
 * Drives the colour dialog through its rows, hex field, pickers, custom cells and eyedropper, and
 * compares the resulting colour with values worked out here, by QColor or by lcms2. Most tests set
 * a colour or move a control and then look at the other controls, since they all have to follow
 * one current colour. Modal runs are answered by a timer that has to be started before the
 * blocking call. The stored settings, the pixel grab and the dialog hooks are shared by the whole
 * process, so tests prepare the values they rely on and give hooks back at the end.
 */
#include "gui/ColorDialog.h"

#include "app/OrvikApplication.h"
#include "gui/ColorDialogForm.h"
#include "gui/ColorFromHue.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/ColorDialogHook.h"
#include "gui/widgets/ColorPickers.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/SliderAndSpinBox.h"
#include "platform/ScreenGrab.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <functional>

using Orvik::DataStorage::ColorExchange;
using Orvik::GUI::ColorDialog;

namespace {
// Calls a mode slot by its name, with true for "checked", and the direct connection makes it
// finish before this returns. The names have to match the dialog's slots exactly, because the
// result of the lookup is not reported here.
void invokeSlot(ColorDialog& dialog, const char* slot)
{
    QMetaObject::invokeMethod(&dialog, slot, Qt::DirectConnection, Q_ARG(bool, true));
}

// Rows are counted from 1 to 4, not from 0.
int sliderValue(const ColorDialog& dialog, int row)
{
    return dialog.slider(row)->value();
}

// Answers the next modal colour dialog once it is up.
void answerColorDialog(std::function<void(ColorDialog*)> answer)
{
    // The caller is about to block in the dialog's own event loop, so the answer has to come from
    // a timer that keeps ticking inside that loop. It is allocated on the heap because it outlives
    // this function.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<ColorDialog*>(QApplication::activeModalWidget())) {
            // Stopped before answering, so that events handled during the answer cannot trigger it
            // a second time. deleteLater is needed because this code runs inside the timer's own
            // signal.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// These are the application's real settings, which stay in place between tests, so a test that
// depends on a value has to write it first.
Orvik::SettingsGroupRW dialogSettings()
{
    return OrvikApplication::instance()->settingsGroup(QStringLiteral("ColorDialog"));
}
// The reference engine's figures for an 8-bit sRGB colour: Lab relative to
// the working Lab profile (an identity Lab profile of a 6504 K white) and
// the gray of a gamma 2.2 profile of that white.
struct Reference {
    double lab[3];
    double gray;
};

Reference lcmsReference(const QColor& colour)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(&white);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE gray = cmsCreateGrayProfile(&white, curve);
    // The float formats take channels from 0 to 1, so 200 goes in as about 0.784. The results come
    // back as L from 0 to 100 with signed a and b, and gray from 0 to 1.
    const float rgb[3] = {float(colour.redF()), float(colour.greenF()), float(colour.blueF())};
    Reference r{};
    float labOut[3] = {}, grayOut = 0;
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_FLT, lab, TYPE_Lab_FLT, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsDoTransform(toLab, rgb, labOut, 1);
    cmsHTRANSFORM toGray = cmsCreateTransform(srgb, TYPE_RGB_FLT, gray, TYPE_GRAY_FLT, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsDoTransform(toGray, rgb, &grayOut, 1);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toGray);
    cmsFreeToneCurve(curve);
    cmsCloseProfile(gray);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    r = {{labOut[0], labOut[1], labOut[2]}, grayOut};
    return r;
}

// 8-bit sRGB of a Lab colour of that Lab profile.
QColor lcmsRgbOfLab(const double* lab)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE from = cmsCreateLab4Profile(&white);
    // The reverse of lcmsReference: Lab goes in as doubles and comes out as bytes, so lcms2 itself
    // rounds to the 8-bit levels.
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::uint8_t rgb[3] = {};
    cmsDoTransform(t, lab, rgb, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(srgb);
    return QColor(rgb[0], rgb[1], rgb[2]);
}
} // namespace

TEST(ColorDialog, EnteringRgbTruncatesWhereARefreshRounds)
{
    ColorDialog dialog;
    ColorExchange almostRed(Orvik::DataStorage::ColorSpace_RGB);
    // 0.9999 x 255 is 254.97. Entering the model cuts this to 254, while a colour set with the
    // model already shown is rounded to 255.
    almostRed.values[0] = 0.9999f;
    dialog.setColor(almostRed);
    invokeSlot(dialog, "setColorModeRGB");
    EXPECT_EQ(sliderValue(dialog, 1), 254);
    dialog.setColor(almostRed);
    EXPECT_EQ(sliderValue(dialog, 1), 255);
}

TEST(ColorDialog, ModesShowTheirRows)
{
    ColorDialog dialog;
    // isVisible is true only when the window itself is shown, so without this line every row would
    // count as hidden.
    dialog.show();
    // mode slot, visible rows
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"setColorModeRGB", {true, true, true, false}},  {"setColorModeLAB", {true, true, true, false}},
        {"setColorModeHSL", {true, true, true, false}},  {"setColorModeGRAY", {false, false, true, false}},
        {"setColorModeCMYK", {true, true, true, true}},
    };
    for (const auto& [slot, visible] : cases) {
        invokeSlot(dialog, slot);
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(dialog.slider(row)->isVisible(), visible[std::size_t(row - 1)]) << slot << " row " << row;
    }
    // Unchecked does nothing.
    QMetaObject::invokeMethod(&dialog, "setColorModeRGB", Qt::DirectConnection, Q_ARG(bool, false));
    // The last case left the dialog in CMYK. A slot called with false, as when another mode takes
    // over, must not switch back to its own model.
    EXPECT_EQ(dialog.mode(), ColorDialog::ModeCMYK);
}

TEST(ColorDialog, RowsTakeTheirModelsLabelAndRange)
{
    ColorDialog dialog;
    struct Row {
        const char* label;
        int minimum, maximum;
    };
    // Grayscale is left out of this table. The rows are compared in order, so the first entry
    // belongs to slider 1, and the signed Lab ranges show that the limits change along with the
    // labels.
    const std::pair<const char*, std::vector<Row>> cases[] = {
        {"setColorModeRGB", {{"R", 0, 255}, {"G", 0, 255}, {"B", 0, 255}}},
        {"setColorModeLAB", {{"L", 0, 100}, {"A", -128, 127}, {"B", -128, 127}}},
        {"setColorModeHSL", {{"H", 0, 359}, {"S", 0, 100}, {"L", 0, 100}}},
        {"setColorModeCMYK", {{"C", 0, 100}, {"M", 0, 100}, {"Y", 0, 100}, {"K", 0, 100}}},
    };
    for (const auto& [slot, rows] : cases) {
        invokeSlot(dialog, slot);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto* row = dialog.slider(int(i) + 1);
            EXPECT_EQ(row->label()->text(), QLatin1String(rows[i].label)) << slot << " row " << i + 1;
            EXPECT_EQ(row->spinBox()->minimum(), rows[i].minimum) << slot << " row " << i + 1;
            EXPECT_EQ(row->spinBox()->maximum(), rows[i].maximum) << slot << " row " << i + 1;
        }
    }
}

// Each CMYK row shows its own ink: blue is mostly cyan and magenta, yellow mostly yellow.
TEST(ColorDialog, CmykRowsShowTheirOwnInks)
{
    ColorDialog dialog;
    dialog.setColor(ColorExchange(QColor(0, 0, 255)));
    invokeSlot(dialog, "setColorModeCMYK");
    // A gap of 40 points is asked for instead of exact percentages, which would depend on the
    // conversion. Swapped rows would still fail, because the difference would change its sign.
    EXPECT_GT(sliderValue(dialog, 2), sliderValue(dialog, 3) + 40);
    dialog.setColor(ColorExchange(QColor(255, 255, 0)));
    EXPECT_GT(sliderValue(dialog, 3), sliderValue(dialog, 2) + 40);
    EXPECT_GT(sliderValue(dialog, 3), sliderValue(dialog, 1) + 40);
}

// The HSL rows against QColor's own conversion, both ways.
TEST(ColorDialog, HslRowsFollowQColorsConversion)
{
    ColorDialog dialog;
    dialog.setColor(ColorExchange(QColor(Qt::white)));
    invokeSlot(dialog, "setColorModeHSL");
    EXPECT_EQ(sliderValue(dialog, 3), 100);
    for (const QColor& colour : {QColor(Qt::white), QColor(200, 40, 90), QColor(10, 250, 130)}) {
        dialog.setColor(ColorExchange(colour));
        // QColor works from 0 to 255 and the rows in percent, cut and not rounded. For (200, 40,
        // 90) the lightness is (200 + 40) / 2 = 120, and 120 x 100 / 255 = 47.06 gives 47.
        const int lightness = colour.lightness() * 100 / 255;
        // QColor reports hue -1 for colours without one, such as white, but the row starts at 0.
        EXPECT_EQ(sliderValue(dialog, 1), std::max(colour.hslHue(), 0)) << colour.name().toStdString();
        EXPECT_EQ(sliderValue(dialog, 2), colour.hslSaturation() * 100 / 255) << colour.name().toStdString();
        EXPECT_EQ(sliderValue(dialog, 3), lightness) << colour.name().toStdString();
    }
    dialog.slider(1)->setValue(120);
    dialog.slider(2)->setValue(100);
    dialog.slider(3)->setValue(25);
    // The signal is sent by hand after the last row is set, so the dialog builds its colour from
    // the final values of all three.
    emit dialog.slider(3)->valueChanged(25);
    // The expected lightness is 25 x 255 / 100 = 63.75, cut to 63. Comparing rgb() matters because
    // two QColor objects held in different models are unequal even when they look the same.
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), QColor::fromHsl(120, 255, 25 * 255 / 100).rgb());
}

// What the user sets on the rows is what the rows show when the model is entered again.
TEST(ColorDialog, EnteredValuesReadBackInEveryModel)
{
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"setColorModeRGB", {10, 200, 30}},
        {"setColorModeLAB", {50, 20, -30}},
        {"setColorModeGRAY", {0, 0, 50}},
        {"setColorModeCMYK", {30, 60, 10, 5}},
    };
    for (const auto& [slot, values] : cases) {
        // A new dialog for each model keeps the colour of one case from leaking into the next. It
        // is never shown, which is why the rows are asked with isVisibleTo instead of isVisible.
        ColorDialog dialog;
        invokeSlot(dialog, slot);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (dialog.slider(int(i) + 1)->isVisibleTo(&dialog))
                dialog.slider(int(i) + 1)->setValue(values[i]);
        // Row 3 is used because it is visible in all of these models, Grayscale included.
        emit dialog.slider(3)->valueChanged(values[2]);
        // Entering the model again recalculates the rows from the current colour, so values lost
        // or rounded on the way would show up here.
        invokeSlot(dialog, slot);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (dialog.slider(int(i) + 1)->isVisibleTo(&dialog))
                EXPECT_EQ(sliderValue(dialog, int(i) + 1), values[i]) << slot << " row " << i + 1;
    }
}

// White is L 100 with neutral a and b, when entered and when the colour changes.
TEST(ColorDialog, WhiteInLabIsNeutral)
{
    ColorDialog dialog;
    dialog.setColor(ColorExchange(QColor(Qt::white)));
    invokeSlot(dialog, "setColorModeLAB");
    // The first pass sees the rows as filled by entering Lab. The second sees them after a change
    // to black and back, which takes the refresh path.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(sliderValue(dialog, 1), 100) << pass;
        EXPECT_EQ(sliderValue(dialog, 2), 0) << pass;
        EXPECT_EQ(sliderValue(dialog, 3), 0) << pass;
        dialog.setColor(ColorExchange(QColor(Qt::black)));
        dialog.setColor(ColorExchange(QColor(Qt::white)));
    }
    // And the rows at (100, 0, 0) make white.
    dialog.setColor(ColorExchange(QColor(Qt::black)));
    dialog.slider(1)->setValue(100);
    dialog.slider(2)->setValue(0);
    dialog.slider(3)->setValue(0);
    emit dialog.slider(1)->valueChanged(100);
    const QColor made = dialog.currentColor().toQColor();
    // Up to two levels below 255 are allowed for rounding in the conversion from Lab.
    EXPECT_GE(std::min({made.red(), made.green(), made.blue()}), 253) << made.name().toStdString();
}

TEST(ColorDialog, GrayInHslShowsHueAndSaturationZero)
{
    ColorDialog dialog;
    dialog.setColor(ColorExchange(QColor(128, 128, 128)));
    invokeSlot(dialog, "setColorModeHSL");
    EXPECT_EQ(sliderValue(dialog, 1), 0);
    EXPECT_EQ(sliderValue(dialog, 2), 0);
    // 128 x 100 / 255 is 50.2, cut to 50.
    EXPECT_EQ(sliderValue(dialog, 3), 128 * 100 / 255);
}

TEST(ColorDialog, SlidersHexAndFieldFollowEachOther)
{
    ColorDialog dialog;
    dialog.form().lineEditHex->setText(QStringLiteral("12"));
    // The digits are read as one hexadecimal number, so "12" is 0x000012, a blue of 18. The field
    // keeps the two digits as typed; padding it now would disturb the user's input.
    EXPECT_EQ(dialog.currentColor().toQColor(), QColor(0, 0, 0x12));
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("12"));
    EXPECT_EQ(sliderValue(dialog, 3), 0x12);

    dialog.setColor(ColorExchange(QColor(26, 43, 60)));
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("1A2B3C"));
    dialog.slider(1)->setValue(200);
    emit dialog.slider(1)->valueChanged(200);
    EXPECT_EQ(dialog.currentColor().toQColor(), QColor(200, 43, 60));
    // 200 is C8 in hexadecimal, and the other two channels keep their digits 2B and 3C.
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("C82B3C"));
    EXPECT_EQ(dialog.form().colorLabel->color().toQColor(), QColor(200, 43, 60));

    // The picker's signal is sent directly, so this tests how the dialog reacts to it and not the
    // mouse handling.
    emit dialog.form().colorLuminancePicker->newHsv(240, 255, 255);
    EXPECT_EQ(dialog.currentColor().toQColor(), QColor(0, 0, 255));
    EXPECT_EQ(sliderValue(dialog, 3), 255);
    emit dialog.form().colorLuminancePicker->newHsv(0, 255, 128);
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), QColor::fromHsv(0, 255, 128).rgb());
}

TEST(ColorDialog, CustomCellsWrapAndRestartAtAClickedCell)
{
    ColorDialog dialog;
    dialog.show();
    auto* add = dialog.form().btAddToCustomColors;
    // There are 16 cells, so the seventeenth colour (red 16) wraps round and replaces red 0 in
    // cell 0, while cell 15 keeps red 15.
    for (int i = 0; i < 17; ++i) {
        dialog.setColor(ColorExchange(QColor(i, 0, 0)));
        add->click();
    }
    EXPECT_EQ(dialog.customCells()[0]->color().toQColor(), QColor(16, 0, 0));
    EXPECT_EQ(dialog.customCells()[15]->color().toQColor(), QColor(15, 0, 0));
    QTest::mouseClick(dialog.customCells()[5], Qt::LeftButton);
    // The colour is set after the click, so the cell can only receive it through the add button.
    // That shows the click moved the place where the next colour goes.
    dialog.setColor(ColorExchange(QColor(0, 99, 0)));
    add->click();
    EXPECT_EQ(dialog.customCells()[5]->color().toQColor(), QColor(0, 99, 0));
    // Cell k sits at row k mod 2, column k div 2.
    int row, column, rs, cs;
    // Cell 5 is also item 5 of the layout, which relies on the cells being the first items added,
    // in order. It has to be at row 5 mod 2 = 1 and column 5 div 2 = 2.
    dialog.form().gridLayout->getItemPosition(5, &row, &column, &rs, &cs);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
}

TEST(ColorDialog, CancelKeepsTheHistoryButStoresTheCells)
{
    auto settings = dialogSettings();
    // Colours are stored as numbers of the form 0xAARRGGBB, so this is the opaque colour (1, 2,
    // 3). Two different values make any shift between the entries visible.
    settings.setValue(QStringLiteral("LastColor"), 0xFF010203u);
    settings.setValue(QStringLiteral("PrelastColor"), 0xFF040506u);
    answerColorDialog([](ColorDialog* d) {
        d->setColor(ColorExchange(QColor(7, 8, 9)));
        d->form().btAddToCustomColors->click();
        d->form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    const ColorExchange cancelled = ColorDialog::getColor(ColorExchange(QColor(1, 1, 1)), nullptr, QString());
    // A cancelled dialog returns a colour with alpha 0, which is how a caller can tell it from a
    // real choice.
    EXPECT_EQ(cancelled.toQColor().alpha(), 0);
    EXPECT_EQ(settings.value(QStringLiteral("LastColor")).toUInt(), 0xFF010203u);
    EXPECT_EQ(settings.value(QStringLiteral("PrelastColor")).toUInt(), 0xFF040506u);
    // A new dialog adds its first custom colour to cell 0, and (7, 8, 9) is stored as 070809 with
    // full alpha. It has to be saved even though the dialog was cancelled.
    EXPECT_EQ(settings.value(QStringLiteral("CustomColors/0")).toUInt(), 0xFF070809u);

    answerColorDialog([](ColorDialog* d) {
        d->setColor(ColorExchange(QColor(30, 40, 50)));
        d->form().buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    const ColorExchange chosen = ColorDialog::getColor(ColorExchange(QColor(1, 1, 1)), nullptr, QStringLiteral("T"));
    EXPECT_EQ(chosen.toQColor(), QColor(30, 40, 50));
    // (30, 40, 50) is 1E2832 in hexadecimal. The former last colour moves down to the second
    // entry, and 040506 drops out.
    EXPECT_EQ(settings.value(QStringLiteral("LastColor")).toUInt(), 0xFF1E2832u);
    EXPECT_EQ(settings.value(QStringLiteral("PrelastColor")).toUInt(), 0xFF010203u);
}

TEST(ColorDialog, CellsStartWithTheirStoredColours)
{
    auto settings = dialogSettings();
    // The blues run from 5 to 155 in steps of 10, so each cell has its own value and a mixed-up
    // order would be noticed.
    for (int k = 0; k < 16; ++k)
        settings.setValue(QStringLiteral("CustomColors/%1").arg(k), 0xFF000000u | quint32(k * 10 + 5));
    ColorDialog dialog;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(dialog.customCells()[std::size_t(k)]->color().toQColor(), QColor(0, 0, k * 10 + 5)) << k;
}

// Shown, the dialog stands below the middle of its shadow frame, kept two pixels inside the screen.
TEST(ColorDialog, ShownBelowTheMiddleOfItsFrameInsideTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // Far left the middle of the frame may still lie on the screen, so the half width counts.
    for (const QPoint& at : {avail.topLeft() + QPoint(20, 10), avail.bottomRight() - QPoint(60, 40),
                             avail.topLeft() + QPoint(-340, 10)}) {
        ColorDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.move(at);
        // The frame surrounds the dialog by its margins once the dialog is placed.
        const QMargins m = dialog.parentWidget()->contentsMargins();
        const QSize size = dialog.frameGeometry().size();
        const QRect frame(at - QPoint(m.left(), m.top()), size.grownBy(m));
        // The wanted place has its left edge at the middle of the frame and its top at the frame's
        // lower edge. The corrections below then pull it back inside the screen.
        int x = frame.left() + frame.width() / 2, y = frame.top() + frame.height();
        if (x + size.width() + 2 > avail.right())
            x = avail.right() - size.width() - 2;
        if (y + size.height() + 2 > avail.bottom())
            y = avail.bottom() - size.height() - 2;
        // The left and top limits are applied last, so they win if the dialog is too large to
        // satisfy both sides.
        x = std::max(x, avail.left() + 2);
        y = std::max(y, avail.top() + 2);
        dialog.show();
        EXPECT_EQ(dialog.pos(), QPoint(x, y)) << at.x() << "," << at.y() << " size " << size.width() << "x"
                                               << size.height();
        dialog.hide();
    }
}

TEST(ColorDialog, EyedropperPicksTheScreenPixelOnAnyRelease)
{
    // Replaces the real screen with one fixed pixel, so the result does not depend on what is
    // displayed or on the pointer's position. The replacement applies to the whole process and is
    // removed at the end.
    Orvik::Platform::setScreenPixelGrab([](int, int) { return std::optional<std::uint32_t>(0xFF102030u); });
    ColorDialog dialog;
    dialog.show();
    QPushButton* eyedrop = dialog.form().btnSampleEyedrop;
    eyedrop->click();
    // The checks after this only mean something if the eyedropper was really armed, so the test
    // stops here otherwise.
    ASSERT_TRUE(dialog.isPicking());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(dialog.form().colorPicker, Qt::RightButton);
    EXPECT_EQ(dialog.currentColor().toQColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("102030"));
    EXPECT_FALSE(dialog.isPicking());
    EXPECT_FALSE(eyedrop->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    Orvik::Platform::setScreenPixelGrab({});
}

// A grab that finds no screen must not make an invalid colour current.
TEST(ColorDialog, FailedGrabKeepsTheColour)
{
    Orvik::Platform::setScreenPixelGrab([](int, int) { return std::optional<std::uint32_t>(); });
    ColorDialog dialog;
    dialog.show();
    dialog.setColor(ColorExchange(QColor(5, 6, 7)));
    dialog.form().btnSampleEyedrop->click();
    QTest::mouseRelease(dialog.form().colorPicker, Qt::LeftButton);
    EXPECT_EQ(dialog.currentColor().toQColor(), QColor(5, 6, 7));
    // The attempt is over even though nothing was picked; the user is not left with an armed
    // eyedropper.
    EXPECT_FALSE(dialog.isPicking());
    Orvik::Platform::setScreenPixelGrab({});
}

// Closing while the eyedropper is armed releases its cursor and mouse grab.
TEST(ColorDialog, ClosingWhileArmedReleasesCursorAndGrab)
{
    ColorDialog dialog;
    dialog.show();
    dialog.form().btnSampleEyedrop->click();
    ASSERT_TRUE(dialog.isPicking());
    dialog.reject();
    EXPECT_FALSE(dialog.isPicking());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(ColorDialog, InstalledItOpensFromColourButtonsAndSwatches)
{
    // Both hooks are global, so their old values are kept and put back at the end of the test.
    const auto savedButton = Orvik::GUI::colorDialogHook;
    const auto savedSwatch = Orvik::GUI::ColorWidget::dialogHook;
    Orvik::GUI::installColorDialog();
    EXPECT_EQ(Orvik::GUI::colorDialogHook, &Orvik::GUI::runColorDialog);
    EXPECT_EQ(Orvik::GUI::ColorWidget::dialogHook, &Orvik::GUI::runColorDialog);

    QWidget host;
    auto* button = new colorButton(&host);
    host.show();
    // Has to be set up before showDialog, which does not return until the dialog is closed.
    answerColorDialog([](ColorDialog* d) {
        d->setColor(ColorExchange(QColor(90, 80, 70)));
        d->accept();
    });
    button->showDialog();
    EXPECT_EQ(button->color(), QColor(90, 80, 70));

    // A pop-up hosting the button stays open while the dialog is up.
    Orvik::GUI::PopupDialog popup(&host);
    auto* inPopup = new colorButton(&popup);
    QVariant protection;
    answerColorDialog([&](ColorDialog* d) {
        // Read while the dialog is open, because the mark exists only for that time: valid here,
        // and gone again after showDialog returns, even though the dialog was rejected.
        protection = popup.property("IgnoreAll");
        d->reject();
    });
    inPopup->showDialog();
    EXPECT_TRUE(protection.isValid());
    EXPECT_FALSE(popup.property("IgnoreAll").isValid());

    Orvik::GUI::colorDialogHook = savedButton;
    Orvik::GUI::ColorWidget::dialogHook = savedSwatch;
}

TEST(ColorFromHue, RampsThroughTheSixSegments)
{
    // Each segment spans 60 degrees, over which one channel rises or falls by 255, with fractions
    // cut: 30 gives 30 x 255 / 60 = 127.5, so 127. On the falling side the distance left counts,
    // so 195 gives (240 - 195) x 255 / 60 = 191.25, so 191. Angles past a full turn wrap, and 420
    // equals 60.
    const std::pair<int, QColor> table[] = {
        {0, QColor(255, 0, 0)},   {30, QColor(255, 127, 0)}, {60, QColor(255, 255, 0)}, {90, QColor(127, 255, 0)},
        {180, QColor(0, 255, 255)}, {240, QColor(0, 0, 255)}, {330, QColor(255, 0, 127)}, {360, QColor(255, 0, 0)},
        {165, QColor(0, 255, 191)}, {195, QColor(0, 191, 255)}, {285, QColor(191, 0, 255)},
        {420, QColor(255, 255, 0)},
    };
    for (const auto& [hue, colour] : table)
        EXPECT_EQ(Orvik::GUI::colorFromHue(hue), colour) << hue;
}

// The Lab and Grayscale rows show the reference engine's values, when the
// model is entered and when the colour changes while it is shown.
TEST(ColorDialog, LabAndGrayRowsShowTheReferenceEnginesValues)
{
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(200, 40, 90), QColor(30, 160, 220)};
    for (const char* entered : {"setColorModeLAB", "setColorModeGRAY"}) {
        // Character 12 is the first one after "setColorMode", so it is L for Lab and G for
        // Grayscale.
        const bool lab = entered[12] == 'L';
        for (const bool refresh : {false, true}) {
            ColorDialog dialog;
            // With refresh the model is entered once, before any colour is set. Without it, the
            // model is entered anew after each colour, so both ways of filling the rows are
            // compared with the same reference.
            if (refresh)
                invokeSlot(dialog, entered);
            for (const QColor& colour : colours) {
                dialog.setColor(ColorExchange(colour));
                if (!refresh)
                    invokeSlot(dialog, entered);
                const Reference r = lcmsReference(colour);
                const std::string what = colour.name().toStdString() + (refresh ? " refreshed" : " entered");
                if (lab) {
                    // The Lab rows are rounded to the nearest number, but the gray percentage
                    // below is cut, so the two expectations must not be written alike.
                    EXPECT_EQ(sliderValue(dialog, 1), std::lround(r.lab[0])) << what;
                    EXPECT_EQ(sliderValue(dialog, 2), std::lround(r.lab[1])) << what;
                    EXPECT_EQ(sliderValue(dialog, 3), std::lround(r.lab[2])) << what;
                } else {
                    EXPECT_EQ(sliderValue(dialog, 3), int(r.gray * 100)) << what;
                }
            }
        }
    }
}

// And the Lab rows set by hand make the reference engine's colour.
TEST(ColorDialog, RowsSetByHandMakeTheirColour)
{
    // Within one level: the two engines' sRGB curves differ in the last bit.
    const auto close = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1;
    };
    ColorDialog dialog;
    invokeSlot(dialog, "setColorModeLAB");
    const double lab[3] = {60, 45, -35};
    for (int i = 0; i < 3; ++i)
        dialog.slider(i + 1)->setValue(int(lab[i]));
    // One signal after all three rows are set makes the dialog take them as one Lab colour.
    emit dialog.slider(3)->valueChanged(int(lab[2]));
    const QColor fromLab = lcmsRgbOfLab(lab);
    EXPECT_TRUE(close(dialog.currentColor().toQColor(), fromLab))
        << dialog.currentColor().toQColor().name().toStdString() << " vs " << fromLab.name().toStdString();

    // A gray without profile reaches RGB unconverted: 0.30 x 255 = 76.5, rounded.
    invokeSlot(dialog, "setColorModeGRAY");
    dialog.slider(3)->setValue(30);
    emit dialog.slider(3)->valueChanged(30);
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(77, 77, 77));
    // 77 is 4D in hexadecimal, repeated for each of the three equal channels.
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("4D4D4D"));
}

// The title bar's model menu enters the model of the entry chosen.
TEST(ColorDialog, ModelMenuEntriesEnterTheirModels)
{
    ColorDialog dialog;
    auto* menu = dialog.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // RGB comes last because the dialog opens in that model; as the first entry it would not show
    // that anything had changed.
    const std::pair<const char*, int> entries[] = {{"Lab", ColorDialog::ModeLab},
                                                   {"HSL", ColorDialog::ModeHSL},
                                                   {"Grayscale", ColorDialog::ModeGray},
                                                   {"CMYK", ColorDialog::ModeCMYK},
                                                   {"RGB", ColorDialog::ModeRGB}};
    for (const auto& [text, mode] : entries) {
        QAction* chosen = nullptr;
        // The entries are found by their English text, which works because the listener selects
        // English before each test of this suite.
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(text))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << text;
        chosen->trigger();
        EXPECT_EQ(dialog.mode(), mode) << text;
        EXPECT_TRUE(chosen->isChecked()) << text;
    }
}

// Clicked again, the eyedropper button disarms: cursor and mouse given back,
// and the next release picks nothing.
TEST(ColorDialog, EyedropperClickedAgainDisarms)
{
    Orvik::Platform::setScreenPixelGrab([](int, int) { return std::optional<std::uint32_t>(0xFF102030u); });
    ColorDialog dialog;
    dialog.show();
    dialog.setColor(ColorExchange(QColor(5, 6, 7)));
    QPushButton* eyedrop = dialog.form().btnSampleEyedrop;
    eyedrop->click();
    ASSERT_TRUE(dialog.isPicking());
    eyedrop->click();
    EXPECT_FALSE(dialog.isPicking());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(dialog.form().colorPicker, Qt::LeftButton);
    // Had the eyedropper still been armed, the release would have picked the replaced pixel and
    // made the colour (16, 32, 48).
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(5, 6, 7));
    Orvik::Platform::setScreenPixelGrab({});
}

// A press in the value strip sets the value of the shown hue and saturation;
// a press in the field then sets hue and saturation at that value. The strip
// maps its rows 4 to height - 5 onto 255 to 0, so a third of the way down is 170.
TEST(ColorDialog, FieldAndValueStripPressesMakeTheColour)
{
    ColorDialog dialog;
    dialog.show();
    dialog.setColor(ColorExchange(QColor::fromHsv(120, 200, 255)));
    auto* strip = dialog.form().colorLuminancePicker;
    // From row 4 to row height - 5 there are height - 9 steps. The count has to be divisible by 3,
    // or a third of the way would fall between two rows and 170 could not be hit exactly.
    const int travel = strip->height() - 9; // 219 at scale 1
    ASSERT_EQ(travel % 3, 0);
    // One row higher is 255 - 84 (the quotient truncates).
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 3 + travel / 3));
    // With 219 steps the press is at row 76, which is 147 steps above the bottom: 147 x 255 / 219
    // = 171.2, cut to 171. The next press is 146 steps up and gives exactly 170.
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), QColor::fromHsv(120, 200, 171).rgb());
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 4 + travel / 3));
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), QColor::fromHsv(120, 200, 170).rgb());
    // The field's top-left corner is hue 0 at full saturation.
    auto* field = dialog.form().colorPicker;
    QTest::mousePress(field, Qt::LeftButton, {}, field->contentsRect().topLeft());
    // The value 170 is still the one from the strip; the field supplies only hue and saturation,
    // so pure red at that value is (170, 0, 0), or AA0000.
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(170, 0, 0));
    EXPECT_EQ(dialog.form().lineEditHex->text(), QStringLiteral("AA0000"));
    // Its bottom-right corner has no saturation: gray at that value.
    QTest::mousePress(field, Qt::LeftButton, {}, field->contentsRect().bottomRight());
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(170, 170, 170));
}

// Typed hex digits are taken in upper case; an emptied field keeps the colour.
TEST(ColorDialog, TypedHexDigitsMakeTheColourAndAnEmptyFieldKeepsIt)
{
    ColorDialog dialog;
    dialog.show();
    QLineEdit* hex = dialog.form().lineEditHex;
    hex->setFocus();
    // With everything selected, the first key replaces the old digits instead of adding to them.
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("ff8000"));
    EXPECT_EQ(hex->text(), QStringLiteral("FF8000"));
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(255, 128, 0));
    EXPECT_EQ(sliderValue(dialog, 2), 128);
    hex->selectAll();
    QTest::keyClick(hex, Qt::Key_Backspace);
    // Deleting the selected text leaves no number to read. The dialog must keep the last colour
    // and not take the empty field for black.
    EXPECT_EQ(dialog.currentColor().toQColor().rgb(), qRgb(255, 128, 0));
    EXPECT_EQ(sliderValue(dialog, 1), 255);
}

// The web colour always shows six digits, leading zeros included.
TEST(ColorDialog, HexFieldKeepsLeadingZeros)
{
    ColorDialog dialog;
    const struct {
        QRgb colour;
        const char* hex;
    } rows[] = {{qRgb(0, 0x12, 0x34), "001234"}, {qRgb(0, 0, 0), "000000"}, {qRgb(0x0A, 0xBC, 0xDE), "0ABCDE"}};
    for (const auto& r : rows) {
        dialog.setColor(ColorExchange(QColor::fromRgb(r.colour)));
        // The padding applies when the dialog writes the field after a colour is set; digits typed
        // by the user are left at their own length.
        EXPECT_EQ(dialog.form().lineEditHex->text(), QString::fromLatin1(r.hex));
    }
}

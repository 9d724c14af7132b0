/*
 * Builds a page of widgets with one column per state, shows it under each listed style at two
 * scales, and saves a picture of every combination. The page is rebuilt for each combination after
 * the style is installed, and destroyed before that style goes away. Focus is only marked while
 * building, because it can be given only once the page is shown. The one automatic check on the
 * picture itself is a count of its colours.
 */
#include "StyleTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every widget kind the styles draw, in a column per state.
QWidget* buildGallery()
{
    // The page has no parent, so the caller owns it; the layout makes the widgets added below its
    // children.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const char* states[] = {"normal", "checked", "disabled", "focused"};
    for (int column = 0; column < 4; ++column) {
        const QString state = QString::fromLatin1(states[column]);
        const bool checked = column == 1;
        int row = 0;
        // Puts the widget in the next row of the current column. Each column must make the same
        // calls in the same order, or the rows would no longer show the same kind side by side.
        const auto add = [&](QWidget* w) {
            grid->addWidget(w, row++, column);
            w->setEnabled(column != 2);
            // Only a mark: a single widget can hold the focus, and the test chooses it later.
            if (column == 3)
                w->setProperty("galleryFocus", true);
            return w;
        };
        add(new QLabel(state));
        auto* push = new QPushButton(QStringLiteral("Push"));
        push->setCheckable(true);
        push->setChecked(checked);
        add(push);
        auto* tool = new QToolButton;
        tool->setText(QStringLiteral("Tool"));
        tool->setCheckable(true);
        tool->setChecked(checked);
        add(tool);
        auto* check = new QCheckBox(QStringLiteral("Check"));
        check->setChecked(checked);
        add(check);
        auto* partial = new QCheckBox(QStringLiteral("Partial"));
        partial->setTristate(true);
        // This box is partial in all four columns, so the third check state is also drawn
        // disabled.
        partial->setCheckState(Qt::PartiallyChecked);
        add(partial);
        auto* radio = new QRadioButton(QStringLiteral("Radio"));
        // Radio buttons with the same parent exclude each other, so no more than one column may
        // check its button.
        radio->setChecked(checked);
        add(radio);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Combo"), QStringLiteral("Other")});
        add(combo);
        auto* spin = new QSpinBox;
        spin->setValue(42);
        add(spin);
        auto* edit = new QLineEdit(QStringLiteral("Line edit"));
        // The checked column also switches on optional looks: this property, the check box of the
        // group and the frame of the text edit.
        edit->setProperty("qlineEditModernStyle", checked);
        add(edit);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(40);
        add(slider);
        auto* bar = new QProgressBar;
        bar->setValue(60);
        add(bar);
        auto* scroll = new QScrollBar(Qt::Horizontal);
        scroll->setRange(0, 100);
        scroll->setValue(30);
        add(scroll);
        auto* group = new QGroupBox(QStringLiteral("Group"));
        group->setCheckable(checked);
        group->setMinimumHeight(30);
        add(group);
        auto* tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Tab"));
        tabs->addTab(new QWidget, QStringLiteral("Other"));
        tabs->setMinimumHeight(60);
        add(tabs);
        auto* tree = new QTreeWidget;
        tree->setHeaderLabel(QStringLiteral("Tree"));
        new QTreeWidgetItem(tree, {QStringLiteral("Item")});
        tree->setMinimumHeight(60);
        add(tree);
        auto* text = new QTextEdit(QStringLiteral("Text edit"));
        text->setProperty("FrameNEED", checked);
        text->setMinimumHeight(40);
        add(text);
    }
    return page;
}

// Samples every second pixel in both directions, a quarter of the image, which is enough to tell a
// drawn page from a blank one.
int distinctColours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

} // namespace

// Screenshots for review by eye (build tree, "gallery/"): every widget kind in
// its states, the classic and Modern styles, two scales. Checked only to be
// non-blank.
TEST(StyleGallery, ScreenshotsOfEveryWidgetKind)
{
    // The folder is relative to ORVIK_BIN_DIR, so that variable must be set when the test runs.
    const QString folder = QString(qEnvironmentVariable("ORVIK_BIN_DIR") + QStringLiteral("/../tests/gui/gallery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"OrvikStyle", "DarkStyle", "MidStyle", "OrvikOldStyle", "ModernDarkShadow",
                             "ModernLightShadow", "ModernMidShadow", "ModernGray", "ModernStyle"}) {
        for (const double factor : {1.0, 1.5}) {
            const InstalledStyle installed(name, factor);
            std::unique_ptr<QWidget> page(buildGallery());
            page->setPalette(QApplication::style()->standardPalette());
            page->show();
            // Takes the first marked widget that accepts focus. The label at the top of the column
            // does not, so the push button below it gets the focus.
            for (QWidget* w : page->findChildren<QWidget*>())
                if (w->property("galleryFocus").toBool() && w->focusPolicy() != Qt::NoFocus) {
                    w->setFocus();
                    break;
                }
            QApplication::processEvents();
            const QImage shot = page->grab().toImage();
            // A factor of 1.0 prints as 1, so the names look like ModernGray-1.png and
            // ModernGray-1.5.png.
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(name)).arg(factor);
            EXPECT_TRUE(shot.save(file)) << file.toStdString();
            // A blank page would have a single colour. The picture is saved before this check, so
            // a failing one can still be looked at.
            EXPECT_GT(distinctColours(shot), 8) << file.toStdString();
        }
    }
}

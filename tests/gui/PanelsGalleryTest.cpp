// Screenshots of a line dock of four widgets and of the roll-up bar's pop-up
// at scales 1 and 1.5, saved in the build tree (tests/gui/gallery/) for a look
// by eye; the checks only make sure something was drawn where it belongs.
#include "gui/StyleTestSupport.h"

#include "gui/LineDock.h"
#include "gui/LineDockLayout.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

void save(const QPixmap& picture, const QString& name)
{
    const QString folder = QString(qEnvironmentVariable("ORVIK_BIN_DIR") + QStringLiteral("/../tests/gui/gallery"));
    QDir().mkpath(folder);
    picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QWidget* captioned(const QString& text, int length)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    label->setMinimumHeight(30);
    label->resize(160, length);
    return label;
}

} // namespace

TEST(PanelsGallery, LineDockAndRollupPopupAtBothScales)
{
    for (double scale : {1.0, 1.5}) {
        InstalledStyle style("ModernDarkShadow", scale);
        const QString suffix = QStringLiteral("@%1").arg(scale);

        Orvik::GUI::LineDock dock(0x2);
        dock.addWidget(captioned(QStringLiteral("Hue"), 60));
        // A line item is as long as its widget is: size it before adding.
        auto* dial = new Orvik::GUI::OrvikAngle;
        dial->setValue(30);
        dial->resize(dial->sizeHint());
        dock.addWidget(dial);
        dock.addWidget(captioned(QStringLiteral("Curves"), 90));
        dock.addWidget(captioned(QStringLiteral("Levels"), 50));
        dock.resize(180, 320);
        dock.show();
        QCoreApplication::processEvents();
        const QPixmap line = dock.grab();
        save(line, QStringLiteral("line_dock") + suffix);
        EXPECT_FALSE(dock.lineLayout()->handles().empty());

        QWidget window;
        window.resize(420, 200);
        auto* box = new Orvik::GUI::RollupBox(&window);
        box->setText(QStringLiteral("Brush"));
        box->setGeometry(10, 60, 200, box->height());
        auto* content = new QLabel(QStringLiteral("Top bar content: tools and options"));
        content->setAutoFillBackground(true);
        auto* bar = new Orvik::GUI::RollupBar(&window, 4, content);
        bar->setGeometry(0, 0, 420, 30);
        window.show();
        QCoreApplication::processEvents();
        bar->setExpanded(false);
        bar->showPopup();
        QCoreApplication::processEvents();
        QPixmap scene = window.grab();
        {
            // The pop-up is a window of its own: paint it where it shows.
            QPainter painter(&scene);
            const QPoint at = window.mapFromGlobal(bar->popupWidget()->mapToGlobal(QPoint(0, 0)));
            painter.drawPixmap(at, bar->popupWidget()->grab());
        }
        save(scene, QStringLiteral("rollup_popup") + suffix);
        EXPECT_TRUE(bar->popupWidget()->isVisible());
        bar->hidePopup();
    }
}

// The edge-refinement panel at the window's start size: OK, Cancel and
// Reset All stay inside the window without scrolling and the window does
// not grow, in every style at scale 1 and 1.5; the parameters scroll instead.
#include "MainWindowFixture.h"

#include "gui/style/StyleServices.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"

#include <QDialogButtonBox>
#include <QPushButton>

using namespace Orvik;
using namespace MainWindowTest;

TEST(RefineLayout, ButtonsStayInsideTheWindowAtItsStartSize)
{
    for (const QString& name : Style::styleNames())
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(scale));
            ScopedStyle style(name, scale);
            FakeHost host;
            std::uint16_t code = 0;
            std::unique_ptr<PluginUI> window = host.openShown(&code);
            ASSERT_TRUE(window);
            window->resize(800, 689);
            QCoreApplication::processEvents();
            // The frameless styles scale the start size themselves.
            const QSize start = window->size();
            QTest::mouseClick(window->btnRefine, Qt::LeftButton);
            auto* panel = window->findChild<RefineEdgeUI*>();
            ASSERT_TRUE(panel);
            QCoreApplication::processEvents();
            EXPECT_EQ(window->size(), start) << "opening the panel grew the window";
            const QWidget* buttons[] = {panel->form().btnBox->button(QDialogButtonBox::Ok),
                                        panel->form().btnBox->button(QDialogButtonBox::Cancel),
                                        panel->form().btnDefault};
            for (const QWidget* b : buttons) {
                ASSERT_TRUE(b);
                EXPECT_TRUE(b->isVisibleTo(window.get())) << b->objectName().toStdString();
                const QRect r(b->mapTo(window.get(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(window->rect().contains(r))
                    << b->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                    << r.height() << " in " << window->width() << "x" << window->height();
            }
            panel->form().btnBox->button(QDialogButtonBox::Cancel)->click();
        }
}

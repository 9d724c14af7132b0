// The adjustment panels' titled group box: title by type id, the panel's
// own controls inside, a "Defaults" button only with a slot, and the outer
// margins by interface style.
#include "gui/BaseAutomationUI.h"
#include "gui/style/StyleServices.h"

#include "StyleTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// A small panel with one control in its own layout and a slot that counts its calls. The slot is
// connected by its name as text, which needs Q_OBJECT, and with the class in a .cpp the moc output
// is included at the end.
class Panel : public BaseAutomationUI {
    Q_OBJECT
public:
    Panel()
    {
        auto* l = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("control"));
        l->addWidget(label);
    }
    QLabel* label;
    int restored = 0;

public slots:
    void OnRestoreDefaults() { ++restored; }
};

// Searches the box at any depth and gives null when there is no button.
QPushButton* defaultsButton(QGroupBox* box)
{
    return box->findChild<QPushButton*>();
}

} // namespace

TEST(GradientGroup, TitlesAndButton)
{
    struct Row {
        int type;
        const char* title;
        bool slot;
    };
    // In a Qt title "&&" shows one ampersand; a single one would mark a shortcut letter.
    for (const Row& r : {Row{9, "Black && White", false}, Row{14, "3D LUT", false}, Row{2, "Brightness/Contrast", true}}) {
        Panel panel;
        QGroupBox* box = BaseAutomationUI::addGradientGroup(&panel, r.type, r.slot ? SLOT(OnRestoreDefaults()) : nullptr);
        EXPECT_EQ(box->title(), QString::fromUtf8(r.title));
        // The panel's control moved into the box; the panel holds only the box.
        EXPECT_EQ(panel.label->parentWidget(), box);
        ASSERT_EQ(panel.layout()->count(), 1);
        EXPECT_EQ(panel.layout()->itemAt(0)->widget(), box);
        QPushButton* button = defaultsButton(box);
        ASSERT_EQ(button != nullptr, r.slot) << r.type;
        if (button) {
            EXPECT_EQ(button->text(), QStringLiteral("Defaults"));
            // The button does not sit in the box directly but in a holder widget with its own
            // layout, whose margins are checked here.
            const QMargins m = button->parentWidget()->layout()->contentsMargins();
            EXPECT_EQ(m, QMargins(7, 6, 7, 0));
            button->click();
            EXPECT_EQ(panel.restored, 1);
        }
    }
}

TEST(GradientGroup, MarginsFollowTheStyle)
{
    for (bool modern : {true, false}) {
        InstalledStyle style(modern ? "ModernGray" : "OrvikStyle", 1.0);
        // Makes sure that the name picked the intended kind of style before margins are compared.
        ASSERT_EQ(Style::isModernStyle(), modern);
        Panel panel;
        BaseAutomationUI::addGradientGroup(&panel, 7, SLOT(OnRestoreDefaults()));
        EXPECT_EQ(panel.layout()->contentsMargins(), modern ? QMargins(0, 4, 1, 4) : QMargins(4, 4, 4, 4));
    }
}

#include "GradientGroupTest.moc"

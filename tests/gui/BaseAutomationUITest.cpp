// Command recording of property panels: nothing while not recording; the
// owner's parameters under the command's path while recording; the short
// form of the signal delivers no parameters.
#include "gui/BaseAutomationUI.h"

#include "app/SettingsGroup.h"
#include "document/Scriptable.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// A minimal owner with one known parameter that also counts how often it is saved. The counter is
// mutable because Save is const.
class Saved : public Scriptable {
public:
    Saved* Clone() const override { return new Saved(*this); }
    void Save(SettingsGroupRW& group) const override
    {
        ++saves;
        group.setValue(QStringLiteral("Opacity"), 0.5);
    }
    mutable int saves = 0;
};

struct Received {
    int count = 0;
    QString tag;
    bool hadParams = false;
    QString path;
    QVariant opacity;
};

// Connects to the signal with three arguments and copies everything the tests need while the slot
// runs, so nothing has to hold on to the params pointer afterwards. Both ui and r have to outlive
// the signals sent.
void listen(BaseAutomationUI& ui, Received& r)
{
    QObject::connect(&ui,
                     qOverload<const char*, WorkSpace*, SettingsGroupRO*>(&BaseAutomationUI::WriteCommand),
                     [&r](const char* tag, WorkSpace*, SettingsGroupRO* params) {
                         ++r.count;
                         r.tag = QString::fromUtf8(tag);
                         r.hadParams = params != nullptr;
                         if (params) {
                             r.path = params->path();
                             r.opacity = params->value(QStringLiteral("Opacity"));
                         }
                     });
}

} // namespace

TEST(BaseAutomationUI, NotRecordingDoesNothing)
{
    BaseAutomationUI ui;
    Received r;
    listen(ui, r);
    Saved owner;
    ui.SendCommand(&owner, "SetLayerEffectParams", nullptr);
    EXPECT_EQ(r.count, 0);
    // The owner must not even be asked to save, so a panel that is not recording does no needless
    // work.
    EXPECT_EQ(owner.saves, 0);
}

TEST(BaseAutomationUI, RecordingSendsTheParameters)
{
    BaseAutomationUI ui;
    ui.recording = true;
    Received r;
    listen(ui, r);
    Saved owner;
    ui.SendCommand(&owner, "SetAdjustLayerParams", nullptr);
    EXPECT_EQ(owner.saves, 1);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.tag, QStringLiteral("SetAdjustLayerParams"));
    EXPECT_TRUE(r.hadParams);
    EXPECT_EQ(r.path, QStringLiteral("SetAdjustLayerParams"));
    EXPECT_EQ(r.opacity.toDouble(), 0.5);
}

TEST(BaseAutomationUI, ShortFormDeliversNoParameters)
{
    BaseAutomationUI ui;
    Received r;
    listen(ui, r);
    // Emitted directly, without SendCommand, so the recording flag plays no part. The listener for
    // the long form still has to be reached, with null parameters.
    emit ui.WriteCommand("SetLayerBlendParams", nullptr);
    ASSERT_EQ(r.count, 1);
    EXPECT_FALSE(r.hadParams);
    // For a default argument moc registers the shorter signature right after the full one, hence
    // the difference of 1. If neither were found, both lookups would give -1 and the comparison
    // would fail.
    EXPECT_EQ(ui.metaObject()->indexOfSignal("WriteCommand(const char*,Orvik::Document::WorkSpace*)"),
              ui.metaObject()->indexOfSignal(
                  "WriteCommand(const char*,Orvik::Document::WorkSpace*,Orvik::SettingsGroupRO*)") + 1);
}

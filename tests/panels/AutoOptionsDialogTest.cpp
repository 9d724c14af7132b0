// The options dialog of the automatic levels and curves, and the options
// as the settings keep them.
#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "panels/adjustments/ACCOptionsDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

using Options = AutoColorCorrection::Options;

// A settings group of its own for each use.
struct AutoGroup {
    QString path = QStringLiteral("Filters/Parameters/OptionsDialogTest");
    // Initialised from path, so path must stay declared before it.
    SettingsGroupRW group = OrvikApplication::instance()->settingsGroup(path);
    // Clears the group when the scope ends, so values written by one use do not reach the next;
    // the rows of the last test share this same path.
    ~AutoGroup() { group.remove(QString()); }
};

} // namespace

TEST(AutoOptionsDialog, AnnouncesOnceOnShowAndOnceForEachRealChange)
{
    Options start;
    start.algorithm = 2;
    start.shadowsClip = 0.5f;
    ACCOptionsDlg dialog(start, nullptr);
    QSignalSpy changed(&dialog, &ACCOptionsDlg::parametersChanged);
    // Algorithm 2 corresponds to the per-channel button and 1 to the monochromatic one.
    EXPECT_TRUE(dialog.form().rbPerChannel->isChecked());
    EXPECT_FALSE(dialog.form().chbSaveAsDefaults->isChecked());
    dialog.show();
    EXPECT_EQ(changed.count(), 0); // queued after the show
    // The first announcement is posted rather than emitted inside show, so the event loop has to
    // run before it can be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    dialog.form().rbMonochromatic->setChecked(true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(dialog.options.algorithm, 1);

    dialog.form().chbSaveAsDefaults->setChecked(true);
    EXPECT_TRUE(dialog.saveAsDefaults());
    // The algorithm is already 1 and the save box is no parameter, so only the shadows clip is
    // left to announce. Ticking the box and having it cleared add nothing to the count.
    dialog.form().btnRestoreDefaults->click();
    EXPECT_EQ(dialog.options.algorithm, 1);
    EXPECT_FLOAT_EQ(dialog.options.shadowsClip, 0.1f);
    EXPECT_FLOAT_EQ(dialog.options.highlightsClip, 0.1f);
    EXPECT_FALSE(dialog.saveAsDefaults());
    EXPECT_DOUBLE_EQ(dialog.form().sbShadows->value(), 0.1);
    EXPECT_EQ(changed.count(), 3); // the shadows clip changed, nothing else
    EXPECT_DOUBLE_EQ(dialog.form().sbShadows->spinBox()->maximum(), 9.99);
    EXPECT_DOUBLE_EQ(dialog.form().sbShadows->spinBox()->singleStep(), 0.01);
    dialog.reject();
}

TEST(AutoOptionsDialog, RestoreDefaultsResetsClipsWhenTheAlgorithmChanges)
{
    Options start;
    start.algorithm = 2;
    start.shadowsClip = 0.5f;
    start.highlightsClip = 1.25f;
    ACCOptionsDlg dialog(start, nullptr);
    QSignalSpy changed(&dialog, &ACCOptionsDlg::parametersChanged);
    // Algorithm and both clips all differ from the defaults here, yet the click must announce
    // once, not once per control. The dialog is never shown, so no opening announcement is in the
    // count.
    dialog.form().btnRestoreDefaults->click();
    const Options defaults;
    EXPECT_EQ(dialog.options.algorithm, defaults.algorithm);
    EXPECT_TRUE(dialog.form().rbMonochromatic->isChecked());
    EXPECT_FLOAT_EQ(dialog.options.shadowsClip, defaults.shadowsClip);
    EXPECT_FLOAT_EQ(dialog.options.highlightsClip, defaults.highlightsClip);
    // A tolerance is needed because the default is a float: 0.1f widened to double is slightly
    // more than 0.1.
    EXPECT_NEAR(dialog.form().sbShadows->value(), double(defaults.shadowsClip), 1e-6);
    EXPECT_NEAR(dialog.form().sbHighlights->value(), double(defaults.highlightsClip), 1e-6);
    EXPECT_EQ(changed.count(), 1);
    dialog.form().btnRestoreDefaults->click();
    EXPECT_EQ(changed.count(), 1); // nothing left to change
}

TEST(AutoOptionsDialog, SettingsRoundTripAndHostileValues)
{
    {
        AutoGroup g;
        // Nothing is stored yet, so this shows the fallbacks for missing keys. Algorithm falls
        // back to 2, while a plain Options starts at 1.
        const Options empty = ACCOptionsDlg::loadOptions(g.group);
        EXPECT_EQ(empty.algorithm, 2); // the settings default, not the dialog's
        EXPECT_FLOAT_EQ(empty.shadowsClip, 0.1f);
        Options o;
        o.algorithm = 1;
        o.shadowsClip = 0.25f;
        o.highlightsClip = 1.5f;
        ACCOptionsDlg::saveOptions(g.group, o);
        // Reads the raw keys instead of going through loadOptions, which pins the stored names and
        // the Auto subgroup. A round trip alone would still pass if both sides were renamed
        // together.
        const SettingsGroupRO auto_(g.group, QStringLiteral("Auto"));
        EXPECT_EQ(auto_.value(QStringLiteral("Algorithm")).toInt(), 1);
        // 0.25 is exact in both float and double, so the value survives the widening and can be
        // compared as a double.
        EXPECT_DOUBLE_EQ(auto_.value(QStringLiteral("ShadowsClip")).toDouble(), 0.25);
        const Options back = ACCOptionsDlg::loadOptions(g.group);
        EXPECT_EQ(back.algorithm, 1);
        EXPECT_FLOAT_EQ(back.shadowsClip, 0.25f);
        EXPECT_FLOAT_EQ(back.highlightsClip, 1.5f);
    }
    // Each row gives the stored values and what loading must make of them. Unknown algorithms and
    // text become 2. Clips are limited to 0 to 9.99, so -3 gives 0 and 500 gives 9.99, but NaN and
    // text give the default 0.1. NaN needs its own handling because every ordered comparison with
    // it is false, so it would slip through a plain range check.
    struct Row {
        QVariant algorithm, clip;
        int wantAlgorithm;
        float wantClip;
    } rows[] = {
        {7, -3.0, 2, 0.f},
        {0, 500.0, 2, 9.99f},
        {1, std::numeric_limits<double>::quiet_NaN(), 1, 0.1f},
        {QStringLiteral("x"), QStringLiteral("y"), 2, 0.1f},
    };
    for (const Row& r : rows) {
        // A new group for each row, so that no value from the row before can stand in for one that
        // was rejected.
        AutoGroup g;
        SettingsGroupRW auto_(g.group, QStringLiteral("Auto"));
        auto_.setValue(QStringLiteral("Algorithm"), r.algorithm);
        auto_.setValue(QStringLiteral("ShadowsClip"), r.clip);
        // The same clip goes to both keys, so the two must follow the same limits and the same
        // fallback.
        auto_.setValue(QStringLiteral("HighlightsClip"), r.clip);
        const Options o = ACCOptionsDlg::loadOptions(g.group);
        EXPECT_EQ(o.algorithm, r.wantAlgorithm) << r.algorithm.toString().toStdString();
        EXPECT_FLOAT_EQ(o.shadowsClip, r.wantClip) << r.clip.toString().toStdString();
        EXPECT_FLOAT_EQ(o.highlightsClip, r.wantClip) << r.clip.toString().toStdString();
    }
}

// The panel's rows and the "RefineEdge" settings: Feather in tenths, the
// stored view mode, clamping by the rows, and the round trip.
#include "masking/refine/RefineEdgeUI.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/ParamDbl.h"
#include "masking/refine/RefineEdgeForm.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::ns_RefineEdge::calcParams;

// The tests push rows of numbers through the panel by two routes, the calcParams struct and a
// settings group, and compare what comes back. Values pass through the row widgets on the way, so
// a read returns what the rows could hold: an out-of-range value comes back clamped. Feather is
// the one row with two units, shown with one decimal and kept as a whole number of tenths. No
// document or window is connected, so nothing is calculated here.
TEST(RefineEdgeParams, FeatherIsKeptInTenths)
{
    // The shown value is multiplied by ten and rounded, not cut off: 0.05 gives 0.5 and becomes 1,
    // while 30.04 gives 300.4 and becomes 300.
    const struct {
        double shown;
        int tenths;
    } cases[] = {{2.5, 25}, {0.1, 1}, {0.05, 1}, {0.0, 0}, {100.0, 1000}, {30.04, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(RefineEdgeUI::featherTenths(c.shown), c.tenths) << c.shown;

    RefineEdgeUI panel;
    calcParams p;
    p.feather = 25;
    panel.setParams(p);
    EXPECT_DOUBLE_EQ(panel.form().vFeather->value(), 2.5);
    // One decimal is exactly the resolution of the stored tenths, so 25 shows as 2.5 and reads
    // back as 25 with nothing lost.
    EXPECT_EQ(panel.form().vFeather->spinBox()->decimals(), 1);
    EXPECT_EQ(panel.readParams().feather, 25);
}

TEST(RefineEdgeParams, SettingsRoundTripWithClampsAndViewMode)
{
    SettingsMap map;
    SettingsGroupRW group(&map, "RefineEdge");
    group.setValue("TransDrop", 70);
    group.setValue("ThresDrop", -5);
    group.setValue("EdgeRadius", 40);
    // Two values are out of range on purpose: 500 lies beyond the row's end of 100, and view mode
    // 7 below is not accepted, so the panel falls back to mode 0. The others fit and must come
    // through unchanged.
    group.setValue("Smooth", 500);
    group.setValue("Feather", 25);
    group.setValue("Shift", -60);
    group.setValue("Desaturate", 12);
    group.setValue("ViewMode", 7);

    RefineEdgeUI panel;
    // No stored key covers the choice of Mask, so it is made by hand; the maskMode of 1 expected
    // below rests on it.
    panel.form().btnUseMask->setChecked(true);
    panel.readSettings(&group);
    EXPECT_EQ(panel.currentViewMode(), 0);
    const calcParams p = panel.readParams();
    EXPECT_EQ(p.thresDrop, -5);
    EXPECT_EQ(p.transDrop, 70);
    EXPECT_EQ(p.edgeRadius, 40);
    EXPECT_EQ(p.smooth, 100);
    EXPECT_EQ(p.feather, 25);
    EXPECT_EQ(p.shift, -60);
    EXPECT_EQ(p.desaturate, 12);
    EXPECT_EQ(p.decontamination, 0);
    EXPECT_EQ(p.maskMode, 1);

    group.setValue("ViewMode", 3);
    // One tenth is the smallest feather that is not zero. It has to survive as 0.1 in the row and
    // return as 1, which a row of whole numbers could not manage.
    group.setValue("Feather", 1);
    panel.readSettings(&group);
    EXPECT_EQ(panel.currentViewMode(), 3);
    panel.writeSettings(&group);
    EXPECT_EQ(group.value("Feather").toInt(), 1);
    // Writing stores what the rows hold, so the clamped 100 replaces the 500 that was put in the
    // group.
    EXPECT_EQ(group.value("Smooth").toInt(), 100);
    EXPECT_EQ(group.value("ViewMode").toInt(), 3);
    EXPECT_EQ(group.value("TransDrop").toInt(), 70);

    // Nothing stored: the defaults, Transition 50.
    SettingsMap empty;
    SettingsGroupRW none(&empty, "RefineEdge");
    // The same panel is used again and still holds 70 and one tenth from above. Getting 50 and 0
    // shows that a missing key resets its row instead of leaving the old value.
    panel.readSettings(&none);
    EXPECT_EQ(panel.readParams().transDrop, 50);
    EXPECT_EQ(panel.readParams().feather, 0);
}

TEST(RefineEdgeParams, EveryRowReachesItsEndsAndIsStoredUnderItsOwnKey)
{
    // All eight arguments are plain ints, so their order matters. Feather is given in tenths: 1000
    // stands for 100.0 in the row.
    const auto record = [](int thres, int trans, int radius, int smooth, int feather, int contrast, int shift,
                           int desaturate) {
        calcParams p;
        p.thresDrop = thres;
        p.transDrop = trans;
        p.edgeRadius = radius;
        p.smooth = smooth;
        p.feather = feather;
        p.contrast = contrast;
        p.shift = shift;
        p.desaturate = desaturate;
        p.maskMode = 1;
        return p;
    };
    // Each key is paired with a pointer to its field, so one loop can check the panel, the stored
    // value and the reopened panel for every row.
    const struct {
        const char* key;
        int calcParams::*field;
    } keys[] = {{"ThresDrop", &calcParams::thresDrop}, {"TransDrop", &calcParams::transDrop},
                {"EdgeRadius", &calcParams::edgeRadius}, {"Smooth", &calcParams::smooth},
                {"Feather", &calcParams::feather},     {"Contrast", &calcParams::contrast},
                {"Shift", &calcParams::shift},         {"Desaturate", &calcParams::desaturate}};
    // The far ends of the rows, then values that differ from one another.
    for (const calcParams& want : {record(-10, 100, 250, 100, 1000, 100, -100, 100),
                                   record(0, 5, 0, 0, 0, 0, 100, 0), record(7, 33, 41, 12, 57, 23, -44, 66)}) {
        RefineEdgeUI panel;
        panel.form().btnUseMask->setChecked(true);
        panel.setParams(want);
        const calcParams got = panel.readParams();
        SettingsMap map;
        SettingsGroupRW group(&map, "RefineEdge");
        panel.writeSettings(&group);
        // A second panel starts from its own defaults, so what it reads back comes from the group
        // and not from rows left set by setParams.
        RefineEdgeUI reopened;
        reopened.form().btnUseMask->setChecked(true);
        reopened.readSettings(&group);
        const calcParams back = reopened.readParams();
        for (const auto& k : keys) {
            // The set with distinct values exposes swapped keys: Contrast stored under Shift would
            // give 23 where -44 is wanted. The first set could hide a swap, since several of its
            // rows are 100.
            EXPECT_EQ(got.*k.field, want.*k.field) << k.key;
            EXPECT_EQ(group.value(k.key).toInt(), want.*k.field) << k.key;
            EXPECT_EQ(back.*k.field, want.*k.field) << k.key;
        }
    }
    // Threshold and transition stay at least five apart.
    RefineEdgeUI panel;
    // These are only 2 apart. The check asks for the gap alone and leaves open which of the two
    // rows gives way.
    panel.setParams(record(10, 12, 0, 0, 0, 0, 0, 0));
    const calcParams close = panel.readParams();
    EXPECT_GE(close.transDrop - close.thresDrop, 5);
}

// The contour combo box of the layer-effect panels. Kept apart from the
// contour so headless code needs no widgets.

#include "document/effects/EffectsContour.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>

namespace Orvik::Document {

void EffectsContour::FillCombo(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItem(QIcon(), QCoreApplication::translate("EffectsContour", "Custom"), -1);
    combo->insertSeparator(1);
    for (int i = 0; i < kPresetCount; ++i)
        combo->addItem(QIcon(), QCoreApplication::translate("EffectsContour", PresetName(i).toLatin1().constData()),
                       i);
}

} // namespace Orvik::Document

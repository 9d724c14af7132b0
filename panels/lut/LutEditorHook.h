#pragma once
// How the 3D LUT panel reaches the LUT editor dialog, which registers itself
// here: a maker of the modal dialog that edits a LUT description over a
// sample image, publishing every edit into the description and announcing it
// with its DefferedUpdate() signal; exec() answers Accepted once the LUT is
// stored in the library. Without a maker the panel offers no editing.

#include "document/adjustments/Adjustment_LUT3D.h"

#include <functional>

class QDialog;

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::Document {

// isNew: a new LUT rather than the description's own.
using LutEditorMaker =
    std::function<QDialog*(bool isNew, Adjustment_LUT3D::sParams& record, const DataStorage::PixelPlane& sample)>;

// An empty maker takes the editor away again.
void setLutEditorMaker(LutEditorMaker maker);
const LutEditorMaker& lutEditorMaker();

} // namespace Orvik::Document

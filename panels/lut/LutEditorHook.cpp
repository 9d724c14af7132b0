/*
 * Holds the editor maker in a function-local static, so it exists before the first registration or
 * lookup.
 */
#include "panels/lut/LutEditorHook.h"

namespace Orvik::Document {

namespace {
LutEditorMaker& makerSlot()
{
    static LutEditorMaker maker;
    return maker;
}
} // namespace

void setLutEditorMaker(LutEditorMaker maker)
{
    makerSlot() = std::move(maker);
}

const LutEditorMaker& lutEditorMaker()
{
    return makerSlot();
}

} // namespace Orvik::Document

#pragma once
// The parameter block (tag 34) of an adjustment layer and the kind code
// before it. Each kind is one row of a table by native code with its block
// reader and writer.

#include "document/LayerBlending.h"

#include <cstdint>

namespace Orvik::Document::FileFormat {

class BaseReadWrite;

struct AdjustmentRecordKind {
    std::uint32_t code;
    int type;
    // Reads the block (a window: fields past it are "Read beyond of file!").
    void (*read)(BaseReadWrite& block, Adjustment& adjustment);
    // The block's bytes; 0 for a kind without parameters.
    int (*write)(BaseReadWrite& stream, const Adjustment& adjustment);
};

// The row of a native code or of a type id; null for kinds not stored.
const AdjustmentRecordKind* adjustmentKindByCode(std::uint32_t code);
const AdjustmentRecordKind* adjustmentKindByType(int type);

// The kind code: after code 15 a following 16 is consumed, anything else is
// left unread. Returns the code.
std::uint32_t readAdjustmentCode(BaseReadWrite& stream);
int writeAdjustmentCode(BaseReadWrite& stream, std::uint32_t code);

// The block of the adjustment's kind.
void readAdjustmentParams(BaseReadWrite& block, Adjustment& adjustment);
int writeAdjustmentParams(BaseReadWrite& stream, const Adjustment& adjustment);

} // namespace Orvik::Document::FileFormat

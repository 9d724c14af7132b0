#pragma once
// A document with its checkpoints, the form in which documents travel
// between the workspace and file loading and saving: (version, name) pairs
// in order, the current pair (-1 the last), and whether the document was
// opened as a smart object.

#include "document/UndoTreeDocument.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik::Document {

struct snapshots_t {
    using Pair = std::pair<UndoTreeDocument::ptr_t, QString>;

    std::vector<Pair> documents;
    std::int32_t current = -1;
    bool openedAsSmartObject = false;

    // The current pair's index: `current`, or the last pair when negative.
    int currentIndex() const { return current < 0 ? int(documents.size()) - 1 : current; }
};

// The name a saved automatic-save checkpoint carries in the list; loading
// turns it back into an automatic-save checkpoint.
inline const char* const kAutoSaveCheckpointName = "$AUTO_SAVE$";

} // namespace Orvik::Document

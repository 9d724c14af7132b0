#pragma once
// What a file format fills and the workspace opens: the documents with their
// checkpoints, plus metadata private to the program that wrote the file
// (the native format keeps it with the file).

#include "document/CheckpointList.h"
#include "document/MetaData.h"

namespace Orvik::Document {

class DocumentData;

struct DocumentList {
    snapshots_t snapshots;
    MetaData::ptr_t privateData;

    // The current document (the current index, else the last); null when empty.
    DocumentData* current() const;
    // Releases the documents and the private metadata; the index becomes -1.
    void clear();
};

} // namespace Orvik::Document

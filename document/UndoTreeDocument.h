#pragma once
// One document version as the undo history sees it.
//
// The history shares versions, compares them by identity and asks them
// only for the few things below; it never copies or edits a document's
// content. The document class implements this interface and forwards
// addRef and release to its own reference count, so a version held here and
// by the workspace is counted once.

#include "storage/RefCounted.h"

#include <any>

class QDateTime;

namespace Orvik::Document {

class UndoTreeDocument {
public:
    using ptr_t = SharedPtr<UndoTreeDocument>;

    virtual void addRef() const noexcept = 0;
    virtual void release() const noexcept = 0;

    // The one-byte mark of the document the history brush paints from.
    virtual bool IsHistoryBrushSource() const = 0;
    virtual void SetHistoryBrushSource(bool source) = 0;

    // The record of what the user has selected, saved when a transaction
    // opens and put back when it is cancelled; opaque to the history.
    virtual std::any ActiveLayersRecord() const = 0;
    virtual void SetActiveLayersRecord(const std::any& record) = 0;

    // A new version sharing everything but its metadata: a copy without the
    // transient part of "/TMP" whose "/STD" "CreationDate" is `created`.
    virtual ptr_t CheckpointCopy(const QDateTime& created) const = 0;

protected:
    // Destroyed through release only.
    virtual ~UndoTreeDocument() = default;
};

} // namespace Orvik::Document

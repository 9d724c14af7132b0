/*
 * Picks the current document out of a list of checkpoint histories, and empties that list.
 */
#include "fileformats/DocumentList.h"

#include "document/DocumentData.h"

namespace Orvik::Document {

DocumentData* DocumentList::current() const
{
    // An index outside the documents, such as -1, gives null.
    const int index = snapshots.currentIndex();
    if (index < 0 || index >= int(snapshots.documents.size()))
        return nullptr;
    return DocumentData::FromHistory(snapshots.documents[std::size_t(index)].first);
}

void DocumentList::clear()
{
    snapshots.documents.clear();
    snapshots.current = -1;
    snapshots.openedAsSmartObject = false;
    privateData.reset();
}

} // namespace Orvik::Document

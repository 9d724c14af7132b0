#include "tools/selection/SelectionResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initSelectionCursors()
{
    Q_INIT_RESOURCE(selection_cursors);
}

namespace Orvik {

void selectionResources()
{
    static const bool done = (initSelectionCursors(), true);
    (void)done;
}

} // namespace Orvik

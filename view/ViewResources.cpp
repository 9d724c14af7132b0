#include "view/ViewResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initViewCursors()
{
    Q_INIT_RESOURCE(view_cursors);
}

namespace Orvik::DataView {

void initViewResources()
{
    static const bool done = (initViewCursors(), true);
    (void)done;
}

} // namespace Orvik::DataView

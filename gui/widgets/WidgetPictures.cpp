#include "gui/widgets/WidgetPictures.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initWidgetPictures() { Q_INIT_RESOURCE(widget_pictures); }

namespace Orvik::GUI {

void ensureWidgetPictures()
{
    static std::once_flag once;
    std::call_once(once, initWidgetPictures);
}

} // namespace Orvik::GUI

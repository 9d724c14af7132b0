// The slots whose work belongs to panels and dialogs not yet in the window.
#include "mainwindow/PluginUI.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/SplitPanel.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/DataUtils.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/MoveTool.h"
#include "view/ZoomSteps.h"
#include "view/ZoomTool.h"

#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>

using namespace Orvik;

void PluginUI::my_btnOrvikLoad_clicked() {}
void PluginUI::my_btnOrvikSave_clicked() {}

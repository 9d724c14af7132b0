/*
 * Supplies the default behaviour of a workspace filter and keeps its assistant tied to one
 * workspace and one window. Names come from the Qt class information of the filter's actual class,
 * so a subclass gets them by declaring them. Binding enters through attachAssistant, which passes
 * the window on to installAssistant; that keeps the window's pointer to the filter and the
 * filter's pointer to the window in step.
 */
#include "document/WorkSpaceFilter.h"

#include "document/WorkSpace.h"

#include <QMetaClassInfo>

namespace Orvik::Document {

WorkSpaceFilter::~WorkSpaceFilter()
{
    // A window must not keep an assistant that is gone.
    if (assistantWindow_)
        assistantWindow_->SetInternalAssistant(nullptr);
}

QString WorkSpaceFilter::FilterType() const
{
    return QString::fromLatin1(metaObject()->className());
}

QString WorkSpaceFilter::Title() const
{
    const QString name = ClassInfo("FilterName");
    return name.isEmpty() ? FilterType() : name;
}

QString WorkSpaceFilter::Attach(WorkSpace* workspace)
{
    (void)workspace;
    return QString();
}

void WorkSpaceFilter::LoadParameters(const SettingsGroupRO& group, bool restoringFlag)
{
    (void)group;
    (void)restoringFlag;
}

void WorkSpaceFilter::SaveParameters(SettingsGroupRW& group) const
{
    (void)group;
}

QString WorkSpaceFilter::ClassInfo(const char* name) const
{
    const QMetaObject* mo = metaObject();
    const int i = mo->indexOfClassInfo(name);
    return i < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
}

bool WorkSpaceFilter::HasClassInfo(const char* name) const
{
    return metaObject()->indexOfClassInfo(name) >= 0;
}

void WorkSpaceFilter::installAssistant(WorkSpaceWindow* window)
{
    if (window == assistantWindow_)
        return;
    if (assistantWindow_)
        assistantWindow_->SetInternalAssistant(nullptr);
    assistantWindow_ = window;
    if (window)
        window->SetInternalAssistant(this);
}

// Null only unbinds. The old workspace is let go before the new one is taken, and controllerOn_
// changes before SwitchController so that an override already reads the new state.
void WorkSpaceFilter::attachAssistant(WorkSpace* workspace)
{
    if (workspace == assistantWs_)
        return;
    if (assistantWs_) {
        installAssistant(nullptr);
        controllerOn_ = false;
        SwitchController(false);
    }
    assistantWs_ = workspace;
    if (!workspace)
        return;
    controllerOn_ = true;
    SwitchController(true);
    if (WorkSpaceWindow* window = workspace->ImageWindow())
        installAssistant(window);
}

} // namespace Orvik::Document

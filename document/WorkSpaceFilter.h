#pragma once
// The base of filters a workspace binds (WorkSpace::SetFilter). The worker
// itself has no filter classes; they are made by registered class name
// (UserCommands::CreateFilter). A filter declares its behaviour through
// class information ("FilterName", "FilterDescription", "NoSmartFilter")
// and dynamic properties ("SO2RasterId", "SOF_EditId"), and reaches the
// image window through its assistant, which is bound to one workspace at a
// time. GUI thread only.

#include "document/WorkSpaceHooks.h"

#include <QObject>
#include <QString>

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::Document {

class WorkSpace;

class WorkSpaceFilter : public QObject, public WorkSpaceClient {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WorkSpaceFilter() override;

    // The type string stored with a smart filter; the class name unless a
    // filter says otherwise.
    virtual QString FilterType() const;
    // The title of its messages: "FilterName" when declared.
    virtual QString Title() const;
    // The subgroup its parameters live in.
    virtual QString SettingsGroupName() const { return FilterType(); }
    virtual bool WorksOnSmartObjects() const { return true; }
    // Readies the filter for the workspace; a non-empty text refuses.
    virtual QString Attach(WorkSpace* workspace);
    virtual void LoadParameters(const SettingsGroupRO& group, bool restoring);
    virtual void SaveParameters(SettingsGroupRW& group) const;

    // Class information by name; empty when the class declares none.
    QString ClassInfo(const char* name) const;
    bool HasClassInfo(const char* name) const;

    void setCreateArgument(int n) { createArgument_ = n; }
    int createArgument() const { return createArgument_; }
    bool restoring = false;

    // The assistant: bound to at most one workspace; installed in that
    // workspace's image window while there is one.
    void attachAssistant(WorkSpace* workspace);
    WorkSpace* assistantWorkSpace() const { return assistantWs_; }
    WorkSpaceWindow* assistantWindow() const { return assistantWindow_; }
    // The window the workspace is shown in changed (null: none).
    void installAssistant(WorkSpaceWindow* window);
    bool ControllerOn() const { return controllerOn_; }

    // WorkSpaceClient
    bool IsAttachedToWindow() const override { return assistantWindow_ != nullptr; }
    void WorkSpaceChanged(int bits) override { (void)bits; }
    QVariant Property(const char* name) const override { return property(name); }
    bool FollowsImageSize() const override { return true; }
    void AttachToWindow(WorkSpaceWindow* window) override { installAssistant(window); }
    void DetachFromWindow() override { installAssistant(nullptr); }

signals:
    void ChangedName();
    void MenuActionStateChanged(int state);
    void ChangedAddonsUI();

protected:
    // The assistant's controller goes on (bound to a workspace) or off.
    virtual void SwitchController(bool on) { (void)on; }

private:
    WorkSpace* assistantWs_ = nullptr;
    WorkSpaceWindow* assistantWindow_ = nullptr;
    bool controllerOn_ = false;
    int createArgument_ = 0;
};

} // namespace Orvik::Document

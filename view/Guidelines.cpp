#include "view/Guidelines.h"

#include "app/ProductInfo.h"
#include "view/GuideTool.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace Orvik::DataView {

namespace {

Guidelines::LockedNotice& lockedNotice()
{
    static Guidelines::LockedNotice notice;
    return notice;
}

} // namespace

Guidelines::Guidelines(QObject* parent) : QObject(parent) {}

Guidelines::~Guidelines() = default;

void Guidelines::SetGuides(const std::vector<GuidePosition>& guides)
{
    if (&guides != &guides_)
        guides_ = guides;
    RefreshGuides(true);
}

bool Guidelines::CheckEditable(QWidget* parent)
{
    if (!locked_)
        return true;
    if (!parent)
        parent = qobject_cast<QWidget*>(this->parent());
    if (lockedNotice())
        lockedNotice()(parent);
    else
        QMessageBox::critical(parent, ProductInfo::productName(), QCoreApplication::translate("Guidelines", "Guidelines is locked"),
                              QMessageBox::Ok);
    return false;
}

void Guidelines::SetLockedNotice(LockedNotice notice)
{
    lockedNotice() = std::move(notice);
}

void Guidelines::SetGuideTool(GuideTool* tool)
{
    guideTool_ = tool;
}

GuideTool* Guidelines::GetGuideTool() const
{
    return static_cast<GuideTool*>(guideTool_.data());
}

void Guidelines::SetSnapRects(const std::vector<DRect>& rects)
{
    if (&rects != &snapRects_)
        snapRects_ = rects;
}

} // namespace Orvik::DataView

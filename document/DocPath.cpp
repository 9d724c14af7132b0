#include "document/DocPath.h"

#include "document/DocumentData.h"

namespace Orvik::Document {

DocPath::DocPath()
{
    setObjectName(QStringLiteral("DocPath"));
}

DocPath::DocPath(const DocPath& o)
    : Scriptable(o), id(o.id), name(o.name), data(o.data), bounds(o.bounds), offset(o.offset),
      thumbnails(o.thumbnails)
{
}

DocPath* DocPath::Clone() const
{
    return new DocPath(*this);
}

bool DocPath::HasContent() const
{
    return data && data->paths && !data->paths->paths().empty();
}

void DocPath::UpdateData()
{
    bounds = HasContent() ? data->paths->boundingRect(true) : DRect();
}

void DocPath::Validate(const DocumentData& document, bool force) const
{
    thumbnails.renewKey(force, [&] { return makeThumbnailKey(document.tag(), tag(), id); });
}

} // namespace Orvik::Document

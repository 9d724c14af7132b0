#pragma once

#include <QList>
#include <QRect>
#include <QStyleOptionToolButton>

namespace Orvik::Style {

// A tool-button option that also carries rectangles of the button's own parts
// (the drop-down arrow is centred on their bounds). Told apart from the
// toolkit's option by its version.
class StyleOptionToolButtonRects : public QStyleOptionToolButton {
public:
    enum { Version = 1000 };
    StyleOptionToolButtonRects() { version = Version; }
    QList<QRect> rects;
};

inline const StyleOptionToolButtonRects* toolButtonRects(const QStyleOption* opt)
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
    return tool && tool->version == StyleOptionToolButtonRects::Version
               ? static_cast<const StyleOptionToolButtonRects*>(tool)
               : nullptr;
}

} // namespace Orvik::Style

#pragma once

#include <QCommonStyle>

namespace Orvik::Style {

// Root of every application style except the old proxy style. It only answers
// whether a style belongs to the flat Modern family; it has no meta-object of
// its own, so callers tell it apart by dynamic_cast (isModernStyle).
class BaseStyle : public QCommonStyle {
public:
    BaseStyle() = default;
    ~BaseStyle() override = default;

    virtual bool isModern() const = 0;
};

} // namespace Orvik::Style

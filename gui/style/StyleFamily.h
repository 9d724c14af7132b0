#pragma once

#include "gui/style/OrvikStyle.h"

#include <QProxyStyle>

// The named styles of the family. Each differs from its base by its object
// name and its resource folder ":/Styles/<name>/"; their own drawing comes
// later and until then they draw like OrvikStyle.
namespace Orvik::Style {

class DarkStyle : public OrvikStyle {
    Q_OBJECT
public:
    DarkStyle();
};

class MidStyle : public OrvikStyle {
    Q_OBJECT
public:
    MidStyle();
};

// The flat Modern family.
class ModernStyle : public OrvikStyle {
    Q_OBJECT
public:
    ModernStyle();
    bool isModern() const override { return true; }
};

class ModernGray : public ModernStyle {
    Q_OBJECT
public:
    ModernGray();
};

// The worker's default style; its light and middle-grey variants derive from it.
class ModernDarkShadow : public ModernStyle {
    Q_OBJECT
public:
    ModernDarkShadow();
};

class ModernLightShadow : public ModernDarkShadow {
    Q_OBJECT
public:
    ModernLightShadow();
};

class ModernMidShadow : public ModernDarkShadow {
    Q_OBJECT
public:
    ModernMidShadow();
};

// The old skin: a proxy over the platform's default style, not an OrvikStyle
// (scale 1, no extended colours). No meta-object of its own.
class OrvikOldStyle : public QProxyStyle {
public:
    OrvikOldStyle();
    virtual QString resourcePath() const;
};

} // namespace Orvik::Style

#include "gui/OrvikStyle.h"

#include "app/OrvikApplication.h"
#include "gui/StyleFactory.h"

#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

OrvikStyle::OrvikStyle(const QString& name) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_name(name)
{
    setObjectName(name);
}

OrvikStyle::~OrvikStyle() = default;

void OrvikStyle::setScale(double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = Orvik::Style::autoScale();
    m_scale = std::clamp(scale, 1.0, maxScale());

    if (QApplication::style() != this) {
        QApplication::setStyle(this); // takes ownership and re-polishes every widget
    } else {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            unpolish(w);
            polish(w);
            w->updateGeometry();
            w->update();
        }
    }
    if (OrvikApplication* app = OrvikApplication::instance()) {
        app->setStyleScale(m_scale);
        emit app->styleChanged();
    }
}

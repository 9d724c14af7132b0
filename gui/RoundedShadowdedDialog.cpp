#include "gui/RoundedShadowdedDialog.h"

#include <QVBoxLayout>

namespace Orvik::GUI {

RoundedShadowdedDialog::RoundedShadowdedDialog(QWidget* parent) : FileOptionsDialog(parent, DefaultOptions)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayoutMargins(m_layout, TitleBarSpace);
    m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(m_content);
    if (parent) {
        const QRect p = parent->frameGeometry();
        const QPoint centre((p.left() + p.right()) / 2, (p.top() + p.bottom()) / 2);
        const QRect own = frameGeometry();
        move(centre.x() - (own.width() - 1) / 2, centre.y() - (own.height() - 1) / 2);
    }
}

RoundedShadowdedDialog::~RoundedShadowdedDialog() = default;

void RoundedShadowdedDialog::setContentLayout(QLayout* layout)
{
    m_content->setLayout(layout);
}

} // namespace Orvik::GUI

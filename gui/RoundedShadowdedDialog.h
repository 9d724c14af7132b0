#pragma once

#include "gui/FileOptionsDialog.h"

class QLayout;
class QVBoxLayout;

namespace Orvik::GUI {

// A ready-made frameless dialog (rounded, shadowed, icon, title, close
// button) whose content area, below the title bar, the caller fills.
class RoundedShadowdedDialog : public FileOptionsDialog {
    Q_OBJECT

public:
    explicit RoundedShadowdedDialog(QWidget* parent = nullptr);
    ~RoundedShadowdedDialog() override;

    // The content widget takes the layout (and its ownership).
    void setContentLayout(QLayout* layout);
    QWidget* contentWidget() const { return m_content; }

private:
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace Orvik::GUI

#pragma once
// What a smart object is linked to or embeds, a warning when its linked
// file is gone, and the smart-object commands as buttons. A button only
// emits PlaySimpleCommand with the command's name; the host runs it. The
// commands that open the panel's host elsewhere hide it first.

#include "gui/BaseAutomationUI.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QToolButton;

namespace Orvik::Document {

class SmartObjectLayer;
struct ActiveLayers;
class WorkSpace;

class SmartObjectLayerUI : public BaseAutomationUI {
    Q_OBJECT
public:
    struct Form {
        QGroupBox* gbLinked = nullptr;
        QLabel* sLinkedRef = nullptr;
        QLabel* sWarning = nullptr;
        QToolButton* bnRelink = nullptr;
        QToolButton* bnRefresh = nullptr;
        QToolButton* bnEditContents1 = nullptr;
        QToolButton* bnLinkedToEmbed = nullptr;
        QToolButton* bnConvertToLayers1 = nullptr;
        QGroupBox* gbEmbed = nullptr;
        QToolButton* bnRefresh2 = nullptr;
        QToolButton* bnEditContents2 = nullptr;
        QToolButton* bnEmbedToLinked = nullptr;
        QToolButton* bnConvertToLayers2 = nullptr;
    };
    // Which smart-object commands apply to the workspace's active layers
    // (bits 0x8 edit, 0x10 relink, 0x40 embed, 0x80 to linked, 0x200 to layers).
    using FlagsQuery = std::uint32_t (*)(const WorkSpace* workspace, const ActiveLayers& layers);
    // Installed at start-up with the panel table; without one every command is off.
    static void setFlagsQuery(FlagsQuery query);

    explicit SmartObjectLayerUI(SmartObjectLayer* layer);
    ~SmartObjectLayerUI() override;
    const Form& form() const { return form_; }

signals:
    void PlaySimpleCommand(const char* command);

public slots:
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);

private:
    void buildForm();
    void connectCommand(QToolButton* button, const char* command, bool hideHostFirst);

    Form form_;
    SmartObjectLayer* layer_ = nullptr;
    WorkSpace* workspace_ = nullptr;
};

} // namespace Orvik::Document

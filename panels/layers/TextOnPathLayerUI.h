#pragma once
// The fill and stroke of a text-on-path layer: the shapes layer panel's
// form and pages over the layer's text holder. Every change lays the text
// out again through its own detach of the layer and its holder (the layer
// is never moved) and repaints the old
// bounds and the new text area; OK commits one "Shapes Layer Property"
// state only when fill or stroke changed.

#include "document/layers/TextOnPathLayer.h"
#include "gui/BaseAutomationUI.h"
#include "panels/effects/ShapesPanels.h"
#include "storage/Region.h"

class QTabWidget;

namespace Orvik::Document {

class WorkSpace;

class TextOnPathLayerUI : public BaseAutomationUI {
    Q_OBJECT
public:
    explicit TextOnPathLayerUI(TextOnPathLayer* layer);
    ~TextOnPathLayerUI() override;

    ShapesFillUI* fillPage() const { return pages_.fillPage(); }
    ShapesStrokeUI* strokePage() const { return pages_.strokePage(); }
    QTabWidget* tabs() const { return tabs_; }
    TextOnPathLayer* editedLayer() const { return edited_; }
    // The area the last change repainted (document coordinates).
    const DataStorage::Region& lastDirty() const { return lastDirty_; }

public slots:
    void start(Orvik::Document::WorkSpace* ws);
    void accept(bool ok);
    void OnLayerInvalidateFS();
    void Retranslate();

private:
    ShapesPages pages_;
    TextOnPathLayer::BufferMgr cache_;
    WorkSpace* workspace_ = nullptr;
    TextOnPathLayer* layer_ = nullptr;
    TextOnPathLayer* edited_ = nullptr;
    TextOnPathLayer::sDataHolder* holder_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DataStorage::Region lastDirty_;
    bool accepted_ = false;
};

} // namespace Orvik::Document

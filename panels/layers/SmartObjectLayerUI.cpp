/*
 * Builds the property panel of a smart object layer and turns its buttons into named commands.
 * Once given a workspace, the panel creates the controls for both the linked and the embedded
 * case, then hides the group that does not fit the layer. A flags callback shared by all panels
 * decides which commands are enabled, while the state of the linked file decides whether the
 * warning and the update button show. The panel changes no layer data itself: a click only emits
 * PlaySimpleCommand with the command's name.
 */
#include "panels/layers/SmartObjectLayerUI.h"

#include "document/LayerKinds.h"
#include "document/WorkSpace.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

// Null until setFlagsQuery is called; start() then takes the flags as 0, which disables every
// button that depends on a flag.
SmartObjectLayerUI::FlagsQuery g_flagsQuery = nullptr;

// Masks for the value the flags query returns. For example, 0x218 is 0x200 + 0x10 + 0x8, so a
// linked object can be converted to layers, relinked and edited, but not embedded.
enum CommandBit : std::uint32_t {
    EditContents = 0x8,
    Relink = 0x10,
    // Set with a selected linked object: it can be embedded.
    Embed = 0x40,
    // Set with a selected embedded object: it can become linked.
    ToLinked = 0x80,
    ToLayers = 0x200,
};

// Falls back to the source text when no translation is found for this context.
QString tr(const char* text)
{
    return QCoreApplication::translate("SmartObjectLayerUIClass", text);
}

// The parent is passed explicitly because the layout may not be attached to a widget yet, as with
// the linked group's button column.
QToolButton* commandButton(QWidget* parent, QVBoxLayout* layout, const char* name, const char* text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(tr(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button);
    return button;
}

// The layout is created without a parent, so the caller must attach it with setLayout or
// addLayout, which also hands over ownership.
QVBoxLayout* column(const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new QVBoxLayout;
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

} // namespace

// A new query reaches only panels started afterwards, since start() reads the flags once.
void SmartObjectLayerUI::setFlagsQuery(FlagsQuery query)
{
    g_flagsQuery = query;
}

SmartObjectLayerUI::SmartObjectLayerUI(SmartObjectLayer* layer) : BaseAutomationUI(nullptr), layer_(layer)
{
    setObjectName(QStringLiteral("SmartObjectLayerUIClass"));
}

SmartObjectLayerUI::~SmartObjectLayerUI() = default;

void SmartObjectLayerUI::buildForm()
{
    resize(232, 294);
    setMinimumWidth(232);
    setWindowTitle(tr("Smart Object Properties"));
    Form& f = form_;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(4, 4, 4, 0);

    f.gbLinked = new QGroupBox(tr("Linked Smart Object"), this);
    f.gbLinked->setObjectName(QStringLiteral("gbLinked"));
    auto* linked = column("verticalLayout", 4, 0, 0, 0, 0);
    f.gbLinked->setLayout(linked);
    f.sLinkedRef = new QLabel(QStringLiteral("..."), f.gbLinked);
    f.sLinkedRef->setObjectName(QStringLiteral("sLinkedRef"));
    f.sLinkedRef->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    linked->addWidget(f.sLinkedRef);
    f.sWarning = new QLabel(tr("\u26A0 File Not Exist"), f.gbLinked);
    f.sWarning->setObjectName(QStringLiteral("sWarning"));
    linked->addWidget(f.sWarning);
    auto* linkedButtons = column("verticalLayout_3", 6, 10, 0, 10, 0);
    f.bnRelink = commandButton(f.gbLinked, linkedButtons, "bnRelink", "Relink...");
    f.bnRefresh = commandButton(f.gbLinked, linkedButtons, "bnRefresh", "Update Modified Content");
    f.bnEditContents1 = commandButton(f.gbLinked, linkedButtons, "bnEditContents1", "Edit Contents");
    f.bnLinkedToEmbed = commandButton(f.gbLinked, linkedButtons, "bnLinkedToEmbed", "Embed");
    f.bnConvertToLayers1 = commandButton(f.gbLinked, linkedButtons, "bnConvertToLayers1", "Convert to Layers");
    linked->addLayout(linkedButtons);
    auto* line = new QFrame(f.gbLinked);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    linked->addWidget(line);
    outer->addWidget(f.gbLinked);

    f.gbEmbed = new QGroupBox(tr("Embeded Smart Object"), this);
    f.gbEmbed->setObjectName(QStringLiteral("gbEmbed"));
    auto* embedded = column("verticalLayout_8", 4, 10, 4, 10, 0);
    f.gbEmbed->setLayout(embedded);
    f.bnRefresh2 = commandButton(f.gbEmbed, embedded, "bnRefresh2", "Update Modified Content");
    f.bnEditContents2 = commandButton(f.gbEmbed, embedded, "bnEditContents2", "Edit Contents");
    f.bnEmbedToLinked = commandButton(f.gbEmbed, embedded, "bnEmbedToLinked", "Convert to Linked...");
    f.bnConvertToLayers2 = commandButton(f.gbEmbed, embedded, "bnConvertToLayers2", "Convert to Layers");
    outer->addWidget(f.gbEmbed);
    // The stretching spacer takes the spare height and keeps the visible group at the top.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The lambda keeps the bare command pointer, so the string must outlive the button; string
// literals do. The hide is queued before the emit, and nothing touches the panel after it. With
// the host as context, the timer call is dropped if the host is destroyed first.
void SmartObjectLayerUI::connectCommand(QToolButton* button, const char* command, bool hideHostFirst)
{
    connect(button, &QToolButton::clicked, this, [this, command, hideHostFirst] {
        // The host goes when control is back in the event loop; the command runs now.
        if (hideHostFirst)
            if (QWidget* host = parentWidget())
                QTimer::singleShot(0, host, &QWidget::hide);
        emit PlaySimpleCommand(command);
    });
}

void SmartObjectLayerUI::start(WorkSpace* ws)
{
    // A second start is ignored, otherwise the form would be built twice and each click connected
    // again. A null workspace leaves the panel unstarted, so a later call can still succeed.
    if (workspace_ || !ws || !layer_)
        return;
    workspace_ = ws;
    buildForm();
    const std::uint32_t flags = g_flagsQuery ? g_flagsQuery(ws, ws->GetActiveLayers()) : 0;
    const int linkState = layer_->linkedFile.Check();
    Form& f = form_;
    // Embedded data decides the case: a layer that has it counts as embedded even if it also keeps
    // a linked path.
    if (layer_->embeddedData.isEmpty()) {
        f.gbEmbed->hide();
        f.sLinkedRef->setText(layer_->linkedFile.path);
        // State 1 shows the warning and state 2 the update button; any other state shows neither.
        f.sWarning->setVisible(linkState == 1);
        f.bnRefresh->setVisible(linkState == 2);
        f.bnRelink->setEnabled(flags & Relink);
        f.bnEditContents1->setEnabled(flags & EditContents);
        f.bnLinkedToEmbed->setEnabled(flags & Embed);
        f.bnConvertToLayers1->setEnabled(flags & ToLayers);
        // Relinking leaves the host open, unlike the other commands of this group.
        connectCommand(f.bnRelink, "SO_RelinkToFile", false);
        connectCommand(f.bnRefresh, "SO_UpdateModifiedContent", true);
        connectCommand(f.bnEditContents1, "SO_EditContents", true);
        connectCommand(f.bnLinkedToEmbed, "SO_LinkedToEmbed", true);
        connectCommand(f.bnConvertToLayers1, "SO_ConvertToLayers", true);
    } else {
        f.gbLinked->hide();
        // An embedded object offers the update only if it still has a path and that file's state
        // is 2.
        f.bnRefresh2->setVisible(!layer_->linkedFile.path.isEmpty() && linkState == 2);
        f.bnEditContents2->setEnabled(flags & EditContents);
        f.bnEmbedToLinked->setEnabled(flags & ToLinked);
        f.bnConvertToLayers2->setEnabled(flags & ToLayers);
        connectCommand(f.bnRefresh2, "SO_UpdateModifiedContent", true);
        connectCommand(f.bnEditContents2, "SO_EditContents", true);
        connectCommand(f.bnEmbedToLinked, "SO_EmbedToLinked", false);
        connectCommand(f.bnConvertToLayers2, "SO_ConvertToLayers", true);
    }
}

// Nothing is pending here to commit or roll back, because commands are emitted at the click, so
// the result is ignored.
void SmartObjectLayerUI::accept(bool)
{
}

} // namespace Orvik::Document

/*
 * Runs a property panel inside a pop-up from first show to close. An event filter on the pop-up
 * notices the first show and calls startPanel; the pop-up's finished signal leads to onFinished,
 * which tells the panel the outcome, emits closed and schedules the deletion. The flags started_
 * and finished_ keep these steps from running twice. The panel's slots are called by name through
 * invokeMethod, so a renamed slot shows up only at run time.
 */
#include "panels/PanelHost.h"

#include "app/LogCategories.h"
#include "app/OrvikApplication.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/BaseAutomationUI.h"
#include "gui/PopupDialog.h"
#include "panels/layers/SmartObjectLayerUI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvik::Document {

PanelHost::PanelHost(BaseAutomationUI* panel, WorkSpace* ws, QWidget* parent)
    : QObject(nullptr), popup_(new GUI::PopupDialog(parent)), panel_(panel), ws_(ws)
{
    // The base class is built before popup_ exists, so the parent can only be set here. Callers
    // must not delete the host themselves.
    setParent(popup_); // goes with the pop-up
    // The pop-up paints no background of its own: the panel and the button
    // row fill theirs with the window colour.
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No receiver runs the smart-object commands yet: they are logged.
    if (auto* object = qobject_cast<SmartObjectLayerUI*>(panel))
        connect(object, &SmartObjectLayerUI::PlaySimpleCommand, this, [](const char* command) {
            qCInfo(lcKernel).noquote() << QStringLiteral("PanelHost: command %1").arg(QLatin1String(command));
        });
    // Without a panel the pop-up still works and shows just the two buttons.
    if (panel) {
        panel->setAutoFillBackground(true);
        layout->addWidget(panel); // the pop-up becomes the panel's parent
    }
    auto* row = new QWidget(popup_);
    row->setAutoFillBackground(true);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(7, 4, 7, 6);
    buttons->addStretch();
    ok_ = new QPushButton(row);
    ok_->setObjectName(QStringLiteral("btnOk"));
    cancel_ = new QPushButton(row);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addWidget(row);
    // Needs both buttons; the panel is left out, as started_ is still false.
    retranslate();
    // The buttons only end the pop-up. The closing work sits in onFinished, so other ways of
    // closing that emit finished share it.
    connect(ok_, &QPushButton::clicked, popup_, [this] { popup_->accept(); });
    connect(cancel_, &QPushButton::clicked, popup_, [this] { popup_->reject(); });
    connect(popup_, &GUI::PopupDialog::finished, this, &PanelHost::onFinished);
    if (OrvikApplication* app = OrvikApplication::instance())
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(retranslate()));
    popup_->installEventFilter(this);
}

PanelHost::~PanelHost()
{
    // Destroyed with its pop-up before it finished: the panel still gets
    // its one accept, so its transaction never stays open.
    if (!finished_ && started_ && panel_) {
        finished_ = true;
        QMetaObject::invokeMethod(panel_, "accept", Qt::DirectConnection, Q_ARG(bool, false));
    }
}

PanelHost* PanelHost::forLayer(Layer* layer, WorkSpace* ws, QWidget* parent)
{
    BaseAutomationUI* panel = layer ? layer->CreateUI() : nullptr;
    return panel ? new PanelHost(panel, ws, parent) : nullptr;
}

void PanelHost::show(const QPoint& pos)
{
    popup_->popup(pos);
}

bool PanelHost::eventFilter(QObject* watched, QEvent* event)
{
    // The test of started_ keeps a later show from starting the panel again. The event is not
    // consumed, so the pop-up still handles it.
    if (watched == popup_ && event->type() == QEvent::Show && !started_)
        startPanel();
    return QObject::eventFilter(watched, event);
}

void PanelHost::startPanel()
{
    // Set before the call, so a Show event raised while the panel starts cannot start it twice.
    started_ = true;
    if (!panel_ || !ws_)
        return;
    QMetaObject::invokeMethod(panel_, "start", Qt::DirectConnection, Q_ARG(Orvik::Document::WorkSpace*, ws_));
    // The panel's start may change its contents, so the size is fitted afterwards.
    popup_->adjustSize();
}

void PanelHost::retranslate()
{
    ok_->setText(QCoreApplication::translate("PanelHost", "OK"));
    cancel_->setText(QCoreApplication::translate("PanelHost", "Cancel"));
    if (panel_ && started_)
        QMetaObject::invokeMethod(panel_, "retranslate", Qt::DirectConnection);
}

void PanelHost::onFinished(int result)
{
    if (finished_)
        return;
    // Set before accept is called, so a second finished signal arriving meanwhile returns above.
    finished_ = true;
    const bool ok = result != 0;
    if (panel_ && started_)
        QMetaObject::invokeMethod(panel_, "accept", Qt::DirectConnection, Q_ARG(bool, ok));
    emit closed(ok);
    popup_->hide();
    // This runs inside a signal of the pop-up, which also owns the host, so deletion waits for the
    // event loop.
    popup_->deleteLater();
}

} // namespace Orvik::Document

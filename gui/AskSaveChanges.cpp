/*
 * Builds a modal question with three buttons, waits for the answer and returns it as a message box
 * code. The style decides between a rounded dialog and a plain one; the content and the button
 * handlers are the same for both. Each button closes the dialog with its own code through done(),
 * which exec() then returns.
 */
#include "gui/AskSaveChanges.h"

#include "gui/RoundedShadowdedDialog.h"
#include "gui/style/StyleServices.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace Orvik::GUI {

namespace {
QString trQuit(const char* text)
{
    return QCoreApplication::translate("QuitDialog", text);
}
} // namespace

int askSaveChanges(QWidget* parent, const QString& documentName)
{
    // Owns either kind of dialog and deletes it on return; rounded is a second pointer to it,
    // needed for setContentLayout().
    std::unique_ptr<QDialog> dialog;
    RoundedShadowdedDialog* rounded = nullptr;
    if (Style::isModernStyle()) {
        rounded = new RoundedShadowdedDialog(parent);
        dialog.reset(rounded);
    } else {
        dialog = std::make_unique<QDialog>(parent, Style::dialogWindowFlags());
    }
    dialog->setWindowTitle(trQuit("Attention"));

    auto* dontApply = new QPushButton(trQuit("&Don't apply"));
    auto* apply = new QPushButton(trQuit("&Apply"));
    auto* cancel = new QPushButton(trQuit("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dontApply);
    buttons->addSpacing(20);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(apply);

    const QString question = documentName.isEmpty()
                                 ? trQuit("Do you want to apply the changes?")
                                 : trQuit("Do you want to apply the changes to %1?").arg(documentName);
    auto* label = new QLabel(question);
    label->setObjectName(QStringLiteral("question"));
    label->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout;
    layout->addWidget(label);
    layout->addSpacing(9);
    layout->addLayout(buttons);
    if (rounded)
        rounded->setContentLayout(layout);
    else
        dialog->setLayout(layout);

    // Enter applies the changes, since Apply has both the focus and the default role.
    apply->setFocus(Qt::OtherFocusReason);
    apply->setDefault(true);

    QDialog* d = dialog.get();
    QObject::connect(dontApply, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Discard); });
    QObject::connect(apply, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Save); });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Cancel); });

    const int result = dialog->exec();
    // Escape or closing the window makes exec() return 0, which becomes Cancel so that no answer
    // means stay.
    return result == 0 ? int(QMessageBox::Cancel) : result;
}

} // namespace Orvik::GUI

/*
 * Gives a button its wording from a table of source texts indexed by kind. The table holds
 * untranslated literals marked for translation, and setupCommonButton translates them at each
 * call, so the result follows the language in force at that moment. Entries must stay in the order
 * of CommonButtonKind, and a new kind needs its entry at the matching index.
 */
#include "gui/widgets/CommonButtons.h"

#include "app/ProductInfo.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <iterator>

namespace Orvik::GUI {

namespace {

struct CommonText {
    const char* tip;
    const char* hint;
};

// Indexed by kind; 0 and 12 are handled apart.
constexpr CommonText commonTexts[] = {
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Load image from file"), QT_TRANSLATE_NOOP("CommonText", "LoadImage_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Save result image into file"), QT_TRANSLATE_NOOP("CommonText", "SaveImage_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Print result image on printer"), QT_TRANSLATE_NOOP("CommonText", "Print_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Help"), QT_TRANSLATE_NOOP("CommonText", "Help_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "About the program"), QT_TRANSLATE_NOOP("CommonText", "Info_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Apply the result to the image"), QT_TRANSLATE_NOOP("CommonText", "Apply_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Preferences"), QT_TRANSLATE_NOOP("CommonText", "BTN_OPTION_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Run"), QT_TRANSLATE_NOOP("CommonText", "Run_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Cancel the result"), QT_TRANSLATE_NOOP("CommonText", "Cancel_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Undo"), QT_TRANSLATE_NOOP("CommonText", "BTN_UNDO_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Redo"), QT_TRANSLATE_NOOP("CommonText", "BTN_REDO_HINT")},
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Batch processing"), QT_TRANSLATE_NOOP("CommonText", "BTN_BATCH_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Share"), QT_TRANSLATE_NOOP("CommonText", "BTN_SHARE_HINT")},
};

// The context must be the one used in the table's QT_TRANSLATE_NOOP marks, or no translation is
// found. A null text gives an empty string.
QString translated(const char* text)
{
    return text ? QCoreApplication::translate("CommonText", text) : QString();
}

} // namespace

void setupCommonButton(QAbstractButton* button, int kind)
{
    // Both stay empty for a kind outside the table, such as -1 or 15, which clears the old tips
    // below.
    QString tip;
    QString hint;
    // The home page text carries the product name, so it is built here; its status tip stays
    // empty.
    if (kind == CommonButtonHomePage) {
        tip = QCoreApplication::translate("MacMenu", "%1 home page...").arg(Orvik::ProductInfo::productName());
    } else if (kind >= 0 && kind < int(std::size(commonTexts))) {
        tip = translated(commonTexts[kind].tip);
        hint = translated(commonTexts[kind].hint);
    }
    if (!button)
        return;
    button->setText(QString());
    button->setToolTip(tip);
    button->setStatusTip(hint);
}

} // namespace Orvik::GUI

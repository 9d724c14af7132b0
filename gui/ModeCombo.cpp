// The blend-mode combo boxes of the blending-options and layer-effect
// panels. Kept apart from the combiner so headless code needs no widgets.

#include "document/blending/LayerCombiner.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

namespace Orvik::Document {

namespace {

// Stands beside Qt::UserRole, which holds the mode's code and is what lookups go by.
constexpr int kHintRole = Qt::UserRole + 1;
constexpr char kTypeTag[] = "typeTag";
constexpr int kSeparator = 0;

void insertMode(QComboBox* combo, int index, int code)
{
    if (code == kSeparator) {
        combo->insertSeparator(index);
        return;
    }
    combo->insertItem(index, LayerCombiner::ModeName(code), code);
    combo->setItemData(index, LayerCombiner::ModeHint(code), kHintRole);
}

// A code that the list does not hold selects the first entry.
void selectCode(QComboBox* combo, int code)
{
    const int i = combo->findData(code, Qt::UserRole, Qt::MatchExactly);
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

void LayerCombiner::FillModeCombo(QComboBox* combo, bool withPassThrough, int code)
{
    FillModeCombo(combo, withPassThrough, false, code);
}

void LayerCombiner::FillModeCombo(QComboBox* combo, bool withPassThrough, bool withoutDissolve, int code)
{
    // The tag records which list the box holds. Its lowest bit is always set, so a filled box
    // differs from one without the property, which reads 0: the plain list is 1, pass-through
    // without dissolve is 7.
    const int tag = 1 | (withPassThrough ? 2 : 0) | (withoutDissolve ? 4 : 0);
    const int old = combo->property(kTypeTag).toInt();
    if (old == tag && combo->count() > 0) {
        // The right list is already there, so at most the selection changes, and a box already
        // showing the code is left untouched.
        const int current = combo->currentIndex();
        if (current >= 0 && combo->itemData(current, Qt::UserRole).toInt() == code)
            return;
        selectCode(combo, code);
        return;
    }
    {
        // Inserting and removing items can move the current index. The blocker ends before
        // selectCode(), so listeners hear only of the final choice, if it differs from the index
        // left by the edits.
        const QSignalBlocker blocker(combo);
        // A box filled before is edited where the two tags differ instead of being built again.
        if (old != 0 && combo->count() > 0) {
            if (withPassThrough && !(old & 2)) {
                insertMode(combo, 0, kPassThrough);
                insertMode(combo, 1, kSeparator);
            } else if (!withPassThrough && (old & 2)) {
                // Twice index 0: once pass-through is gone, its separator has moved up.
                combo->removeItem(0);
                combo->removeItem(0);
            }
            if (withoutDissolve && !(old & 4)) {
                const int i = combo->findData(kDissolve, Qt::UserRole, Qt::MatchExactly);
                if (i >= 0)
                    combo->removeItem(i);
            } else if (!withoutDissolve && (old & 4)) {
                // Puts dissolve back directly after normal, where a fresh list has it.
                const int i = combo->findData(kNormal, Qt::UserRole, Qt::MatchExactly);
                insertMode(combo, i + 1, kDissolve);
            }
        } else {
            combo->clear();
            if (withPassThrough) {
                insertMode(combo, combo->count(), kPassThrough);
                insertMode(combo, combo->count(), kSeparator);
            }
            insertMode(combo, combo->count(), kNormal);
            if (!withoutDissolve)
                insertMode(combo, combo->count(), kDissolve);
            static constexpr int kRest[] = {kSeparator, 10, 11, 12, 13, 14, kSeparator, 20, 21, 22, 23, 24,
                                            kSeparator, 30, 31, 32, 34, 33, 35, 36, kSeparator, 40, 41, 42, 43,
                                            kSeparator, 51, 52, 53, 54};
            for (int c : kRest)
                insertMode(combo, combo->count(), c);
        }
        combo->setProperty(kTypeTag, tag);
        combo->setMaxVisibleItems(combo->count());
    }
    selectCode(combo, code);
}

// Reads each entry's code back to renew its text and hint, so order and selection stay as they
// are.
void LayerCombiner::RetranslateModeCombo(QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        const int code = combo->itemData(i, Qt::UserRole).toInt();
        combo->setItemText(i, ModeName(code));
        combo->setItemData(i, ModeHint(code), kHintRole);
    }
}

} // namespace Orvik::Document

#pragma once

class QAbstractButton;

namespace Orvik::GUI {

// Standard commands of the icon-only tool buttons, so that every window words
// them alike. Called again after a language switch to re-word the tips.
enum CommonButtonKind {
    CommonButtonNone = 0,
    CommonButtonLoadImage = 1,
    CommonButtonSaveImage = 2,
    CommonButtonPrint = 3,
    CommonButtonHelp = 4,
    CommonButtonAbout = 5,
    CommonButtonApply = 6,
    CommonButtonPreferences = 7,
    CommonButtonRun = 8,
    CommonButtonCancel = 9,
    CommonButtonUndo = 10,
    CommonButtonRedo = 11,
    CommonButtonHomePage = 12,
    CommonButtonBatch = 13,
    CommonButtonShare = 14,
};

// Clears the button's text and gives it the kind's translated tool tip and
// status tip (an unknown kind clears both). A null button is accepted.
void setupCommonButton(QAbstractButton* button, int kind);

} // namespace Orvik::GUI

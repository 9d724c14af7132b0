/*
 * Builds the colour dialog's widget tree in code and hands out its parts through the struct's
 * pointers. setupUi() creates, names and nests everything and finishes with retranslateUi(), which
 * sets the visible texts. The slider container and the custom colour grid are left empty for the
 * dialog to fill, and no signals are connected here.
 */
#include "gui/ColorDialogForm.h"

#include "gui/widgets/ColorPickers.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvik::GUI {

namespace {
// The context "ColorDialog" is part of the lookup key; with another one, existing translations
// would no longer be found.
QString trForm(const char* text)
{
    return QCoreApplication::translate("ColorDialog", text);
}

// -1 leaves the style's margin.
void setMargins(QLayout* layout, int left, int top, int right, int bottom)
{
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(left < 0 ? m.left() : left, top < 0 ? m.top() : top, right < 0 ? m.right() : right,
                               bottom < 0 ? m.bottom() : bottom);
}

// Returns the object with its own type, so creating, naming and storing a widget fit in one
// expression.
template <class T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

void makeSwatch(QFrame* frame, int side)
{
    frame->setFixedSize(side, side);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
} // namespace

// Widgets get the dialog as parent, and nested layouts get theirs from addLayout(), so Qt frees
// the whole tree with the dialog. Object names equal the member names; connectSlotsByName() is not
// called, as it would match on_btAddToCustomColors_clicked and connect it a second time beside the
// dialog's own connect.
void ColorDialogForm::setupUi(QWidget* dialog)
{
    dialog->setObjectName(QStringLiteral("ColorDialog"));
    dialog->resize(448, 261);
    dialog->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    QFont noAntialias = dialog->font();
    noAntialias.setStyleStrategy(QFont::NoAntialias);

    horizontalLayout = named(new QHBoxLayout(dialog), "horizontalLayout");
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(7, 5, 7, 6);

    verticalLayout_2 = named(new QVBoxLayout, "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    setMargins(verticalLayout_2, -1, 3, -1, 3);
    colorPicker = named(new ColorPicker(dialog), "colorPicker");
    colorPicker->setFixedSize(222, 222);
    colorPicker->setFrameShape(QFrame::Panel);
    colorPicker->setFrameShadow(QFrame::Sunken);
    verticalLayout_2->addWidget(colorPicker, 0, Qt::AlignTop);
    horizontalLayout_2 = named(new QHBoxLayout, "horizontalLayout_2");
    horizontalLayout_2->setSpacing(6);
    label_18 = named(new QLabel(dialog), "label_18");
    label_18->setFont(noAntialias);
    lineEditHex = named(new QLineEdit(dialog), "lineEditHex");
    lineEditHex->setFont(noAntialias);
    lineEditHex->setMouseTracking(true);
    lineEditHex->setAcceptDrops(false);
    // Six hexadecimal characters, turned to upper case. The mask keeps other characters out, but
    // textChanged still arrives while fewer than six are typed.
    lineEditHex->setInputMask(QStringLiteral(">HHHHHH"));
    lineEditHex->setText(QString());
    lineEditHex->setCursorMoveStyle(Qt::VisualMoveStyle);
    // The stretch factors share the row's width 8 to 11 between caption and field.
    horizontalLayout_2->addWidget(label_18, 8);
    horizontalLayout_2->addWidget(lineEditHex, 11);
    verticalLayout_2->addLayout(horizontalLayout_2);
    horizontalLayout->addLayout(verticalLayout_2);

    colorLuminancePicker = named(new ColorLuminancePicker(dialog), "colorLuminancePicker");
    // Six pixels taller than the field, whose column starts with a margin of 3: the field spans 3
    // to 225 and the strip 0 to 228, so it overhangs by 3 at both ends.
    colorLuminancePicker->setFixedSize(20, 228);
    colorLuminancePicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout->addWidget(colorLuminancePicker, 0, Qt::AlignTop);

    verticalLayout = named(new QVBoxLayout, "verticalLayout");
    verticalLayout->setSpacing(0);
    setMargins(verticalLayout, 2, 3, -1, -1);
    horizontalLayout_5 = named(new QHBoxLayout, "horizontalLayout_5");
    horizontalLayout_5->setSpacing(6);
    setMargins(horizontalLayout_5, -1, -1, -1, 2);
    colorLabel = named(new ColorLabel(dialog), "colorLabel");
    colorLabelLast = named(new ColorLabel(dialog), "colorLabelLast");
    colorLabelPrelast = named(new ColorLabel(dialog), "colorLabelPrelast");
    for (ColorLabel* label : {colorLabel, colorLabelLast, colorLabelPrelast}) {
        makeSwatch(label, 55);
        horizontalLayout_5->addWidget(label);
    }
    verticalLayout->addLayout(horizontalLayout_5);

    verticalLayout_6 = named(new QVBoxLayout, "verticalLayout_6");
    verticalLayout_6->setSpacing(6);
    setMargins(verticalLayout_6, -1, -1, -1, 4);
    colorWidgets = named(new QWidget(dialog), "colorWidgets");
    // Passing colorWidgets installs the layout on it, so slider rows added later become children
    // of that container.
    slidersLayout = named(new QVBoxLayout(colorWidgets), "slidersLayout");
    slidersLayout->setSpacing(6);
    slidersLayout->setContentsMargins(0, 6, 0, 0);
    verticalLayout_6->addWidget(colorWidgets);
    horizontalLayout_11 = named(new QHBoxLayout, "horizontalLayout_11");
    horizontalLayout_11->setSpacing(6);
    setMargins(horizontalLayout_11, -1, 0, -1, -1);
    btnSampleEyedrop = named(new QPushButton(dialog), "btnSampleEyedrop");
    btnSampleEyedrop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    btnSampleEyedrop->setMaximumSize(30, 30);
    btAddToCustomColors = named(new QPushButton(dialog), "btAddToCustomColors");
    btAddToCustomColors->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Clicking the button leaves the keyboard focus where it was, for instance in the hex field.
    btAddToCustomColors->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_11->addWidget(btnSampleEyedrop);
    horizontalLayout_11->addWidget(btAddToCustomColors);
    verticalLayout_6->addLayout(horizontalLayout_11);
    verticalLayout->addLayout(verticalLayout_6);

    label_17 = named(new QLabel(dialog), "label_17");
    label_17->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    label_17->setFont(noAntialias);
    verticalLayout->addWidget(label_17);
    // Must receive nothing but the custom cells, since the dialog uses positions in this layout as
    // cell indexes.
    gridLayout = named(new QGridLayout, "gridLayout");
    gridLayout->setSpacing(6);
    // Has to follow setSpacing(), which sets both directions and would overwrite the 3.
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(6);
    setMargins(gridLayout, -1, 3, -1, 7);
    verticalLayout->addLayout(gridLayout);
    verticalLayout_3 = named(new QVBoxLayout, "verticalLayout_3");
    verticalLayout_3->setSpacing(5);
    buttonBox = named(new QDialogButtonBox(dialog), "buttonBox");
    // The standard roles of these two buttons drive the accepted and rejected signals that the
    // dialog connects.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout_3->addWidget(buttonBox);
    verticalLayout->addLayout(verticalLayout_3);
    horizontalLayout->addLayout(verticalLayout);

    // Comes last because it writes to widgets created above.
    retranslateUi(dialog);
}

// Sets texts only, so it can run again after a language change. It also resets the window title,
// which would replace one given by the caller.
void ColorDialogForm::retranslateUi(QWidget* dialog)
{
    dialog->setWindowTitle(trForm("ColorDialog"));
    label_18->setText(trForm("Web Colors #"));
    colorLabel->setToolTip(trForm("Current color"));
    colorLabelLast->setToolTip(trForm("Previous color"));
    colorLabelPrelast->setToolTip(trForm("Before the previous color"));
    btnSampleEyedrop->setText(QString());
    btAddToCustomColors->setText(trForm("Add to Custom Colors"));
    label_17->setText(trForm("Custom colors"));
}

} // namespace Orvik::GUI

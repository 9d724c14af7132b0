#include "gui/OrvikMessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QIcon standardIcon(int kind)
{
    switch (kind) {
    case QMessageBox::Information:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case QMessageBox::Warning:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case QMessageBox::Critical:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case QMessageBox::Question:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    default:
        return QIcon();
    }
}

int runBox(QMessageBox::Icon kind, QWidget* parent, const QString& title, const QString& text, int buttons)
{
    OrvikMessageBox box(kind, title, text, QMessageBox::StandardButtons(buttons), parent);
    return box.exec();
}
} // namespace

OrvikMessageBox::OrvikMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons, QWidget* parent)
    : FileOptionsDialog(parent, DefaultOptions)
{
    setObjectName(QStringLiteral("OrvikMessageBox"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(450, 100);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 11);

    // The top margin keeps the content below the title bar.
    auto* content = new QHBoxLayout;
    content->setContentsMargins(7, 32, 7, 0);
    content->setSpacing(6);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(31, 31);
    m_iconLabel->setAlignment(Qt::AlignRight);
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);
    // What a box says (an address, a file name) can be copied from it.
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addItem(new QSpacerItem(20, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));
    content->addWidget(m_iconLabel);
    content->addWidget(m_textLabel);
    content->addItem(new QSpacerItem(20, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));

    setWindowTitle(title);
    m_textLabel->setText(text);

    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->setContentsMargins(7, 6, 11, 0);
    m_buttonLayout->setSpacing(6);

    const QIcon kindIcon = standardIcon(icon);
    if (!kindIcon.isNull()) {
        const QPixmap pixmap = kindIcon.pixmap(QSize(31, 31), QIcon::Normal, QIcon::Off);
        m_iconLabel->setPixmap(pixmap.scaled(m_iconLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->setCenterButtons(true);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &OrvikMessageBox::onClicked);
    if (buttons)
        m_buttonBox->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));
    m_buttonLayout->addWidget(m_buttonBox);

    mainLayout->addLayout(content);
    mainLayout->addLayout(m_buttonLayout);
}

OrvikMessageBox::~OrvikMessageBox() = default;

void OrvikMessageBox::onClicked(QAbstractButton* button)
{
    m_clickedStandardButton = int(m_buttonBox->standardButton(button));
    m_clickedButton = button;
    done(m_clickedStandardButton ? m_clickedStandardButton : -1);
}

int OrvikMessageBox::information(QWidget* parent, const QString& title, const QString& text, int buttons)
{
    return runBox(QMessageBox::Information, parent, title, text, buttons);
}

int OrvikMessageBox::warning(QWidget* parent, const QString& title, const QString& text, int buttons)
{
    return runBox(QMessageBox::Warning, parent, title, text, buttons);
}

int OrvikMessageBox::critical(QWidget* parent, const QString& title, const QString& text, int buttons)
{
    return runBox(QMessageBox::Critical, parent, title, text, buttons);
}

int OrvikMessageBox::question(QWidget* parent, const QString& title, const QString& text, int buttons)
{
    return runBox(QMessageBox::Question, parent, title, text, buttons);
}

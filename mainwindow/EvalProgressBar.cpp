/*
 * Puts a progress bar and two buttons in one row and leaves their behaviour to a
 * ProgressBarControl. Clicks, mode changes and show or hide events are passed to the control,
 * which acts on the widgets through the view overrides. Its Canceled and Commited signals are sent
 * on as the widget's own.
 */
#include "mainwindow/EvalProgressBar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace Orvik::Document {

EvalProgressBar::EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EvalProgressBar"));
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("buttonCancel"));
    m_commit = new QPushButton(this);
    m_commit->setObjectName(QStringLiteral("buttonCommit"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    layout->addWidget(m_commit);
    // The control reads the buttons through the view, so they exist first.
    m_control = new ProgressBarControl(progress, this, this);
    connect(m_control, &ProgressBarControl::Canceled, this, &EvalProgressBar::Canceled);
    connect(m_control, &ProgressBarControl::Commited, this, &EvalProgressBar::Commited);
    connect(m_cancel, &QPushButton::clicked, this, &EvalProgressBar::buttonClick);
    connect(m_commit, &QPushButton::clicked, this, &EvalProgressBar::buttonClick);
    // Hidden explicitly, so showing the parent does not bring the bar up; it has to be shown
    // itself.
    hide();
}

// The bar and the buttons are children of this widget, so Qt deletes them.
EvalProgressBar::~EvalProgressBar() = default;

void EvalProgressBar::setProgress(DataStorage::ProgressData* progress)
{
    m_control->SetProgress(progress);
    // Clears the position left by the previous run, after the control has switched to the new
    // record.
    SetBarValue(0);
}

void EvalProgressBar::setButtonMode(int mode)
{
    m_control->SetMode(mode);
}

void EvalProgressBar::SetBarRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void EvalProgressBar::SetBarValue(int value)
{
    m_bar->setValue(value);
}

void EvalProgressBar::SetButtonsVisible(bool cancel, bool commit)
{
    m_cancel->setVisible(cancel);
    m_commit->setVisible(commit);
}

void EvalProgressBar::SetButtonTexts(const QString& cancel, const QString& commit)
{
    m_cancel->setText(cancel);
    m_commit->setText(commit);
}

// Both buttons arrive here and the call does not say which one was pressed.
void EvalProgressBar::buttonClick()
{
    m_control->buttonClick();
}

void EvalProgressBar::retranslateUi()
{
    m_control->retranslateUi();
}

void EvalProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_control->Shown();
}

void EvalProgressBar::hideEvent(QHideEvent* event)
{
    m_control->Hidden();
    QWidget::hideEvent(event);
}

} // namespace Orvik::Document

// The window's side of the Keep and Drop lists: its slots hand the trees'
// signals and the list buttons to ColourLists.
#include "mainwindow/PluginUI.h"

#include "mainwindow/ColourLists.h"
#include "mainwindow/SpinBoxDelegate.h"

#include <QTreeWidget>

using Orvik::MainWindow::ColourLists;

void PluginUI::getStep3Colors(QStringList& names, QVariantList& values, bool keep) const
{
    // The flag moves to the front here: ColourLists takes the choice of list before the names and
    // values.
    m_colourLists->getParams(keep, names, values);
}

void PluginUI::setStep3Colors(const QStringList& names, const QVariantList& values, bool keep)
{
    m_colourLists->setParams(keep, names, values);
}

void PluginUI::setTreeWeightsToggled(bool on)
{
    // Only the Keep tree is switched; the Drop tree is left as it is.
    setTreeWeightsEditable(treeKeep, on);
}

void PluginUI::my_ListChanged(QTreeWidgetItem* item, int column)
{
    // sender() is the tree whose signal is being delivered and so tells which list the item
    // belongs to. Called directly instead of through a signal, it would be null.
    m_colourLists->itemChanged(qobject_cast<QTreeWidget*>(sender()), item, column);
}

void PluginUI::my_ListColor(QTreeWidgetItem* item, int column)
{
    m_colourLists->recolor(qobject_cast<QTreeWidget*>(sender()), item, column);
}

void PluginUI::Step3DelColor()
{
    // Focus chooses the list here, while the two delete buttons below name theirs: true for Keep,
    // false for Drop.
    m_colourLists->deleteFocused();
}

void PluginUI::Step3ClearColors()
{
    m_colourLists->clearFocused();
}

void PluginUI::my_btnKeepDel_clicked()
{
    m_colourLists->deleteSelected(true);
}

void PluginUI::my_btnDropDel_clicked()
{
    m_colourLists->deleteSelected(false);
}

void PluginUI::my_btnLoadColors_clicked()
{
    m_colourLists->loadPreset();
}

void PluginUI::my_btnSaveColors_clicked()
{
    m_colourLists->savePreset();
}

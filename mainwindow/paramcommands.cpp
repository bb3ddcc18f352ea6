// The main window's save and restore commands: the design into a parameter
// file, and the design of a checked file into the window.
#include "mainwindow.h"
#include "designparams.h"
#include "paramfile.h"

#include "messages.h"

#include <QComboBox>

namespace pellidor {

namespace {

QStringList listItems(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

const QString kDialogTitle = QString::fromUtf8(kParamFileDialogTitle);
const QString kExtension = QString::fromUtf8(kParamFileExtension);
const QString kDescription = QString::fromUtf8(kParamFileDescription);

} // namespace

void frmMain::SaveParam_Click()
{
    trapVoid(Messages::instance(), "Save comand", [this] {
        const QString name =
            AskSaveFileName(this, kDialogTitle, kExtension, kDescription, ParamFileName);
        if (name.isEmpty() || name == QStringLiteral(" ")) {
            msgBox(QStringLiteral("Сохранение отменено !"));
            return;
        }
        ParamFileName = name;
        WriteApplParameters(name, paramsOf(design_));
    });
}

// The file is read and checked whole before anything in the window changes.
void frmMain::Restore_Click()
{
    trapVoid(Messages::instance(), "Restore comand", [this] {
        const QString name =
            AskOpenFileName(this, kDialogTitle, kExtension, kDescription, ParamFileName);
        if (name.isEmpty()) {
            msgBox(QStringLiteral("Указаный файл не найден ! Восстановление отменено !"));
            return;
        }
        ParamFileName = name;
        const auto restored =
            ReadApplParameters(name, ParamFileChoices{ProfileFamilies, listItems(cmbLenlim)});
        if (restored)
            applyRestoredDesign(designOf(*restored, design_));
    });
}

} // namespace pellidor

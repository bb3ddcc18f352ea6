// Answers to the editor's common dialogs for tests: what a user would choose
// in them, given to the dialog a ScriptedModalRunner hands to its script.
#pragma once

#include "cmndlg.h"
#include "fontdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>

namespace pellidor::test {

// Chooses the file (a full path) and the filter pair (1-based) in an open or
// save dialog; the result code to return from the script.
inline int chooseFile(QDialog& dialog, const QString& path, int filterIndex)
{
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    if (filterIndex >= 1 && filterIndex <= files.nameFilters().size())
        files.selectNameFilter(files.nameFilters()[filterIndex - 1]);
    files.selectFile(path);
    return QDialog::Accepted;
}

// Picks the colour in a colour dialog.
inline int chooseColor(QDialog& dialog, const QColor& color)
{
    dynamic_cast<QColorDialog&>(dialog).setCurrentColor(color);
    return QDialog::Accepted;
}

// The controls of the font dialog.
struct FontDialogControls {
    explicit FontDialogControls(QDialog& dialog)
        : face(dialog.findChild<QLineEdit*>("txtFont")), faces(dialog.findChild<QListWidget*>("lstFont")),
          styles(dialog.findChild<QListWidget*>("lstFontStyle")), size(dialog.findChild<QComboBox*>("cboFontSize")),
          strikeOut(dialog.findChild<QCheckBox*>("chkStrikeout")),
          underline(dialog.findChild<QCheckBox*>("chkUnderline")), color(dialog.findChild<QComboBox*>("cboColor"))
    {
    }

    // Selects the style of that weight and slant; false when the list has none.
    bool selectStyle(int weight, bool italic) const
    {
        for (int row = 0; row < styles->count(); ++row) {
            const QListWidgetItem* item = styles->item(row);
            if (item->data(FontDialog::kWeightRole).toInt() == weight
                && item->data(FontDialog::kItalicRole).toBool() == italic) {
                styles->setCurrentRow(row);
                return true;
            }
        }
        return false;
    }

    QLineEdit* face;
    QListWidget* faces;
    QListWidget* styles;
    QComboBox* size;
    QCheckBox* strikeOut;
    QCheckBox* underline;
    QComboBox* color;
};

} // namespace pellidor::test

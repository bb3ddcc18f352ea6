// The report editor's file association window: whether plain-text files open
// in the editor or in the system's own text editor, whether the editor is
// offered in the desktop's "open with" lists, over a back end that reads and
// changes these settings.
#pragma once

#include "associationbackend.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace pellidor {

class frmAssoc : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally over the editor and returns when it closes;
    // without a back end, the desktop's own for this program.
    static void showAssociationOptions(QWidget* owner, AssociationBackend* backend = nullptr);

    frmAssoc(AssociationBackend& backend, QWidget* owner);

    // Apply is available only while the window shows something other than
    // the current settings.
    void CheckEnabled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* ChSC;
    QCheckBox* ChSendto;
    QPushButton* cmdApply;
    QPushButton* cmdCancel;
    QWidget* PicFocus;

    void Form_Load();
    void Form_Paint();
    void cmdApply_Click();
    void cmdCancel_Click();

    AssociationBackend& backend_;
    bool FirstPaint = true;
};

} // namespace pellidor

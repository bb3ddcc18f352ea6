// The report editor's Edit menu, its popup and the toolbar's dispatch, and
// the small procedures that keep the commands and status panels in step with
// the selection, the undo history and the clipboard.
#include "filehandler.h"
#include "frmotchetmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>

namespace pellidor {

void frmOtchetMain::mnuEdit_Click(int Index)
{
    // The windows over the editor run with its drawing on: a window that
    // does not redraw while another is open over it only looks broken.
    if (Index == 12) {
        showDateStampWindow();
        return;
    }
    if (Index == 13) {
        showFindReplaceWindow();
        return;
    }
    const WindowUpdateLock lock(this);
    switch (Index) {
    case 0: Undo->Undo(); break;
    case 1: Undo->Redo(); break;
    case 3: Undo->Cut(); break;
    case 4: Undo->Copy(); break;
    case 5: Undo->Paste(); break;
    case 6: Undo->Delete(); break;
    case 8: RTF->selectAllText(); break;
    case 9: RTF->selectAbove(); break;
    case 10: RTF->selectBelow(); break;
    default: break;
    }
}

void frmOtchetMain::TB_ButtonClick(int Index)
{
    switch (Index) {
    case 1: mnuFileNew_Click(); break;
    case 2: mnuFileOpen_Click(); break;
    case 3: mnuFileSave_Click(); break;
    case 4: mnuFileSaveAs_Click(); break;
    case 6: mnuEdit_Click(3); break;
    case 7: mnuEdit_Click(4); break;
    case 8: mnuEdit_Click(5); break;
    case 9: mnuEdit_Click(6); break;
    case 11: mnuEdit_Click(8); break;
    case 13: mnuEdit_Click(0); break;
    case 14: mnuEdit_Click(1); break;
    case 16: mnuEdit_Click(13); break;
    case 17: mnuFileAutoCAD_Click(); break;
    default: break;
    }
}

void frmOtchetMain::TB_ButtonMenuClick(int Item)
{
    if (Item >= 1 && Item <= 3)
        mnuEdit_Click(Item + 7);
}

void frmOtchetMain::PasteTimer_Timer()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    mnuEdit[5]->setEnabled(data && data->hasText());
    button(8)->setEnabled(mnuEdit[5]->isEnabled());
}

void frmOtchetMain::Undo_StateChanged()
{
    mnuEdit[0]->setEnabled(Undo->canUndo());
    mnuEdit[1]->setEnabled(Undo->canRedo());
    button(13)->setEnabled(Undo->canUndo());
    button(14)->setEnabled(Undo->canRedo());
    DocChanged = Undo->canUndo() || Undo->canRedo();
}

void frmOtchetMain::EditEnable()
{
    const bool selected = RTF->SelLength() > 0;
    for (const int index : {3, 4, 6})
        mnuEdit[static_cast<std::size_t>(index)]->setEnabled(selected);
    for (const int index : {6, 7, 9})
        button(index)->setEnabled(selected);
    setPanelText(2, QString::number(RTF->SelStart()));
    setPanelText(3, QString::number(RTF->SelLength()));
}

void frmOtchetMain::RTF_Change()
{
    if (LoadingFile)
        return;
    setPanelText(2, QString::number(RTF->SelStart()));
    setPanelText(3, QString::number(RTF->SelLength()));
}

void frmOtchetMain::RTF_SelChange()
{
    if (!LoadingFile)
        EditEnable();
}

void frmOtchetMain::RTF_KeyDown(int&, int)
{
    SelFont();
    setPanelText(2, QString::number(RTF->SelStart()));
    setPanelText(3, QString::number(RTF->SelLength()));
}

void frmOtchetMain::RTF_MouseDown(int, int, float, float)
{
    SelFont();
    setPanelText(2, QString::number(RTF->SelStart()));
    setPanelText(3, QString::number(RTF->SelLength()));
}

void frmOtchetMain::RTF_MouseUp(int Button, int, float, float)
{
    if (Button == 2)
        mnuEditBase->popup(QCursor::pos());
}

// The text box keeps the Tab key while it has the focus (it types a tab),
// so the other controls' tab stops need no change.
void frmOtchetMain::RTF_GotFocus()
{
    SelFont();
}

void frmOtchetMain::RTF_LostFocus() {}

} // namespace pellidor

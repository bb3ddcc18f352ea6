// The report editor window: menus, toolbar, text box and status bar, its
// stored placement and view settings, the Edit commands and the state of the
// commands that follow the selection, the undo history and the clipboard.
// The report's copies and the CAD command drawn from them belong to the
// window. The commands of the File and Format menus, find and replace and the
// date stamp live in files of their own (documents.cpp, format.cpp, ...).
#pragma once

#include "engine.h"
#include "richtextbox.h"
#include "undo.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScreen;
class QStatusBar;
class QTimer;
class QToolBar;

namespace pellidor {

class CadExportCommand;

class frmOtchetMain : public QDialog {
    Q_OBJECT
public:
    // Builds the window and runs its load procedure; the window stays hidden.
    explicit frmOtchetMain(QWidget* parent = nullptr);
    ~frmOtchetMain() override;

    // ---- Public members ---------------------------------------------------------
    // The undo recorder attached to the text; other windows and the report
    // command write into the text only through it.
    clsUndo* Undo = nullptr;
    // Saves the document (in place, or under a name asked from the user);
    // false when the user cancelled.
    bool SaveAFile();
    // Puts the stored editor font on the selection, or the insertion point.
    void SelFont();
    // Cut, Copy, Delete and status panels 2 and 3 from the selection.
    void EditEnable();

    // ---- The text, as the windows over the editor and the report command see it
    // The text's background colour number.
    int textBackColor() const;
    // Searches the text from start (FindOption flags) and selects the hit;
    // the hit's position, or -1.
    int findInText(const QString& text, int start, int options);
    QString selectedText() const;
    // The caret to the start of the text.
    void moveCaretToStart();
    // The keyboard focus to the text.
    void focusText();
    // Asks for the text to be drawn again, as after the report was written into it.
    void redrawText();

    // Status panels 1 to 4.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // ---- Window state -----------------------------------------------------------------
    bool FirstPaint = true;
    QString CommandLine;
    // What the report in the window is about, handed over by the report
    // command; the drawings are made from it. Empty records without a report.
    const ReportCopies& reportCopies() const { return reportCopies_; }
    void setReportCopies(ReportCopies copies);
    // The command of "Вывести в AutoCAD" and toolbar button 17, with the
    // application and the drawing of its last run.
    const CadExportCommand& cadExport() const { return *cadExport_; }

    // ---- Procedures -----------------------------------------------------------------------
    void Form_Load();
    // The first paint: inserts the command-line file, then clears the undo
    // history and the changed flag. Runs once per load; tests call it directly.
    void Form_Paint();
    // The close procedure: the save question and the settings; true to keep the window open.
    bool Form_QueryUnload();

    // Edit menu (by index), toolbar (by button index), drop-down of button 11 (item 1..3).
    void mnuEdit_Click(int Index);
    void TB_ButtonClick(int Index);
    void TB_ButtonMenuClick(int Item);
    void PasteTimer_Timer();
    void Undo_StateChanged();
    void RTF_Change();
    void RTF_SelChange();
    void RTF_KeyDown(int& KeyCode, int Shift);
    void RTF_MouseDown(int Button, int Shift, float X, float Y);
    void RTF_MouseUp(int Button, int Shift, float X, float Y);
    void RTF_GotFocus();
    void RTF_LostFocus();

    // File menu.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileAutoCAD_Click();
    void mnuFileProperties_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    void RTF_OLEDragDrop(const QMimeData* Data, int& Effect, int Button, int Shift, float X, float Y);
    // Format, View and Help menus.
    void mnuFormatWordwrap_Click();
    void mnuFormatFont_Click();
    void mnuFormatBackcolor_Click();
    void mnuFormatStats_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusbar_Click();
    void mnuFileAbout_Click();

    // The modal windows over the editor.
    void showDateStampWindow();
    void showFindReplaceWindow();
    void ShowAssociationOptions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Controls -------------------------------------------------------------------
    // Each has its objectName: the member's name, "mnuEdit_<i>" (from 0),
    // "TB_Button_<i>" (from 1), "TB_ButtonMenu_11", "SB_Panel_<i>" (from 1).
    QMenuBar* menuBar = nullptr;
    QToolBar* TB = nullptr;
    QWidget* PicLeft = nullptr;
    RichTextBox* RTF = nullptr;
    RichTextBox* RTFtemp = nullptr;
    QStatusBar* SB = nullptr;
    QTimer* PasteTimer = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileAutoCAD = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEditBase = nullptr;
    // The Edit menu, indexes 0 to 13 (2, 7 and 11 separators).
    std::array<QAction*, 14> mnuEdit{};
    QMenu* mnuFormat = nullptr;
    QAction* mnuFormatWordwrap = nullptr;
    QAction* mnuFormatFont = nullptr;
    QAction* mnuFormatBackcolor = nullptr;
    QAction* mnuFormatStats = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewStatusbar = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileAbout = nullptr;

    // Toolbar buttons 1 to 17 (5, 10, 12 and 15 separators): button i is TBButtons[i - 1].
    std::array<QAction*, 17> TBButtons{};
    // The drop-down of button 11: Select All, Select Above, Select Below.
    QMenu* TBSelectMenu = nullptr;

    QAction* button(int index) const { return TBButtons.at(static_cast<std::size_t>(index - 1)); }
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void bindTextBox();
    void applyWordWrap();
    void restorePlacement();
    void writeSettings();
    // The common dialogs get this window as their owner.
    void prepareCommonDialogs();
    // Reads the file named on the command line into the text (first paint).
    void openCommandLineFile();
    // Save under a name asked from the user; false when nothing was saved.
    bool saveUnderNewName();
    // Caption, status panels and path of the document bound to a file.
    void bindToFile(const QString& path, const QString& title);
    // Replaces the whole text by a file's, in the editor font at the start.
    void replaceText(const QString& text);
    // A large file takes the editor font over the whole text.
    void applyFontRule(const QString& path);
    bool menuOwnsKey(const QKeySequence& key) const;

    std::array<QLabel*, 4> panels_{};
    ReportCopies reportCopies_;
    std::unique_ptr<CadExportCommand> cadExport_;
    bool centred_ = false;
    // The screen the window opens on, centred.
    QPointer<QScreen> openingScreen_;
};

// The program's command-line arguments as one text, as the editor's load
// takes them; tests set their own (an empty text: no file).
QString editorCommandLine();
void setEditorCommandLine(const QString& commandLine);

} // namespace pellidor

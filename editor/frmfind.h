// The report editor's find-and-replace window: searches the editor's text
// forward from a remembered position, replaces the current hit or every hit
// from there on through the undo recorder, and keeps the histories of find
// and replacement texts in the editor's settings store.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace pellidor {

class frmOtchetMain;

// What the window keeps from one opening to the next, for the whole run of
// the program; its controls are built anew at every opening.
struct FindState {
    int SearchStart = 0;          // where the next search begins in the editor's text
    bool ReplaceRunning = false;  // a Replace All run is in progress
    bool CancelRequested = false; // Cancel was pressed during the run; the run clears it
};

// Search options of the text box's Find.
enum FindOption { rtfWholeWord = 2, rtfMatchCase = 4 };

// Sections of the two histories in the settings store, keys "Text 0" to "Text 9".
inline constexpr char kFindHistory[] = "FindText";
inline constexpr char kReplaceHistory[] = "ReplaceText";
inline constexpr int kHistoryKeys = 10;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally over the editor and returns when it has closed.
    static void showFind(frmOtchetMain& editor);
    // The state that outlives the window.
    static FindState& state();

    explicit frmFind(frmOtchetMain& editor);

protected:
    // Closing saves the histories, refreshes the editor's selection commands
    // and ends a Replace All run that is still going.
    void closeEvent(QCloseEvent* event) override;
    // Enter and Esc belong to no button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFrame* Frame1;
    QLabel* Label1;
    QComboBox* cboFind;
    QLabel* Label2;
    QComboBox* cboReplace;
    // 0 fills the find box, 1 the replacement box with the editor's selection.
    std::array<QPushButton*, 2> cmdSelection{};
    QCheckBox* ChCase;
    QCheckBox* ChWord;
    QPushButton* cmdFindNext;
    QPushButton* cmdReplace;
    QPushButton* cmdReplaceAll;
    QPushButton* cmdCancel;

    void Form_Load();
    void Form_Unload();
    void cboFind_Change();
    void cmdFindNext_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdCancel_Click();
    void cmdSelection_Click(int Index);

    void buildControls();
    int searchOptions() const;
    // The hit of the find text from SearchStart, selected in the editor; -1 for none.
    int searchHit(const QString& findText, int options) const;
    // The Find Next steps after the history: search, move SearchStart, tell a miss.
    void findNext(const QString& findText, int options);
    // Replaces the editor's selection when it is the find text exactly.
    bool replaceSelection(const QString& findText, const QString& replacement);
    void rememberTexts(const QString& findText, const QString& replacement);
    void textNotFound();

    QPointer<frmOtchetMain> editor_;
    bool unloaded_ = false;
};

} // namespace pellidor

// The report editor's common dialogs: open and save file, colour, font, page
// setup and print, with the records that carry their requests and answers.
// Every dialog is shown through the program's modal runner, so tests answer it.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QPrinter;
class QTextDocument;

namespace pellidor {

// Flags of the file dialogs, as the editor's callers give them.
inline constexpr int kOfnReadOnly = 0x1;
inline constexpr int kOfnOverwritePrompt = 0x2; // the save dialog asks before replacing a file
inline constexpr int kOfnHideReadOnly = 0x4;

// Request and answer of the file dialogs; callers fill the request, show the
// dialog and read the answer.
struct FileDialogParams {
    QPointer<QWidget> hWndOwner; // owner of every dialog
    // Pairs of a description and its patterns, all joined by "|":
    // "Plain text (*.txt)|*.txt|All files (*.*)|*.*"; several patterns of one
    // pair are separated by ";".
    QString Filter;
    QString FileTitle;   // the chosen file's name without its folder
    int FilterIndex = 0; // 1-based pair shown first (0: the first); the pair chosen
    QString FileName;    // the chosen full path; empty after a cancelled dialog
    QString InitDir;     // start folder; empty: where the last file was chosen
    QString DialogTitle; // empty: the dialog's own caption
    int Flags = 0;
};

// The font dialog's request and answer.
struct FontChoice {
    QString FontName;
    int FontSize = 0; // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::int32_t FontColor = 0; // RGB value, red in the lowest byte
};

// The colour dialog's sixteen custom colours as colour values (red in the
// lowest byte); each starts as 254, 254, 254 with 254 in its fourth byte.
inline constexpr int kCustomColorCount = 16;
inline constexpr std::uint32_t kInitialCustomColor = 0xFEFEFEFE;
using CustomColorTable = std::array<std::uint32_t, kCustomColorCount>;

extern FileDialogParams CmnDlgParams;
extern FontChoice SelectedFont;
extern CustomColorTable CustomColors;

// Object names of the dialogs, by which tests tell them apart.
inline constexpr char kOpenDialogName[] = "dlgOpenFile";
inline constexpr char kSaveDialogName[] = "dlgSaveFile";
inline constexpr char kColorDialogName[] = "dlgColor";
inline constexpr char kFontDialogName[] = "dlgFont";
inline constexpr char kPageSetupDialogName[] = "dlgPageSetup";
inline constexpr char kPrintDialogName[] = "dlgPrint";

// Sets the owner of every dialog and resets the custom colours; the editor
// window calls it when it loads, before any dialog.
void InitCommonDialogs(QWidget* owner);

// The file dialogs: the request in CmnDlgParams; confirmed, FileName,
// FileTitle and FilterIndex are the answer; cancelled, FileName is empty and
// the rest keeps its values.
void ShowOpenDialog();
void ShowSaveDialog();

// The part of s before its first NUL; s when it holds none.
QString StripNulls(const QString& s);

// The chosen colour value (red in the lowest byte), -1 when cancelled. The
// dialog offers the custom colours, which keep what the user defined in a
// confirmed dialog.
int ShowColorDialog();

// The font dialog for SelectedFont; True when confirmed, with the choice in
// SelectedFont (sizes rounded to whole points, halves to even; Bold only for
// a weight of exactly 700). Cancelled, SelectedFont is unchanged.
bool ShowFontDialog();

// The page setup dialog: 0 when confirmed, -1 otherwise. What is chosen there
// is neither kept nor used for printing.
int ShowPageSetupDialog();

// Prints on the printer; false when it could not.
using PrintJob = std::function<bool(QPrinter&)>;

// The print dialog on the current printer; confirmed, the printer keeps the
// choice for the rest of the run and the job prints on it. True when the
// text was printed; a printer that cannot be used is reported, never fatal.
// A PDF file is saved as every file is (savefile.h): the job prints into a
// file in memory, and only a whole document then replaces the file named,
// so that a failed print leaves the old file whole and says why. Anything
// at the name that a save refuses (a folder, a named pipe, a device, a
// socket, a file the user may not write) is refused with the reason before
// the report is rendered, and before the dialog's own check opens it.
bool ShowPrintDialog(const PrintJob& print);

// The one printer of the run; where the system has no printer, a PDF file.
QPrinter& currentPrinter();

// Prints the characters [from, to) of the document (QTextDocument positions),
// the whole document when the range is empty; false when the printer
// reports that printing failed.
bool printText(QPrinter& printer, const QTextDocument& document, int from, int to);

// The filter of a request in the form of Qt's file dialogs, one entry a pair;
// "*.*" matches every file as it does on Windows.
QStringList qtNameFilters(const QString& filter);

// Colour values as the editor stores them: red in the lowest byte.
QColor colorFromValue(std::uint32_t value);
std::int32_t colorValue(const QColor& color);

} // namespace pellidor

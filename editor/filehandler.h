// The report editor's file, path and shell helpers, and its document flags.
// No helper raises an error or shows a message: a failure gives the empty
// text, false or nothing; the text files' helpers give the system's reason.
#pragma once

#include "savefile.h"

#include <QString>

#include <functional>

class QWidget;

namespace pellidor {

class RichTextBox;

// The editor's document differs from what was last loaded, created or saved.
extern bool DocChanged;
// The Font command's copy of DocChanged while it reformats the text.
extern bool SavedDocChanged;
// A file is being loaded (or a replace-all runs): the text box's change and
// selection handlers stay quiet.
extern bool LoadingFile;

// Shell folder identifiers the editor asks for.
enum SpecialFolder { CSIDL_DESKTOP = 0, CSIDL_PERSONAL = 5, CSIDL_SENDTO = 9, CSIDL_DESKTOPDIRECTORY = 16 };

// A shell folder's path; empty when the desktop has no such folder.
QString GetSpecialFolderPath(int csidl);
// Shows the file's properties: the desktop file manager's own window where
// one answers, else a read-only window of ours (name, folder, size, dates,
// permissions) owned by owner.
void ShowFileProperties(QWidget* owner, const QString& path);
// The file manager's properties window of a file; false when none answered.
using DesktopFileProperties = std::function<bool(const QString& path)>;
// Asks the desktop's file manager over the session bus. A program without a
// screen of its own (the offscreen platform) asks no desktop.
bool showDesktopFileProperties(const QString& path);
// Replaces the way to the desktop's window (tests: a stand-in; an empty
// function: our own window alone).
void setDesktopFileProperties(DesktopFileProperties show);
// True when the file or folder exists; wildcards (* ?) in the name match any file.
bool FileOrDriveExists(const QString& path);
// Replaces the file with the text as Windows-1251 bytes ("?" for a character
// it cannot hold), through the safe save: the old file stays whole unless the
// outcome says saved.
SaveOutcome WriteTextFile(const QString& text, const QString& path);
// The file's text as decodePlainText reads it (Windows-1251 unless the bytes
// show UTF-8 or a UTF-16 mark). A name that names nothing is created as an
// empty file (never over a file that appears meanwhile) and gives the empty
// text. Anything else that cannot be read (no permission, a link loop, not a
// regular file, a failed create) gives false with the system's reason, and
// text as it was.
bool ReadTextFile(const QString& path, QString& text, QString& reason);
// The name after the last folder separator; the whole path when there is none.
QString GetFileTitle(const QString& path);
// The text after the last "." of the file name ("." in front with withDot);
// the whole path when the file name has no ".".
QString GetFileExtension(const QString& path, bool withDot = false);
// The path with the file name's extension replaced (ext without "."); an
// empty ext drops the extension. A dot in a folder name is no extension.
QString ChangeFileExtension(const QString& path, const QString& ext);
// A character count as a size text: " 2 bytes ", " 1,50 KB ", " 1,00 MB ", " 2,00 GB ".
QString FormatFileSize(long long n);
// Makes the line (from 0) the first visible line of the box as far as it scrolls.
void ScrollToLine(int line, RichTextBox& rtb);
// The full form of the path of an existing file or folder; empty when none exists.
QString GetLongFileName(const QString& path);
// Trims blanks, then removes one pair of enclosing double quotes.
QString StripQuotes(QString text);

} // namespace pellidor

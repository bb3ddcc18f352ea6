// The desktop's per-user file associations, the freedesktop way: a desktop
// entry for the editor in the user's applications folder, the user's
// default applications in mimeapps.list, and a new-document template in the
// user's templates folder. Nothing system-wide is touched.
#pragma once

#include "associationbackend.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace pellidor {

// A mimeapps.list (an INI-like file of groups such as [Default Applications]
// and [Added Associations]) edited as bytes: only the lines that list the
// editor's id change, and within them only the id; every other byte of the
// file, whatever its encoding and line ends, stays as it was. Ids are
// matched exactly, letter case included, as the desktops match them.
// What putFirst and putLast add, remove takes away again, so that the two
// give the file back as it was, byte for byte: a key they add lists the id
// with a final ";", an empty list they fill gets the id without one, and a
// group they add comes after a blank line and a comment that marks it as
// the editor's.
// A key is read where the desktops read it (a key given twice on its last
// line, a group given twice as one group), and put into there; remove takes
// the id out of every line of the key, so that no earlier line is left for
// the desktops to read it from.
class MimeAppsList {
public:
    static MimeAppsList fromBytes(const QByteArray& bytes);
    QByteArray bytes() const;

    // The desktop ids a group lists for a MIME type, in order, as the
    // desktops read them; empty when the group or the key is missing.
    QStringList ids(const QByteArray& group, const QByteArray& mimeType) const;
    // Whether any key line of the group, in any header of it and for any
    // type, lists the id: also a line the desktops do not read now, which
    // they read once the line after it goes.
    bool namesAnywhere(const QByteArray& group, const QByteArray& id) const;
    // Puts the id at the head of the type's list, adding the key (and the
    // group, marked, at the end of the file) when missing.
    void putFirst(const QByteArray& group, const QByteArray& mimeType, const QByteArray& id);
    // Puts the id at the end of the type's list, unless it is listed
    // already; adds the key (and the group) as putFirst does.
    void putLast(const QByteArray& group, const QByteArray& mimeType, const QByteArray& id);
    // Takes the id out of every line of the type's key in every header of
    // the group, not only out of the line the desktops read: an earlier line
    // would be read next. A key that it alone filled goes too, and so does
    // the group when Associate added it and nothing else is left in it.
    void remove(const QByteArray& group, const QByteArray& mimeType, const QByteArray& id);

private:
    // A key line and the header of the group it is in.
    struct KeyAt {
        qsizetype header, line;
    };

    qsizetype groupStart(const QByteArray& group) const; // its first header line, -1 when missing
    qsizetype groupEnd(qsizetype header) const;          // next header or end
    // The key lines in every header of the group, in the file's order.
    QList<KeyAt> keysOf(const QByteArray& group) const;
    // Those of the one key.
    QList<KeyAt> keyLines(const QByteArray& group, const QByteArray& key) const;
    // The line the desktops read the key from, -1 when missing.
    qsizetype keyLine(const QByteArray& group, const QByteArray& key) const;
    qsizetype lastFilledLine(qsizetype header) const;
    bool isOwnGroup(qsizetype header) const;
    qsizetype addOwnGroup(const QByteArray& group); // its header line
    void addKey(const QByteArray& group, const QByteArray& line);
    // Marks each group the editor added, among the headers given from the
    // last up, that the lines marked leave empty: its header, its mark and
    // the blank line above them.
    void markOwnGroupsLeftEmpty(const QList<qsizetype>& headers, std::vector<bool>& gone) const;
    QByteArray lineBreak() const; // the file's own: CR LF or LF
    void insertLine(qsizetype at, const QByteArray& text);
    void takeOut(const std::vector<bool>& gone);

    QList<QByteArray> lines_; // each with its own line break, the last maybe without
};

// The Exec value of a desktop entry that opens one file with the program:
// the path quoted by the Desktop Entry rules, then %f. A path that holds "%"
// or "=" is handed to "sh -c" as an argument: GLib looks the program up
// before it turns "%%" back into "%", and the rules forbid "=" in the
// program's own place.
QString desktopExecValue(const QString& programFile);
// The whole desktop entry of the editor, for the types it opens. An entry
// not shown (NoDisplay=true) is left out of the desktop's menus and
// launchers, but text still opens with it wherever the user's defaults
// name it, and GTK's "open with" chooser, which lists every installed
// entry, still offers it.
QString desktopEntryText(const QString& programFile, const QStringList& mimeTypes, bool shown = true);
// Whether a desktop entry is shown: its [Desktop Entry] has no NoDisplay
// that GLib reads as true ("true" or "1", blanks around it passed over; the
// key's last line counts). Any other value, "True" and "yes" among them,
// shows the entry, as it does on the desktop.
bool desktopEntryShown(const QByteArray& entry);

// The user's templates folder as a user-dirs.dirs sets it (xdg-user-dirs):
// the last XDG_TEMPLATES_DIR line, its value between double quotes, with a
// "$HOME" at its start the home folder; a value that is neither under
// "$HOME" nor absolute is passed over. Empty where none is set.
QString templatesFolderOf(const QByteArray& userDirs, const QString& home);

// The MIME types the editor takes over from the desktop. Besides plain text
// and logs, it opens settings files (.ini, .inf, .scp) and is offered for
// script and registry files (.bat, .JSE, .JS, .VBE, .VBS, .WSF, .reg) while
// what opens them stays. Only a kind that the MIME database gives a type of
// its own has one here: a kind without is typed by its content, and a text
// file is text/plain, which the editor opens already.
struct EditorTypes {
    QStringList opened;  // the editor goes first in the user's defaults
    QStringList offered; // the editor is added to the user's associations
};
// The types by a MIME database: typesOf lists the types of a file name
// with the extension given, none where the extension has no type.
EditorTypes editorTypes(const std::function<QStringList(const QString& extension)>& typesOf);
// The types by the desktop's shared MIME database.
EditorTypes editorTypesOfThisDesktop();

// The user's folders, from XDG_DATA_HOME and XDG_CONFIG_HOME when they hold
// an absolute path, else the defaults under the home folder; read anew at
// every call.
QString xdgDataHome();
QString xdgConfigHome();

// The association back end of a freedesktop desktop, per user only.
// "Notepad" stands for the system's own default, which applies again once
// the editor's default is removed; there is no view-source editor setting;
// the editor's "send to" entry is its desktop entry, which is also the
// program the user's mimeapps.list names: it is hidden rather than removed
// while any line of the user's defaults or added associations names it,
// for the editor's types or any other the user gave it; the desktop's "new
// document" entry is an empty file in the user's templates folder. Every
// file is read the program's one way, a settings file only up to
// kMaxSettingsFileBytes (files.h), and written through its safe save: a
// name that names no file yet counts as an empty file, and a change whose
// file cannot be read (a larger one among them) or written says why and
// writes nothing more.
class FreedesktopAssociation final : public AssociationBackend {
public:
    static const QString kDesktopId;

    explicit FreedesktopAssociation(QString programFile, EditorTypes types = editorTypesOfThisDesktop());

    const EditorTypes& types() const { return types_; }

    QString desktopEntryPath() const;
    QString mimeAppsPath() const;
    QString userDirsPath() const;
    // The empty document associating puts in the user's templates folder.
    static const QString kTemplateName;

    // The bytes of a mimeapps.list with the editor put first in the
    // defaults of the types it opens and added to the associations of those
    // it is offered for, and with it taken out of them again.
    QByteArray associatedList(const QByteArray& list) const;
    QByteArray restoredList(const QByteArray& list) const;

    bool IsEditorAssociated() const override;
    bool IsNotepadAssociated() const override;
    bool viewSourceAvailable() const override { return false; }
    bool IsViewSourceEditor() const override { return false; }
    bool sendToShortcutExists() const override;

    // Writes the template, the entry (a hidden one stays hidden) and the
    // list, in that order, after reading all they need: a failure leaves
    // the entry and the list as they were.
    SaveOutcome AssociateEditor() override;
    // Leaves the entry and the template, but for a hidden entry that no
    // line of the restored list names any more: it was kept for the
    // association alone, and goes with it. An entry that cannot go leaves
    // the association restored, and the outcome names it with the reason.
    RestoreOutcome RestoreNotepadAssociation() override;
    SaveOutcome SetViewSourceEditor() override { return {true, {}}; }
    SaveOutcome RemoveViewSourceEditor() override { return {true, {}}; }
    // Writes the entry shown.
    SaveOutcome CreateSendToShortcut() override;
    // Removes the entry, or, while a line of the user's defaults or added
    // associations names it, for whatever type, hides it: the desktops
    // still open those types with it.
    SaveOutcome DeleteSendToShortcut() override;

private:
    enum class EntryShown { AsItIs, Shown, Hidden };

    // The user's defaults for plain text; nothing when the list cannot be read.
    std::optional<QStringList> plainTextDefaults() const;
    // Whether a line of the list names the entry, so that the desktop needs it.
    static bool listNeedsEntry(const QByteArray& list);
    // Writes the entry over the bytes read from it: a new entry is shown;
    // AsItIs keeps an entry's NoDisplay as it is.
    SaveOutcome writeDesktopEntryOver(const QByteArray& old, EntryShown shown) const;
    // The same after reading the entry, which stops a change it cannot read.
    SaveOutcome writeDesktopEntry(EntryShown shown) const;
    // The error, when not removed, is the system's reason alone.
    SaveOutcome removeDesktopEntry() const;
    // Puts the empty document into the templates folder, where one is set,
    // exists and is not the home folder, and the name is free.
    SaveOutcome addNewDocumentTemplate(const QString& folder) const;
    // Writes the list as the edit makes it, unless that is the list as read.
    SaveOutcome writeEditedList(const QByteArray& list, const QByteArray& edited) const;

    QString programFile_;
    EditorTypes types_;
};

} // namespace pellidor

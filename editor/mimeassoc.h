// The desktop's per-user file associations, the freedesktop way: a desktop
// entry for the editor in the user's applications folder, and the user's
// default applications in mimeapps.list. Nothing system-wide is touched.
#pragma once

#include "association.h"

#include <QString>
#include <QStringList>

namespace pellidor {

// A mimeapps.list (an INI-like file of groups such as [Default Applications]
// and [Added Associations]) edited in place: only the key that is set
// changes; every other line, comments and blank lines included, stays as it
// was.
class MimeAppsList {
public:
    static MimeAppsList fromText(const QString& text);
    QString text() const;

    // The desktop ids a group lists for a MIME type, in order; empty when
    // the group or the key is missing.
    QStringList ids(const QString& group, const QString& mimeType) const;
    // Writes the list for a MIME type, adding the key (and the group) when
    // missing; an empty list removes the key.
    void setIds(const QString& group, const QString& mimeType, const QStringList& ids);

private:
    qsizetype groupStart(const QString& group) const;  // header line, -1 when missing
    qsizetype groupEnd(qsizetype header) const;        // next header or end
    qsizetype keyLine(qsizetype header, const QString& key) const;

    QStringList lines_;
};

// The Exec value of a desktop entry that opens one file with the program:
// the path quoted by the Desktop Entry rules, then %f.
QString desktopExecValue(const QString& programFile);
// The whole desktop entry of the editor.
QString desktopEntryText(const QString& programFile);

// The user's folders, from XDG_DATA_HOME and XDG_CONFIG_HOME when they hold
// an absolute path, else the defaults under the home folder; read anew at
// every call.
QString xdgDataHome();
QString xdgConfigHome();

// The association back end of a freedesktop desktop, per user only.
// "Notepad" stands for the system's own default, which applies again once
// the editor's default is removed; there is no view-source editor setting;
// the editor's "send to" entry is its desktop entry.
class FreedesktopAssociation final : public AssociationBackend {
public:
    static const QString kDesktopId;
    static const QStringList kMimeTypes; // the types the editor takes over

    explicit FreedesktopAssociation(QString programFile);

    QString desktopEntryPath() const;
    QString mimeAppsPath() const;

    bool IsEditorAssociated() const override;
    bool IsNotepadAssociated() const override;
    bool viewSourceAvailable() const override { return false; }
    bool IsViewSourceEditor() const override { return false; }
    bool sendToShortcutExists() const override;

    void AssociateEditor() override;
    void RestoreNotepadAssociation() override;
    void SetViewSourceEditor() override {}
    void RemoveViewSourceEditor() override {}
    void CreateSendToShortcut() override;
    // Keeps the entry while a default of the user's still names the editor:
    // the association needs it.
    void DeleteSendToShortcut() override;

private:
    QStringList plainTextDefaults() const;
    bool defaultsNameEditor() const;
    bool writeDesktopEntry() const;

    QString programFile_;
};

} // namespace pellidor

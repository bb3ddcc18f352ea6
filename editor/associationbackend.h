// What the file association window asks of the desktop: whether plain-text
// files open in the editor, and the changes it makes to that.
#pragma once

#include "savefile.h"

#include <utility>

namespace pellidor {

// What restoring came to: restored, or not with the reason. Restored, it
// may yet have left the desktop entry that only the association needed,
// which could not be removed: the entry and the system's reason then say so.
struct RestoreOutcome : SaveOutcome {
    RestoreOutcome(SaveOutcome restored, QString entry = {}, QString reason = {})
        : SaveOutcome(std::move(restored)), entryStays(std::move(entry)), entryStaysReason(std::move(reason))
    {
    }

    QString entryStays; // the entry's path; empty when nothing stays
    QString entryStaysReason;
};

// The association settings of the user's desktop. Every question reads the
// settings anew; nothing is cached.
class AssociationBackend {
public:
    virtual ~AssociationBackend() = default;

    // Plain-text files open in the editor.
    virtual bool IsEditorAssociated() const = 0;
    // Plain-text files open in the system's own text editor.
    virtual bool IsNotepadAssociated() const = 0;
    // Whether the desktop has a browser view-source editor setting at all.
    virtual bool viewSourceAvailable() const = 0;
    virtual bool IsViewSourceEditor() const = 0;
    // The editor's entry in the desktop's "send to" / "open with" lists.
    virtual bool sendToShortcutExists() const = 0;

    // Each change says whether it was made, and why not when it was not.
    virtual SaveOutcome AssociateEditor() = 0;
    virtual RestoreOutcome RestoreNotepadAssociation() = 0;
    virtual SaveOutcome SetViewSourceEditor() = 0;
    virtual SaveOutcome RemoveViewSourceEditor() = 0;
    virtual SaveOutcome CreateSendToShortcut() = 0;
    virtual SaveOutcome DeleteSendToShortcut() = 0;
};

} // namespace pellidor

// The file association window over a stand-in desktop: what it shows, when
// Apply is available, and what Apply asks of the desktop.
#include "association.h"

#include "assoc_window.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace pellidor;
using testsupport::control;
using test::openAssoc;

namespace {

// A desktop whose settings the test sets; it records every change asked of
// it and fails those the test names.
struct FakeDesktop final : AssociationBackend {
    // The desktop's current settings, which the five queries below report. The defaults describe a
    // desktop where plain-text files open in Notepad and there is no Send to entry, so the window
    // opens with Option2 checked and ChSendto clear.
    bool editor = false;
    bool notepad = true;
    bool sendTo = false;
    // Names of every change asked for, in the order asked, failed ones included; the tests compare
    // this list whole, so both order and count matter.
    std::vector<std::string> calls;
    std::map<std::string, QString> failures; // change -> its reason
    // Restoring's entry that could not go, and why; none when empty.
    QString entryStays, entryStaysReason;

    // Only these fields and the changes below decide what the queries answer; view source is
    // always reported unavailable and unset, which the first test expects to show as a disabled,
    // unchecked ChSC box.
    bool IsEditorAssociated() const override { return editor; }
    bool IsNotepadAssociated() const override { return notepad; }
    bool viewSourceAvailable() const override { return false; }
    bool IsViewSourceEditor() const override { return false; }
    bool sendToShortcutExists() const override { return sendTo; }

    // Records the change and makes it unless it is to fail.
    SaveOutcome change(const std::string& name, const std::function<void()>& make = [] {})
    {
        // The name is recorded before the failure lookup, so a change that fails still counts as
        // asked. AFailedChangeIsReportedAndTheWindowStaysOpen relies on this to see that all three
        // changes were tried.
        calls.push_back(name);
        // A named failure returns its reason and skips make, so the desktop's state stays as it
        // was.
        if (const auto failure = failures.find(name); failure != failures.end())
            return {false, failure->second};
        // For the view-source changes make stays at its empty default, because this desktop keeps
        // no state for them.
        make();
        return {true, {}};
    }

    // Associating the editor also clears notepad, so the two flags never both read true after a
    // change; that keeps the window's radio options consistent on the next opening.
    SaveOutcome AssociateEditor() override
    {
        return change("AssociateEditor", [this] {
            editor = true;
            notepad = false;
        });
    }
    RestoreOutcome RestoreNotepadAssociation() override
    {
        const SaveOutcome restored = change("RestoreNotepadAssociation", [this] {
            editor = false;
            notepad = true;
        });
        // A successful restore carries the entry that could not be removed and its reason, both
        // empty unless a test sets them. A failed restore carries only the failure.
        return restored ? RestoreOutcome(restored, entryStays, entryStaysReason) : RestoreOutcome(restored);
    }
    SaveOutcome SetViewSourceEditor() override { return change("SetViewSourceEditor"); }
    SaveOutcome RemoveViewSourceEditor() override { return change("RemoveViewSourceEditor"); }
    SaveOutcome CreateSendToShortcut() override
    {
        return change("CreateSendToShortcut", [this] { sendTo = true; });
    }
    SaveOutcome DeleteSendToShortcut() override
    {
        return change("DeleteSendToShortcut", [this] { sendTo = false; });
    }
};

TEST(AssociationWindow, TextsAndTheViewSourceOptionShownDisabled)
{
    FakeDesktop desktop;
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_EQ(window.windowTitle(), "File Association");
        EXPECT_EQ(control<QRadioButton>(window, "Option1")->text(), "Associate Lumbrix with Plain Text files");
        EXPECT_EQ(control<QRadioButton>(window, "Option2")->text(), "Associate Notepad with Plain Text files");
        EXPECT_EQ(control<QCheckBox>(window, "ChSC")->text(), "Internet Explorer Source Code Viewer");
        EXPECT_EQ(control<QCheckBox>(window, "ChSendto")->text(), "Place Lumbrix on Send to menu");
        EXPECT_EQ(control<QPushButton>(window, "cmdApply")->text(), "Apply");
        EXPECT_EQ(control<QPushButton>(window, "cmdCancel")->text(), "Cancel");
        EXPECT_FALSE(control<QCheckBox>(window, "ChSC")->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(window, "ChSC")->isChecked());
    });
}

TEST(AssociationWindow, ShowsTheDesktopsSettingsWithApplyDisabled)
{
    struct Case {
        bool editor, notepad, sendTo;
    };
    // The editor's, the system's own, a third program's.
    for (const Case c : {Case{true, false, true}, Case{false, true, false}, Case{false, false, true}}) {
        // Prints the three flags of the current case, so that a failed expectation names the case
        // it came from.
        SCOPED_TRACE(testing::Message() << c.editor << c.notepad << c.sendTo);
        FakeDesktop desktop;
        desktop.editor = c.editor;
        desktop.notepad = c.notepad;
        desktop.sendTo = c.sendTo;
        openAssoc(desktop, [&](frmAssoc& window) {
            EXPECT_EQ(control<QRadioButton>(window, "Option1")->isChecked(), c.editor);
            EXPECT_EQ(control<QRadioButton>(window, "Option2")->isChecked(), c.notepad);
            EXPECT_EQ(control<QCheckBox>(window, "ChSendto")->isChecked(), c.sendTo);
            // The window has just read the desktop, so nothing differs yet and Apply must be off
            // in every case.
            EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());
        });
    }
}

TEST(AssociationWindow, ApplyIsAvailableOnlyWhileSomethingDiffers)
{
    FakeDesktop desktop;
    openAssoc(desktop, [](frmAssoc& window) {
        // From the defaults, ticking Send to makes the window differ from the desktop, and ticking
        // it again makes it match. Apply follows that difference, not the number of clicks.
        control<QCheckBox>(window, "ChSendto")->click();
        EXPECT_TRUE(control<QPushButton>(window, "cmdApply")->isEnabled());
        control<QCheckBox>(window, "ChSendto")->click();
        EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());

        // Option1 and Option2 are exclusive, so choosing Option1 unchecks Option2; going back to
        // Option2 restores the desktop's own setting and turns Apply off again.
        control<QRadioButton>(window, "Option1")->click();
        EXPECT_TRUE(control<QPushButton>(window, "cmdApply")->isEnabled());
        EXPECT_FALSE(control<QRadioButton>(window, "Option2")->isChecked());
        control<QRadioButton>(window, "Option2")->click();
        EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());
    });
}

TEST(AssociationWindow, ApplyCarriesOutEverySettingAndCloses)
{
    struct Case {
        std::function<void(frmAssoc&)> change;
        std::vector<std::string> calls;
    };
    // Both cases ask for RemoveViewSourceEditor on every Apply. The Send to change is asked only
    // in the case where the box differs from the desktop; in the Option1 case sendTo is untouched
    // and no Send to call appears.
    const std::vector<Case> cases{
        // The chosen option is applied again even when only Send to changed.
        {[](frmAssoc& w) { control<QCheckBox>(w, "ChSendto")->click(); },
         {"RestoreNotepadAssociation", "RemoveViewSourceEditor", "CreateSendToShortcut"}},
        {[](frmAssoc& w) { control<QRadioButton>(w, "Option1")->click(); },
         {"AssociateEditor", "RemoveViewSourceEditor"}},
    };
    for (const Case& c : cases) {
        // A fresh desktop for each case, so calls never carry over from the case before.
        FakeDesktop desktop;
        openAssoc(desktop, [&](frmAssoc& window) {
            c.change(window);
            control<QPushButton>(window, "cmdApply")->click();
            EXPECT_EQ(window.result(), QDialog::Accepted);
        });
        // Checked after openAssoc returns, that is, once the window has closed, so every call
        // Apply made is already recorded.
        EXPECT_EQ(desktop.calls, c.calls);
    }
}

TEST(AssociationWindow, UntickingSendToRemovesTheEntry)
{
    FakeDesktop desktop;
    // With the entry present, clearing the box must ask for DeleteSendToShortcut instead of
    // CreateSendToShortcut.
    desktop.sendTo = true;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"RestoreNotepadAssociation",
                                                       "RemoveViewSourceEditor",
                                                       "DeleteSendToShortcut"}));
}

TEST(AssociationWindow, WithNeitherOptionChosenApplyChangesNoAssociation)
{
    FakeDesktop desktop;
    // With editor and notepad both false, neither radio option starts checked. The calls then hold
    // no association change, only view source and Send to.
    desktop.notepad = false; // a third program has plain-text files
    openAssoc(desktop, [](frmAssoc& window) {
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_EQ(desktop.calls,
              (std::vector<std::string>{"RemoveViewSourceEditor", "CreateSendToShortcut"}));
}

TEST(AssociationWindow, OpensWithTheFocusOutOfSight)
{
    FakeDesktop desktop;
    // Built directly, not through openAssoc, and shown without a modal loop. processEvents lets
    // the show and focus events run before the focus is checked.
    frmAssoc window(desktop, nullptr);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.focusWidget(), control<QWidget>(window, "PicFocus"));
    // PicFocus takes the focus but lies outside the window's rectangle, so no visible control
    // starts out focused.
    EXPECT_FALSE(window.rect().intersects(control<QWidget>(window, "PicFocus")->geometry()));
    EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());
}

TEST(AssociationWindow, AFailedChangeIsReportedAndTheWindowStaysOpen)
{
    FakeDesktop desktop;
    // Two of the three changes fail while RemoveViewSourceEditor succeeds, so the test sees a
    // failure before and after a success.
    desktop.failures["AssociateEditor"] = "/home/ann/.config/mimeapps.list: No space left on device";
    desktop.failures["CreateSendToShortcut"] = "/home/ann/.local/share/applications: Read-only file system";
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option1")->click();
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
        // Not accepted, so the window stays open; Apply stays enabled, so the user can try again
        // with the same choices.
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(control<QPushButton>(window, "cmdApply")->isEnabled());
    });
    // Every setting is tried; each failure is told, in one message.
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"AssociateEditor", "RemoveViewSourceEditor",
                                                       "CreateSendToShortcut"}));
    // ASSERT stops the test here, so last() is read only when exactly one message exists.
    ASSERT_EQ(messages.shown.size(), 1u);
    // The heading is followed by each failure's reason in the order the changes were asked, joined
    // by CRLF.
    EXPECT_EQ(messages.last().text,
              "The file associations could not be changed.\r\n"
              "/home/ann/.config/mimeapps.list: No space left on device\r\n"
              "/home/ann/.local/share/applications: Read-only file system");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.last().parent, "frmAssoc");
}

// Restoring done, but for the desktop entry it could not take away: the
// window says what was done and what stays, and why; alone, as a warning
// after which the window closes, for the change was made; beside a change
// that failed, in the one message of the failures.
TEST(AssociationWindow, ARestoreThatLeavesTheEntryIsToldAsDone)
{
    struct Case {
        const char* name;
        bool sendToFails;
        QString message;
        MsgIcon icon;
        bool closes;
    };
    const QString stays = "The file associations were restored, but the desktop entry "
                          "/home/ann/.local/share/applications/lumbrix.desktop stays: Permission denied";
    const std::vector<Case> cases{
        {"alone", false, stays, MsgIcon::Exclamation, true},
        {"beside a failure", true,
         "The file associations could not be changed.\r\n"
         "/home/ann/.local/share/applications: Read-only file system\r\n" + stays,
         MsgIcon::Critical, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop;
        // The desktop starts with the editor associated, so clicking Option2 asks for
        // RestoreNotepadAssociation. That restore succeeds but reports the entry it left. Clicking
        // ChSendto adds CreateSendToShortcut, which fails only in the second case.
        desktop.editor = true;
        desktop.notepad = false;
        desktop.entryStays = "/home/ann/.local/share/applications/lumbrix.desktop";
        desktop.entryStaysReason = "Permission denied";
        if (c.sendToFails)
            desktop.failures["CreateSendToShortcut"] = "/home/ann/.local/share/applications: Read-only file system";
        RecordingMessages messages;
        openAssoc(desktop, [&](frmAssoc& window) {
            control<QRadioButton>(window, "Option2")->click();
            control<QCheckBox>(window, "ChSendto")->click();
            control<QPushButton>(window, "cmdApply")->click();
            // Compared as a bool, so a single expectation covers both "closes" and "stays open".
            EXPECT_EQ(window.result() == QDialog::Accepted, c.closes);
        });
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().icon, c.icon);
        EXPECT_EQ(messages.last().parent, "frmAssoc");
    }
}

TEST(AssociationWindow, CancelChangesNothing)
{
    FakeDesktop desktop;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option1")->click();
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdCancel")->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    });
    // The options changed, but Cancel asks nothing at all of the desktop, not even the view-source
    // removal that Apply always asks.
    EXPECT_TRUE(desktop.calls.empty());
}

} // namespace

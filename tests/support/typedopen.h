// The program's open dialog itself, run as the program runs it, with a user
// at it: names typed into its file name box, each followed by Enter. The
// tests that scripted runners serve never see this dialog; these see it do
// what it does for a user: take a name the system will not let it look at,
// so that the reader can say why, and enter a folder typed there.
#pragma once

#include "filebytes.h"
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace pellidor::test {

// The program's own modal runner, which shows every window for real, in
// place while the object lives, over any stand-in a fixture installed; the
// stand-in comes back after.
class ProgramsOwnRunner {
public:
    ProgramsOwnRunner() { ModalRunner::install(nullptr); }
    ~ProgramsOwnRunner() { ModalRunner::install(&before_); }
    ProgramsOwnRunner(const ProgramsOwnRunner&) = delete;
    ProgramsOwnRunner& operator=(const ProgramsOwnRunner&) = delete;

private:
    ModalRunner& before_ = ModalRunner::instance();
};

// A user at the next file dialog the program shows while the object lives:
// types the names one after another into its file name box and presses
// Enter after each, for as long as the dialog stays open; with the names
// used up and the dialog still open, presses Cancel. A message box the
// dialog shows is read and closed. Everything happens in the dialog's own
// event loop, as the dialog is shown, so nothing waits on a clock.
//
// Whatever goes wrong, nothing blocks: a second file dialog is cancelled at
// once, and a dialog that could not be answered (one never seen to open,
// such as a desktop's own dialog) is cancelled after kPatience, and the
// test fails.
class FileDialogUser : public QObject {
public:
    // Only a bound that turns a hang into a failure: an answered dialog
    // closes long before.
    static constexpr std::chrono::seconds kPatience{30};

    explicit FileDialogUser(QStringList names) : names_(std::move(names))
    {
        qApp->installEventFilter(this);
        patience_.setSingleShot(true);
        connect(&patience_, &QTimer::timeout, this, [this] { giveUp(); });
        patience_.start(kPatience);
    }
    ~FileDialogUser() override { qApp->removeEventFilter(this); }
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    int dialogsShown() const { return dialogsShown_; }
    // The dialog's folder after each name that left it open.
    const QStringList& foldersShown() const { return foldersShown_; }
    // The texts of the message boxes shown while the object lived.
    const QStringList& boxesShown() const { return boxesShown_; }
    // The names ran out with the dialog still open.
    bool cancelled() const { return cancelled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            boxesShown_ << box->text();
            QMetaObject::invokeMethod(box, [box] { box->reject(); }, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            if (++dialogsShown_ == 1) {
                dialog_ = dialog;
                QMetaObject::invokeMethod(this, [this] { typeNextName(); }, Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void typeNextName()
    {
        if (!dialog_ || !dialog_->isVisible())
            return;
        auto* nameBox = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox) {
            ADD_FAILURE() << "the file dialog has no file name box";
            dialog_->reject();
            return;
        }
        if (names_.isEmpty()) {
            cancelled_ = true;
            dialog_->reject();
            return;
        }
        // The whole name at once, as a paste puts it in: no completion list
        // comes up to take the Enter.
        nameBox->setText(names_.takeFirst());
        pressEnter(nameBox);
        if (dialog_ && dialog_->isVisible()) {
            foldersShown_ << dialog_->directory().absolutePath();
            QMetaObject::invokeMethod(this, [this] { typeNextName(); }, Qt::QueuedConnection);
        }
    }

    static void pressEnter(QWidget* widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // Closes every modal window still open, topmost first, and fails the test.
    void giveUp()
    {
        ADD_FAILURE() << "a modal window was still open after " << kPatience.count()
                      << " s: the file dialog was not answered; closed";
        for (int left = 10; left > 0; --left) {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window)
                break;
            window->reject();
        }
        if (dialog_)
            dialog_->reject();
    }

    QStringList names_;
    QPointer<QFileDialog> dialog_;
    QTimer patience_;
    int dialogsShown_ = 0;
    QStringList foldersShown_;
    QStringList boxesShown_;
    bool cancelled_ = false;
};

// What a user types into the open dialog and what comes of it. Names and
// folders are relative to the folder the dialog starts in.
struct TypedOpen {
    const char* what;
    QStringList typed;        // one after another, each followed by Enter
    QStringList foldersShown; // the dialog's folder after each name that left it open
    QString chosen;           // the name the dialog gives; empty: cancelled
    QString reason;           // what the reader says of it; empty: it reads
    int boxes = 0;            // Qt's own refusals the dialog showed
};

// The start folder of the cases: a link that leads to itself ("loop"), a
// folder ("folder") with a file in it ("folder/report.txt").
class TypedOpenFolder {
public:
    TypedOpenFolder()
    {
        QFile::link(filePath(QStringLiteral("loop")), filePath(QStringLiteral("loop")));
        writeFileBytes(filePath(QStringLiteral("folder/report.txt")), "text");
    }

    QString path() const { return dir_.path(); }
    // The full path of a name the cases give; "." is the folder itself, and
    // no name stays none.
    QString filePath(const QString& name) const
    {
        return name.isEmpty() ? QString() : QDir::cleanPath(dir_.filePath(name));
    }

private:
    QTemporaryDir dir_;
};

inline std::vector<TypedOpen> typedOpens()
{
    return {
        // Qt's dialog would refuse the name with "File not found".
        {"a link that leads to itself", {"loop"}, {}, "loop", qt_error_string(ELOOP)},
        // Qt's dialog enters a folder typed there; the next name is taken in it.
        {"a folder, then a file in it", {"folder", "report.txt"}, {"folder"}, "folder/report.txt", {}},
        // Qt refuses it, the dialog stays open, and the user cancels.
        {"a name that names nothing", {"missing.txt"}, {"."}, {}, {}, 1},
    };
}

// Checks what the user saw of the dialog and the name it gave against the case.
inline void expectTypedOpen(const TypedOpen& c, const TypedOpenFolder& folder, const FileDialogUser& user,
                            const QString& chosen)
{
    ASSERT_EQ(user.dialogsShown(), 1) << "the open dialog did not open, or opened twice";
    QStringList folders;
    for (const QString& name : c.foldersShown)
        folders << folder.filePath(name);
    EXPECT_EQ(user.foldersShown(), folders);
    EXPECT_EQ(user.boxesShown().size(), c.boxes) << user.boxesShown().join(u'|').toStdString();
    EXPECT_EQ(chosen, folder.filePath(c.chosen));
    EXPECT_EQ(user.cancelled(), c.chosen.isEmpty());
}

} // namespace pellidor::test

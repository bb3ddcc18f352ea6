// The open dialog takes every name that is there, also one the system will
// not let it look at, so that the reader can give the reason; a name that
// names nothing keeps Qt's own refusal, and a folder typed there is entered.
#include "filedialog.h"
#include "files.h"
#include "messages.h"
#include "ordinaryuser.h"
#include "typedopen.h"
#include "unreadablenames.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

// Picks the name as a user typing it would and presses Open; the names the
// dialog gives, empty when it stayed open. A message box the dialog shows is
// closed and counted.
struct OpenAttempt {
    QStringList chosen;
    int boxesShown = 0;
};

OpenAttempt pressOpen(const QString& path)
{
    FileDialog dialog(nullptr, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(path);
    OpenAttempt attempt;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++attempt.boxesShown;
            box->reject();
        }
    });
    closer.start(10);
    dialog.accept();
    if (dialog.result() == QDialog::Accepted)
        attempt.chosen = dialog.selectedFiles();
    return attempt;
}

} // namespace

TEST(FileDialog, TakesANameThatIsThereWhateverTheSystemLetsItSee)
{
    QTemporaryDir dir;
    const test::UnreadableNames names(dir.path(), "nsav");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        OpenAttempt attempt;
        const bool ran = test::asItsReader(name, [&] {
            attempt = pressOpen(name.path);
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        EXPECT_EQ(attempt.chosen, QStringList{name.path});
        EXPECT_EQ(attempt.boxesShown, 0);
    }
}

TEST(FileDialog, ANameThatNamesNothingKeepsQtsRefusal)
{
    QTemporaryDir dir;
    const OpenAttempt attempt = pressOpen(dir.filePath("missing.nsav"));
    EXPECT_TRUE(attempt.chosen.isEmpty());
    EXPECT_EQ(attempt.boxesShown, 1);
}

// The dialog the program's own runner shows for an open command, run for real
// with a user typing into it; the name it gives goes on to the reader.
TEST(FileDialog, TheRunnersOpenDialogGivesTheNameTypedAndTheReaderTheReason)
{
    const test::ProgramsOwnRunner programs;
    for (const test::TypedOpen& c : test::typedOpens()) {
        SCOPED_TRACE(c.what);
        const test::TypedOpenFolder folder;
        test::FileDialogUser user(c.typed);
        const QString chosen = ModalRunner::instance().openFileName(nullptr, QStringLiteral("Open"), folder.path(),
                                                                    QStringLiteral("All files (*)"));
        test::expectTypedOpen(c, folder, user, chosen);
        if (!chosen.isEmpty()) {
            EXPECT_EQ(readWholeFile(chosen).error, c.reason);
        }
    }
}

// A program installed where its user cannot write starts as any other: the
// catalogue goes to the user's data folder and no message is shown. A
// catalogue file that cannot be read stops the start-up with its reason.
#include "mainwindow.h"
#include "messages.h"
#include "namedcontrol.h"
#include "ordinaryuser.h"
#include "readonlyfolder.h"
#include "unreadablenames.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellidor;
using pellidor::testsupport::control;

TEST(CatalogueFolder, StartUpBesideAReadOnlyProgramShowsNoMessage)
{
    RecordingMessages messages;
    ScriptedModalRunner runner;
    ReadOnlyFolder program;
    QTemporaryDir home;
    const QString user = home.filePath("Pellidor");

    frmMain window(catalogueFolder(program.path(), user));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
    auto* sizes = control<QComboBox>(window, "cmbSectType");
    EXPECT_EQ(sizes->count(), 62); // the catalogue was read
    EXPECT_EQ(sizes->currentText().trimmed(), "L25x16x3");
    EXPECT_EQ(QDir(user).entryList(QDir::Files), (QStringList{"GOST profile.dat", "Index.ind"}));
    EXPECT_TRUE(QDir(program.path()).isEmpty());
}

// A catalogue file that cannot be read ends the start-up with the file's
// error, its path and the system's reason, at once (a named pipe without a
// writer holds nothing up), and is left as it is.
TEST(CatalogueFolder, ACatalogueFileThatCannotBeReadStopsTheStartUpWithTheReason)
{
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    const test::UnreadableNames names(dir.path(), test::OneFileName{QString::fromUtf8(kProfileDataFileName)});
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        messages.clear();
        const QString before = test::whatIsThere(name.path);
        const bool ran = test::asItsReader(name, [&] {
            frmMain window(QFileInfo(name.path).path());
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        const ErrNo error = name.failsOnRead ? ErrNo::DeviceIOError : ErrNo::PathFileAccessError;
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(" Err # %1 Discription : %2: %3: %4")
                                                    .arg(static_cast<int>(error))
                                                    .arg(QString::fromStdString(describeError(error)), name.path,
                                                         name.reason)});
        EXPECT_EQ(messages.last().title, "Form_Load");
        EXPECT_EQ(test::whatIsThere(name.path), before) << "no catalogue written over it";
    }
}

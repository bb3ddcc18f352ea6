// A program installed where its user cannot write starts as any other: the
// catalogue goes to the user's data folder and no message is shown.
#include "mainwindow.h"
#include "messages.h"
#include "namedcontrol.h"
#include "readonlyfolder.h"

#include <QComboBox>
#include <QDir>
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

// The message and modal-window services record instead of blocking in tests.
#include "messages.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace pellidor;

TEST(Messages, RecordsAndAnswersFromTheQueue)
{
    RecordingMessages messages;
    messages.answers.push_back(MsgAnswer::No);
    EXPECT_EQ(msgBox("Сохранить?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(msgBox("Готово"), MsgAnswer::Ok);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, "Norvex_calculation");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.last().text, "Готово");
}

TEST(ModalRunner, HandsEachWindowToTheScript)
{
    ScriptedModalRunner runner;
    QDialog dialog;
    dialog.setObjectName("frmKoeffOfUse");
    runner.script = [](QDialog& d) { return d.objectName() == "frmKoeffOfUse" ? 1 : 0; };
    EXPECT_EQ(ModalRunner::instance().run(dialog), 1);
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmKoeffOfUse"});
}

// The extra steel parameters window: each value accepted, accepted with a
// warning or rejected by its plausibility band, with its message.
#include "designfixtures.h"
#include "frmparamerty.h"

#include "messages.h"
#include "namedcontrol.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pellidor;
using pellidor::fixtures::defaultSteelInput;
using pellidor::testsupport::control;

namespace {

const QString kSteelOnly = QStringLiteral(
    "Данная версия программы не расчитана на работу с АМг или титаном или чем либо кроме стали !!!");
const QString kDoubtful = QStringLiteral("Параметр принят, но вызывает сомнения!!!");
const QString kRejected = QStringLiteral("Параметр не принят!!!");
// Every message is shown over the window itself.
const QString kWindow = QStringLiteral("frmParamerty");

const RecordingMessages::Shown kFlexNotPositive{
    "Гибкость должна быть числом положительным > 0", "Параметр не принят !!!", MsgIcon::Critical,
    MsgButtons::Ok, kWindow};
const RecordingMessages::Shown kFlexTooLarge{"Гибкость должна быть < 400", "Параметр не принят !!!",
                                             MsgIcon::Critical, MsgButtons::Ok, kWindow};
const RecordingMessages::Shown kDensityDoubtful{
    "Плотность стали, которую Вы указали, вызывает сомнения !\r" + kSteelOnly, kDoubtful,
    MsgIcon::Exclamation, MsgButtons::Ok, kWindow};
const RecordingMessages::Shown kDensityRejected{
    "Плотность стали, которую Вы указали, вызывает серьезные сомнения !\r" + kSteelOnly +
        "\rСверхлегкие или особо тыжелые стали не рассматриваются !!!",
    kRejected, MsgIcon::Critical, MsgButtons::Ok, kWindow};
const RecordingMessages::Shown kYungDoubtful{
    "Модуль Юнга, которую Вы указали, вызывает сомнения !\r" + kSteelOnly, kDoubtful,
    MsgIcon::Exclamation, MsgButtons::Ok, kWindow};
const RecordingMessages::Shown kYungRejected{
    "Модуль Юнга, которую Вы указали, вызывает серьезные сомнения !\r" + kSteelOnly +
        "\rВесьма необычные стали стали не рассматриваются !!!",
    kRejected, MsgIcon::Critical, MsgButtons::Ok, kWindow};

// The caption and the values the window never changes.
QStringList texts(const SteelInput& steel)
{
    return {QString::fromStdString(steel.SteelName), QString::fromStdString(steel.Ry),
            QString::fromStdString(steel.Gn), QString::fromStdString(steel.Yc)};
}

struct Outcome {
    QString limitFlex, density, modulYung;
    std::vector<RecordingMessages::Shown> messages;
    bool closed = false;
};

// Opens the window as the main window does, types the three values and
// presses "Применить".
Outcome apply(const QString& limFlex, const QString& density, const QString& yung)
{
    RecordingMessages messages;
    ScriptedModalRunner runner;
    Outcome outcome;
    runner.script = [&](QDialog& dialog) {
        auto& window = dynamic_cast<frmParamerty&>(dialog);
        EXPECT_EQ(control<QLineEdit>(window, "txtDensity")->text(), "7.850");
        EXPECT_EQ(control<QLineEdit>(window, "txtYung")->text(), "210000");
        EXPECT_EQ(control<QLineEdit>(window, "txtLimFlex")->text(), "150");
        control<QLineEdit>(window, "txtLimFlex")->setText(limFlex);
        control<QLineEdit>(window, "txtDensity")->setText(density);
        control<QLineEdit>(window, "txtYung")->setText(yung);
        control<QPushButton>(window, "cmdApply")->click();
        outcome.closed = dialog.result() == QDialog::Accepted;
        return dialog.result();
    };
    const SteelInput steel = frmParamerty::showParamerty(defaultSteelInput()).value_or(SteelInput{});
    outcome.limitFlex = QString::fromStdString(steel.LimitSlenderness);
    outcome.density = QString::fromStdString(steel.Density);
    outcome.modulYung = QString::fromStdString(steel.YoungModulus);
    EXPECT_EQ(texts(steel), texts(defaultSteelInput())) << "the values the window never changes";
    outcome.messages = messages.shown;
    return outcome;
}

struct BandCase {
    const char* name;
    QString limFlex, density, yung;
    QString expectLimitFlex, expectDensity, expectYung;
    std::vector<RecordingMessages::Shown> expectMessages;
};

bool sameMessage(const RecordingMessages::Shown& a, const RecordingMessages::Shown& b)
{
    return a.text == b.text && a.title == b.title && a.icon == b.icon && a.buttons == b.buttons &&
           a.parent == b.parent;
}

} // namespace

TEST(ExtraSteelParameters, EachValueIsJudgedByItsBand)
{
    const std::vector<BandCase> cases{
        {"all accepted; density in default form", "150", "7.850", "210000", "150", "7,85", "210000", {}},
        {"slenderness rounded half to even", "1.5", "7", "180000", "2", "7", "180000", {}},
        {"slenderness with a decimal comma", "150,4", "9", "300000", "150", "9", "300000", {}},
        {"slenderness 399.5 rounds to 400", "399.5", "7.85", "210000", "150", "7,85", "210000", {kFlexTooLarge}},
        {"slenderness 0.5 rounds to 0", "0.5", "7.85", "210000", "150", "7,85", "210000", {kFlexNotPositive}},
        {"slenderness not a number", "abc", "7.85", "210000", "150", "7,85", "210000", {kFlexNotPositive}},
        {"density 4 is doubtful", "150", "4", "210000", "150", "4", "210000", {kDensityDoubtful}},
        {"density 6.99 is doubtful", "150", "6,99", "210000", "150", "6,99", "210000", {kDensityDoubtful}},
        {"density 3.99 rejected", "150", "3.99", "210000", "150", "7.850", "210000", {kDensityRejected}},
        {"density 9.01 rejected", "150", "9.01", "210000", "150", "7.850", "210000", {kDensityRejected}},
        {"E 100000 is doubtful", "150", "7.85", "100000", "150", "7,85", "100000", {kYungDoubtful}},
        {"E 179999 is doubtful", "150", "7.85", "179999", "150", "7,85", "179999", {kYungDoubtful}},
        {"E just below 100000 rejected", "150", "7.85", "99999.9", "150", "7,85", "210000", {kYungRejected}},
        {"E just above 300000 rejected", "150", "7.85", "300000.1", "150", "7,85", "210000", {kYungRejected}},
        {"three rejections in order", "0", "2", "50000", "150", "7.850", "210000",
         {kFlexNotPositive, kDensityRejected, kYungRejected}},
        {"accepted values written beside a rejected one", "200", "5", "400000", "200", "5", "210000",
         {kDensityDoubtful, kYungRejected}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = apply(c.limFlex, c.density, c.yung);
        EXPECT_EQ(outcome.limitFlex, c.expectLimitFlex) << c.name;
        EXPECT_EQ(outcome.density, c.expectDensity) << c.name;
        EXPECT_EQ(outcome.modulYung, c.expectYung) << c.name;
        EXPECT_TRUE(outcome.closed) << c.name;
        ASSERT_EQ(outcome.messages.size(), c.expectMessages.size()) << c.name;
        for (std::size_t i = 0; i < c.expectMessages.size(); ++i)
            EXPECT_TRUE(sameMessage(outcome.messages[i], c.expectMessages[i]))
                << c.name << ": message " << i << " " << outcome.messages[i].text.toStdString();
    }
}

TEST(ExtraSteelParameters, ClosingWithoutApplyGivesNothing)
{
    ScriptedModalRunner runner;
    runner.script = [](QDialog& dialog) {
        auto& window = dynamic_cast<frmParamerty&>(dialog);
        control<QLineEdit>(window, "txtLimFlex")->setText("200");
        return 0;
    };
    EXPECT_FALSE(frmParamerty::showParamerty(defaultSteelInput()));
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmParamerty"});
}

// The extra steel parameters window.
#include "frmparamerty.h"

#include "controls.h"
#include "messages.h"
#include "numtext.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellidor {

namespace {

// Title for a value that lands in a band's warning range; applyValue still stores such a value
// after showing the warning.
const QString kDoubtfulTitle = QStringLiteral("Параметр принят, но вызывает сомнения!!!");
const QString kRejectedTitle = QStringLiteral("Параметр не принят!!!");
// A separate title used only by applyLimitFlex, for both of its rejection messages.
const QString kLimitFlexRejectedTitle = QStringLiteral("Параметр не принят !!!");
// Appended to both the warning and the rejection text of the density band and the Young's modulus
// band.
const QString kSteelOnly = QStringLiteral(
    "Данная версия программы не расчитана на работу с АМг или титаном или чем либо кроме стали !!!");

// A material value: accepted silently inside [acceptFrom, acceptTo], with a
// warning in [warnFrom, acceptFrom), rejected elsewhere.
struct PlausibilityBand {
    double warnFrom;
    double acceptFrom;
    double acceptTo;
    QString warning;
    QString rejection;
};

// Result of judge: Accepted stores the value silently, Doubtful stores it after a warning,
// Rejected leaves the target untouched.
enum class Verdict { Accepted, Doubtful, Rejected };

// With the density band (4, 7, 9): 8 is Accepted, 9 is Accepted because the upper end is
// inclusive, 5 is Doubtful, and 3 or 9.5 are Rejected. There is no warning range above acceptTo,
// so anything past it is rejected outright. A NaN fails every comparison and is Rejected.
Verdict judge(double value, const PlausibilityBand& band)
{
    if (value >= band.acceptFrom && value <= band.acceptTo)
        return Verdict::Accepted;
    if (value >= band.warnFrom && value < band.acceptFrom)
        return Verdict::Doubtful;
    return Verdict::Rejected;
}

// Density in the window's unit: 7 to 9 is taken silently, 4 up to just under 7 is taken with a
// warning, and anything else is refused.
const PlausibilityBand kDensityBand{
    4.0, 7.0, 9.0,
    QStringLiteral("Плотность стали, которую Вы указали, вызывает сомнения !\r") + kSteelOnly,
    QStringLiteral("Плотность стали, которую Вы указали, вызывает серьезные сомнения !\r") + kSteelOnly +
        QStringLiteral("\rСверхлегкие или особо тыжелые стали не рассматриваются !!!")};

// Young's modulus in the window's unit: 180000 to 300000 is taken silently, 100000 up to just
// under 180000 is taken with a warning, and the rest is refused.
const PlausibilityBand kModulYungBand{
    100000.0, 180000.0, 300000.0,
    QStringLiteral("Модуль Юнга, которую Вы указали, вызывает сомнения !\r") + kSteelOnly,
    QStringLiteral("Модуль Юнга, которую Вы указали, вызывает серьезные сомнения !\r") + kSteelOnly +
        QStringLiteral("\rВесьма необычные стали стали не рассматриваются !!!")};

// Exclusive upper bound: applyLimitFlex compares with >=, so 400 itself is refused.
constexpr double kLimitFlexBelow = 400.0;

double readNumber(const QLineEdit* box)
{
    return StrToDouble(box->text().toStdString());
}

// Takes the value unless rejected; a doubtful value is taken after its
// warning. The messages are the box's window's.
void applyValue(const QLineEdit* box, const PlausibilityBand& band, std::string& target)
{
    const double value = readNumber(box);
    switch (judge(value, band)) {
    case Verdict::Rejected:
        msgBox(box->window(), band.rejection, MsgButtons::Ok, MsgIcon::Critical, kRejectedTitle);
        return;
    case Verdict::Doubtful:
        msgBox(box->window(), band.warning, MsgButtons::Ok, MsgIcon::Exclamation, kDoubtfulTitle);
        break;
    case Verdict::Accepted:
        break;
    }
    target = formatNumber(value);
}

QLineEdit* valueBox(const char* name, const QString& tooltip, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tooltip);
    return box;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A value box with its unit label on the right.
QHBoxLayout* withUnit(QLineEdit* box, QLabel* unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(unit);
    return row;
}

} // namespace

// The window lives on the stack, so the steel is copied out before it is destroyed. cmdApply_Click
// always accepts, so pressing Apply yields a steel even when every value was refused; in that case
// it is the given steel unchanged.
std::optional<SteelInput> frmParamerty::showParamerty(const SteelInput& steel, QWidget* parent)
{
    frmParamerty window(steel, parent);
    if (ModalRunner::instance().run(window) != QDialog::Accepted)
        return std::nullopt;
    return window.steel();
}

frmParamerty::frmParamerty(const SteelInput& steel, QWidget* parent)
    : QDialog(parent), steel_(steel)
{
    setObjectName("frmParamerty");
    setWindowTitle(QStringLiteral("Дополнительные параметры стали"));

    txtYung = valueBox("txtYung", QStringLiteral("Модуль Юнга для стали"), this);
    txtDensity = valueBox("txtDensity",
                          QStringLiteral("Плотность стали для расчета массы металлопроката фермы"),
                          this);
    txtLimFlex = valueBox("txtLimFlex", QStringLiteral("Задавайте значение в виде целого числа"), this);
    cmdApply = new QPushButton(QStringLiteral("Применить"), this);
    cmdApply->setObjectName("cmdApply");

    auto* materials = new QFormLayout;
    materials->addRow(namedLabel("Label1", QStringLiteral("Модуль Юнга для стали :"), this),
                      withUnit(txtYung, namedLabel("Label3", QStringLiteral("МПа"), this)));
    materials->addRow(namedLabel("Label2", QStringLiteral("Плотность стали :"), this),
                      withUnit(txtDensity, namedLabel("Label4", QStringLiteral("т / м. куб."), this)));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* slenderness = new QFormLayout;
    slenderness->addRow(
        namedLabel("Label5", QStringLiteral("Предельная гибкость сжатого элемента :"), this),
        txtLimFlex);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(materials);
    layout->addWidget(line);
    layout->addLayout(slenderness);
    layout->addWidget(cmdApply, 0, Qt::AlignRight);

    // The boxes start from the steel's stored texts, so an untouched value goes through the same
    // checks again on Apply.
    txtDensity->setText(QString::fromStdString(steel.Density));
    txtYung->setText(QString::fromStdString(steel.YoungModulus));
    txtLimFlex->setText(QString::fromStdString(steel.LimitSlenderness));
    controls::on(cmdApply, [this] { cmdApply_Click(); });
}

// Each value is judged on its own; the window closes whatever the outcome.
void frmParamerty::cmdApply_Click()
{
    // The three checks run in this order and each may show its own message box, so up to three
    // boxes can appear before the window closes. A refused value does not stop the others from
    // being stored.
    applyLimitFlex();
    applyDensity();
    applyModulYung();
    accept();
}

void frmParamerty::applyLimitFlex()
{
    // The checks apply to the rounded number, not the typed text, so a value that rounds to 0 or
    // to 400 is refused even if the typed number was inside the range.
    const double n = roundHalfEven(readNumber(txtLimFlex));
    if (n <= 0.0) {
        msgBox(this, QStringLiteral("Гибкость должна быть числом положительным > 0"),
               MsgButtons::Ok, MsgIcon::Critical, kLimitFlexRejectedTitle);
    } else if (n >= kLimitFlexBelow) {
        msgBox(this, QStringLiteral("Гибкость должна быть < 400"), MsgButtons::Ok, MsgIcon::Critical,
               kLimitFlexRejectedTitle);
    } else {
        // n is whole and lies between 0 and 400 here, so the int cast loses nothing. The value is
        // stored as plain integer text rather than through formatNumber.
        steel_.LimitSlenderness = std::to_string(static_cast<int>(n));
    }
}

void frmParamerty::applyDensity()
{
    applyValue(txtDensity, kDensityBand, steel_.Density);
}

void frmParamerty::applyModulYung()
{
    applyValue(txtYung, kModulYungBand, steel_.YoungModulus);
}

} // namespace pellidor

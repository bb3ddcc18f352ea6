// The main window's save and restore commands: the design (and the window's
// pending input) into a parameter file, and a checked file pushed back through
// the same handlers the user's own choices run.
#include "mainwindow.h"
#include "paramfile.h"

#include "controls.h"
#include "loadcase.h"
#include "messages.h"
#include "pictures.h"
#include "regional.h"
#include "shapes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pellidor {

namespace {

// ---- The window as a saved design ---------------------------------------------

double boxNumber(const QLineEdit* box)
{
    return StrToDouble(box->text().toStdString());
}

std::int16_t flagOf(bool on)
{
    return on ? 1 : 0;
}

// The display index of the last checked member-group option; 0 when none is.
std::int16_t checkedGroupOption(const frmMain& w)
{
    std::int16_t option = 0;
    for (int i = 0; i < kGroupCount; ++i)
        if (w.optElementSection[i]->isChecked())
            option = static_cast<std::int16_t>(i + 1);
    return option;
}

// The loads the user entered: an own-weight load that a calculation added is
// not part of the design, and the next calculation adds it afresh.
void putUserLoads(const Design& design, ApplParameters& p)
{
    p.Pup = design.Pup;
    p.Qup = userPanelLoads(design, Chord::Upper);
    p.Pdwn = design.Pdwn;
    p.Qdwn = userPanelLoads(design, Chord::Lower);
}

// The span, height, end panel and panel count as the boxes show them, which
// the design takes only at the next geometry check.
ApplParameters windowParameters(const frmMain& w)
{
    const Design& design = w.design();
    ApplParameters p;
    p.TrussType = static_cast<std::int16_t>(design.MainInput.TrussType);
    p.UpPoyasBracing = design.MainInput.UpPoyasBracing;
    p.DownPoyasBracing = design.MainInput.DownPoyasBracing;
    p.Span = boxNumber(w.txtLengthF);
    p.Height = boxNumber(w.txtHight);
    p.PanelCount = static_cast<std::int32_t>(
        roundHalfEven(StrToDouble(w.cmbPanelNum->currentText().toStdString())));
    p.SupportPanelLength = boxNumber(w.txtLenOporn);
    if (p.SupportPanelLength == 0.0)
        p.SupportPanelLength = checkedDiv(p.Span, p.PanelCount);
    p.SteelName = QString::fromStdString(design.Steel.SteelName);
    const SteelValues steel = readSteelValues(design.Steel);
    p.Ry = steel.Ry;
    p.Density = steel.Density;
    p.YoungModulus = steel.YoungModulus;
    p.LimitSlenderness = steel.LimitSlenderness;
    p.Gn = steel.Gn;
    p.Yc = steel.Yc;
    const DesignSwitches& switches = design.Switches;
    p.DeflectionCheck = flagOf(switches.DeflectionCheck);
    p.DeflectionLimit = QString::fromStdString(switches.DeflectionLimit);
    p.DeflectionOnUpperChord = flagOf(switches.DeflectionOnUpperChord);
    p.CurrentGroupOption = checkedGroupOption(w);
    p.Sections = design.Sections;
    p.DynamicLoads = flagOf(switches.DynamicLoads);
    p.OwnWeight = flagOf(switches.OwnWeight);
    p.AllPanels = flagOf(w.chkAllPanels->isChecked());
    putUserLoads(design, p);
    p.NodeLoadMode = design.LoadInputKind == LoadKind::NodeForce ? 1 : 0;
    return p;
}

// ---- A saved design back into the window --------------------------------------
// Each step sets controls from code, so their handlers run as for the user.

// The value's text when it is above 0, else the default.
QString positiveOr(double value, const char* fallback)
{
    return value > 0 ? numberText(value) : QString::fromUtf8(fallback);
}

void restoreBracing(std::int16_t& stored, const std::array<QRadioButton*, 4>& options, int code)
{
    stored = static_cast<std::int16_t>(code);
    controls::uncheckAll({options[0], options[1], options[2], options[3]});
    controls::setChecked(options[code - 1], true);
}

void restoreGeometry(frmMain& w, const ApplParameters& r)
{
    controls::setText(w.txtLengthF, positiveOr(r.Span, "20"));
    controls::setText(w.txtHight, positiveOr(r.Height, "1.5"));
    controls::selectText(w.cmbPanelNum,
                         r.PanelCount >= 2 ? QString::number(r.PanelCount) : QStringLiteral("12"));
    controls::setText(w.txtLenOporn, positiveOr(r.SupportPanelLength, ""));
}

// The limit and the chord are taken only with the check on; otherwise they
// stay as they were.
void restoreDeflection(frmMain& w, const ApplParameters& r)
{
    controls::setChecked(w.chkProgib, r.DeflectionCheck != 0);
    if (!w.chkProgib->isChecked())
        return;
    controls::selectText(w.cmbLenlim, r.DeflectionLimit);
    const bool upper = r.DeflectionOnUpperChord != 0;
    controls::setChecked(upper ? w.optBP : w.optNP, true);
    controls::setChecked(upper ? w.optNP : w.optBP, false);
}

void restoreSteel(frmMain& w, const ApplParameters& r)
{
    w.showSteelName(r.SteelName);
    if (r.Ry > 0) {
        controls::setText(w.txtRy, numberText(r.Ry));
    } else {
        controls::setText(w.txtRy, QStringLiteral("240"));
        w.showSteelName(QStringLiteral("Cталь Вст3")); // a Latin C, as always shown
    }
    controls::setText(w.txtModulYung, positiveOr(r.YoungModulus, "210000"));
    controls::setText(w.txtDensitSteel, positiveOr(r.Density, "7.850"));
    controls::setText(w.txtNadegnost, positiveOr(r.Gn, "1"));
    controls::setText(w.txtUsloviyaRabot, positiveOr(r.Yc, "0.9"));
    controls::setText(w.txtLimitFlex, positiveOr(r.LimitSlenderness, "150"));
}

void restoreSections(frmMain& w, const ApplParameters& r)
{
    w.design().Sections = r.Sections;
    for (int i = 1; i <= kGroupCount; ++i) {
        const MemberSection& s = w.design().Sections[displayGroup(i)];
        w.lblProfilName[i - 1]->setText(QString::fromStdString(s.Profile.Name));
        w.imgProfileSec[i - 1]->setPicture(pictures::layoutPicture(s.SectKind), s.SectKind);
    }
}

// The group is shown exactly once: checking an unchecked option shows it.
void restoreCurrentGroup(frmMain& w, int option)
{
    QRadioButton* button = w.optElementSection[option - 1];
    if (button->isChecked())
        w.optElementSection_Click(option);
    else
        controls::setChecked(button, true);
}

void restoreLoads(frmMain& w, const ApplParameters& r)
{
    Design& design = w.design();
    design.Pup = r.Pup;
    design.Qup = r.Qup;
    design.Pdwn = r.Pdwn;
    design.Qdwn = r.Qdwn;
    // The file holds the user's loads: no own-weight load is in them now.
    design.OwnWeightAdded = false;
    // Arrays of a file edited by hand are fitted to the truss like any others.
    w.ReDimLoadArrays();
}

void restoreLoadKind(frmMain& w, bool nodeForces)
{
    w.design().LoadInputKind = nodeForces ? LoadKind::NodeForce : LoadKind::PanelLoad;
    w.imgPForce->setBorderStyle(nodeForces ? 1 : 0);
    w.imgDistForce->setBorderStyle(nodeForces ? 0 : 1);
}

void restoreWindow(frmMain& w, const ApplParameters& r)
{
    w.imgNorvexType_Click(r.TrussType);
    restoreBracing(w.design().MainInput.UpPoyasBracing, w.optUpPoyas, r.UpPoyasBracing);
    restoreBracing(w.design().MainInput.DownPoyasBracing, w.optDownPoyas, r.DownPoyasBracing);
    restoreGeometry(w, r);
    restoreDeflection(w, r);
    restoreSteel(w, r);
    restoreSections(w, r);
    restoreCurrentGroup(w, r.CurrentGroupOption);
    controls::setChecked(w.chkDinloadEnable, r.DynamicLoads != 0);
    controls::setChecked(w.chkOwnWeight, r.OwnWeight != 0);
    restoreLoads(w, r);
    const bool nodeForces = r.NodeLoadMode != 0;
    restoreLoadKind(w, nodeForces);
    controls::setChecked(w.tglUpPoyas, true);
    controls::setChecked(w.tglDwnPoyas, false);
    w.RedrawLoadScheme();
    if (!nodeForces)
        controls::setChecked(w.chkAllPanels, r.AllPanels != 0);
}

QStringList listItems(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

const QString kDialogTitle = QString::fromUtf8(kParamFileDialogTitle);
const QString kExtension = QString::fromUtf8(kParamFileExtension);
const QString kDescription = QString::fromUtf8(kParamFileDescription);

} // namespace

void frmMain::SaveParam_Click()
{
    trapVoid(Messages::instance(), "Save comand", [this] {
        const QString name =
            AskSaveFileName(this, kDialogTitle, kExtension, kDescription, ParamFileName);
        if (name.isEmpty() || name == QStringLiteral(" ")) {
            msgBox(QStringLiteral("Сохранение отменено !"));
            return;
        }
        ParamFileName = name;
        WriteApplParameters(name, windowParameters(*this));
    });
}

// The file is read and checked whole before anything in the window changes.
void frmMain::Restore_Click()
{
    trapVoid(Messages::instance(), "Restore comand", [this] {
        const QString name =
            AskOpenFileName(this, kDialogTitle, kExtension, kDescription, ParamFileName);
        if (name.isEmpty()) {
            msgBox(QStringLiteral("Указаный файл не найден ! Восстановление отменено !"));
            return;
        }
        ParamFileName = name;
        const auto restored =
            ReadApplParameters(name, ParamFileChoices{ProfileFamilies, listItems(cmbLenlim)});
        if (restored)
            restoreWindow(*this, *restored);
    });
}

} // namespace pellidor

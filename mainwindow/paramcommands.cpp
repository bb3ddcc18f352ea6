// The main window's save and restore commands: the design into a parameter
// file, and the design of a checked file shown through the same handlers the
// user's own choices run.
#include "mainwindow.h"
#include "designparams.h"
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

// ---- A restored design shown ---------------------------------------------------
// Each step sets controls from code to the restored design's values, so their
// handlers run as for the user and write the values into the window's design.

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

void restoreBracing(std::int16_t& stored, const std::array<QRadioButton*, 4>& options, int code)
{
    stored = static_cast<std::int16_t>(code);
    controls::uncheckAll({options[0], options[1], options[2], options[3]});
    controls::setChecked(options[code - 1], true);
}

void restoreGeometry(frmMain& w, const GeometryInput& r)
{
    controls::setText(w.txtLengthF, text(r.Span));
    controls::setText(w.txtHight, text(r.Height));
    controls::selectText(w.cmbPanelNum, text(r.PanelCount));
    controls::setText(w.txtLenOporn, text(r.SupportPanelLength));
}

// With the check off the limit and the chord stay as they were.
void restoreDeflection(frmMain& w, const DesignSwitches& r)
{
    controls::setChecked(w.chkProgib, r.DeflectionCheck);
    if (!r.DeflectionCheck)
        return;
    controls::selectText(w.cmbLenlim, text(r.DeflectionLimit));
    const bool upper = r.DeflectionOnUpperChord;
    controls::setChecked(upper ? w.optBP : w.optNP, true);
    controls::setChecked(upper ? w.optNP : w.optBP, false);
}

void restoreSections(frmMain& w, const SectionSet& sections)
{
    w.design().Sections = sections;
    for (int i = 1; i <= kGroupCount; ++i) {
        const MemberSection& s = sections[displayGroup(i)];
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

void restoreLoads(frmMain& w, const Design& r)
{
    Design& design = w.design();
    design.MainInput.Pup = r.MainInput.Pup;
    design.MainInput.Qup = r.MainInput.Qup;
    design.MainInput.Pdwn = r.MainInput.Pdwn;
    design.MainInput.Qdwn = r.MainInput.Qdwn;
    design.OwnWeight.Added = r.OwnWeight.Added;
    // Arrays of a file edited by hand are fitted to the truss like any others.
    w.ReDimLoadArrays();
}

void restoreLoadKind(frmMain& w, LoadKind kind)
{
    const bool nodeForces = kind == LoadKind::NodeForce;
    w.design().LoadInputKind = kind;
    w.imgPForce->setBorderStyle(nodeForces ? 1 : 0);
    w.imgDistForce->setBorderStyle(nodeForces ? 0 : 1);
}

void restoreWindow(frmMain& w, const Design& r)
{
    w.imgNorvexType_Click(r.MainInput.TrussType);
    restoreBracing(w.design().MainInput.UpPoyasBracing, w.optUpPoyas, r.MainInput.UpPoyasBracing);
    restoreBracing(w.design().MainInput.DownPoyasBracing, w.optDownPoyas, r.MainInput.DownPoyasBracing);
    restoreGeometry(w, r.Geometry);
    restoreDeflection(w, r.Switches);
    w.applySteel(r.Steel);
    restoreSections(w, r.Sections);
    restoreCurrentGroup(w, r.CurrentGroup);
    controls::setChecked(w.chkDinloadEnable, r.Switches.DynamicLoads);
    controls::setChecked(w.chkOwnWeight, r.Switches.OwnWeight);
    restoreLoads(w, r);
    restoreLoadKind(w, r.LoadInputKind);
    controls::setChecked(w.tglUpPoyas, r.ActiveChord == Chord::Upper);
    controls::setChecked(w.tglDwnPoyas, r.ActiveChord == Chord::Lower);
    w.RedrawLoadScheme();
    if (r.LoadInputKind == LoadKind::PanelLoad)
        controls::setChecked(w.chkAllPanels, r.AllPanels);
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
        WriteApplParameters(name, paramsOf(design_));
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
            restoreWindow(*this, designOf(*restored, design_));
    });
}

} // namespace pellidor

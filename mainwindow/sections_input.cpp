// The sections tab's handlers: showing a member group, and the layout,
// family, size and gap choices that write into the current group's section.
#include "mainwindow.h"

#include "controls.h"
#include "messages.h"
#include "pictures.h"
#include "sectionchoice.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace pellidor {

namespace {

// Display index 1..5 of the group shown; 0 when none is.
int currentGroupOption(const frmMain& w)
{
    return w.design().CurrentGroup;
}

// The section of the current group; none while no group is current.
MemberSection* currentSection(frmMain& w)
{
    const int option = currentGroupOption(w);
    return option == 0 ? nullptr : &w.design().Sections[displayGroup(option)];
}

std::vector<Line*> overlayLines(const frmMain& w, SectionGroup group)
{
    switch (group) {
    case SectionGroup::UpperChord: return {w.linUpPoyas};
    case SectionGroup::LowerChord: return {w.linDownPoyas};
    case SectionGroup::Diagonals: return {w.linRaskos.begin(), w.linRaskos.end()};
    case SectionGroup::Verticals: return {w.linStoyka.begin(), w.linStoyka.end()};
    case SectionGroup::SupportDiagonals: return {w.linOpornRaskos};
    }
    return {};
}

// The lines of the group red, every other overlay line black.
void showGroupInScheme(const frmMain& w, int displayIndex)
{
    for (int i = 1; i <= kGroupCount; ++i)
        for (Line* line : overlayLines(w, displayGroup(i)))
            line->setColorValue(i == displayIndex ? kColorRed : kColorBlack);
}

void markLayoutPicture(frmMain& w, int layout)
{
    for (int i = 0; i < kSectKindCount; ++i)
        showChosen(w.imgProfileSecSelect[i], w.framProfsec[i], false);
    showChosen(at1(w.imgProfileSecSelect, layout), at1(w.framProfsec, layout), true);
}

// The paired layouts show their section drawing, the others their own picture.
void showLayoutPreview(frmMain& w, int layout)
{
    if (const int drawing = pictures::pairedSectionBitmap(layout))
        w.imgProfView->setPicture(pictures::bitmap(drawing), drawing);
    else
        w.imgProfView->setPicture(pictures::layoutPicture(layout), layout);
}

void fillSizeList(frmMain& w, int family)
{
    w.cmbSectType->clear();
    for (const std::string& name : sizeNames(w.ProfileFamilies, family))
        w.cmbSectType->addItem(QString::fromStdString(name));
}

QString familyName(const frmMain& w, int family)
{
    return QString::fromStdString(at1(w.ProfileFamilies, family).Name);
}

// The two profile lists for a layout; the family selection gives the current
// group the layout's first family and that family's first size.
void FillProfileLists(frmMain& w, int layout)
{
    w.cmbTypeProfile->clear();
    w.cmbSectType->clear();
    if (!isSectionLayout(layout)) {
        msgBox(QString::fromStdString(unexpectedLayoutMessage()), MsgButtons::Ok, MsgIcon::Critical,
               QString::fromUtf8(kProgramTitle));
        return;
    }
    for (int family : layoutFamilies(layout))
        w.cmbTypeProfile->addItem(familyName(w, family));
    controls::select(w.cmbTypeProfile, 0);
}

} // namespace

void frmMain::showProfileNames()
{
    for (int i = 1; i <= kGroupCount; ++i)
        at1(lblProfilName, i)->setText(QString::fromStdString(design_.Sections[displayGroup(i)].Profile.Name));
}

void frmMain::optElementSection_Click(int index)
{
    design_.CurrentGroup = index;
    trapVoid(Messages::instance(), "optElementSection_Click", [&] {
        if (index >= 1 && index <= kGroupCount)
            showGroupInScheme(*this, index);
        // The choices below write into the group; work from its values as shown.
        const MemberSection kept = design_.Sections[displayGroup(index)];
        markLayoutPicture(*this, kept.SectKind);
        cmbGdist->setEnabled(kept.Paired);
        if (kept.Paired) {
            const QString gap = QString::fromStdString(formatNumber(kept.Gap));
            cmbGdist->addItem(gap);
            controls::selectText(cmbGdist, gap);
        }
        showLayoutPreview(*this, kept.SectKind);
        FillProfileLists(*this, kept.SectKind);
        fillSizeList(*this, kept.FamilyIndex);
        controls::selectText(cmbTypeProfile, familyName(*this, kept.FamilyIndex));
        const ProfileRecord& size = at1(at1(ProfileFamilies, kept.FamilyIndex).Profiles, kept.SizeIndex);
        controls::selectText(cmbSectType, QString::fromStdString(size.Name));
    });
}

void frmMain::imgProfileSecSelect_Click(int index)
{
    trapVoid(Messages::instance(), "imgProfileSecSelect_Click", [&] {
        markLayoutPicture(*this, index);
        if (MemberSection* section = currentSection(*this)) {
            at1(imgProfileSec, currentGroupOption(*this))
                ->setPicture(pictures::layoutPicture(index), index);
            chooseLayout(*section, index, StrToDouble(cmbGdist->currentText().toStdString()));
        }
        showLayoutPreview(*this, index);
        cmbGdist->setEnabled(isPairedLayout(index));
        FillProfileLists(*this, index);
        RemoveOwnWeightLoad();
    });
}

void frmMain::cmbTypeProfile_Click()
{
    trapVoid(Messages::instance(), "cmbTypeProfile_Click", [&] {
        const QString chosen = cmbTypeProfile->currentText();
        cmbTypeProfile->setToolTip(chosen);
        const int family = familyPositionByName(ProfileFamilies, chosen.toStdString());
        fillSizeList(*this, family);
        if (MemberSection* section = currentSection(*this))
            chooseFamily(*section, ProfileFamilies, family);
        controls::select(cmbSectType, 0);
        RemoveOwnWeightLoad();
    });
}

void frmMain::cmbSectType_Click()
{
    trapVoid(Messages::instance(), "cmbSectType_Click", [&] {
        const QString chosen = cmbSectType->currentText();
        if (MemberSection* section = currentSection(*this)) {
            at1(lblProfilName, currentGroupOption(*this))->setText(chosen);
            chooseSize(*section, ProfileFamilies, chosen.toStdString(), Messages::instance());
        }
        RemoveOwnWeightLoad();
    });
}

void frmMain::cmbGdist_Click()
{
    trapVoid(Messages::instance(), "cmbGdist_Click", [&] {
        if (MemberSection* section = currentSection(*this))
            section->Gap = StrToDouble(cmbGdist->currentText().toStdString());
    });
}

} // namespace pellidor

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

QString familyName(const ProfileFamilyList& families, int family)
{
    return QString::fromStdString(at1(families, family).Name);
}

} // namespace

std::vector<Line*> frmMain::overlayLines(SectionGroup group) const
{
    switch (group) {
    case SectionGroup::UpperChord: return {linUpPoyas};
    case SectionGroup::LowerChord: return {linDownPoyas};
    case SectionGroup::Diagonals: return {linRaskos.begin(), linRaskos.end()};
    case SectionGroup::Verticals: return {linStoyka.begin(), linStoyka.end()};
    case SectionGroup::SupportDiagonals: return {linOpornRaskos};
    }
    return {};
}

// The lines of the group red, every other overlay line black.
void frmMain::showGroupInScheme(int displayIndex)
{
    for (int i = 1; i <= kGroupCount; ++i)
        for (Line* line : overlayLines(displayGroup(i)))
            line->setColorValue(i == displayIndex ? kColorRed : kColorBlack);
}

void frmMain::markLayoutPicture(int layout)
{
    for (int i = 0; i < kSectKindCount; ++i)
        showChosen(imgProfileSecSelect[i], framProfsec[i], false);
    showChosen(at1(imgProfileSecSelect, layout), at1(framProfsec, layout), true);
}

// The paired layouts show their section drawing, the others their own picture.
void frmMain::showLayoutPreview(int layout)
{
    if (const int drawing = pictures::pairedSectionBitmap(layout))
        imgProfView->setPicture(pictures::bitmap(drawing), drawing);
    else
        imgProfView->setPicture(pictures::layoutPicture(layout), layout);
}

void frmMain::fillSizeList(int family)
{
    cmbSectType->clear();
    for (const std::string& name : sizeNames(ProfileFamilies, family))
        cmbSectType->addItem(QString::fromStdString(name));
}

// The two profile lists for a layout; the family selection gives the current
// group the layout's first family and that family's first size.
void frmMain::FillProfileLists(int layout)
{
    cmbTypeProfile->clear();
    cmbSectType->clear();
    if (!isSectionLayout(layout)) {
        msgBox(QString::fromStdString(unexpectedLayoutMessage()), MsgButtons::Ok, MsgIcon::Critical,
               QString::fromUtf8(kProgramTitle));
        return;
    }
    for (int family : layoutFamilies(layout))
        cmbTypeProfile->addItem(familyName(ProfileFamilies, family));
    controls::select(cmbTypeProfile, 0);
}

void frmMain::showProfileNames()
{
    for (int i = 1; i <= kGroupCount; ++i) {
        const MemberSection& section = design_.Sections[displayGroup(i)];
        at1(lblProfilName, i)->setText(QString::fromStdString(section.Profile.Name));
    }
}

void frmMain::optElementSection_Click(int index)
{
    design_.CurrentGroup = index;
    trapVoid(Messages::instance(), "optElementSection_Click", [&] {
        if (index >= 1 && index <= kGroupCount)
            showGroupInScheme(index);
        // The choices below write into the group; work from its values as shown.
        const MemberSection kept = design_.Sections[displayGroup(index)];
        markLayoutPicture(kept.SectKind);
        cmbGdist->setEnabled(kept.Paired);
        if (kept.Paired) {
            const QString gap = QString::fromStdString(formatNumber(kept.Gap));
            cmbGdist->addItem(gap);
            controls::selectText(cmbGdist, gap);
        }
        showLayoutPreview(kept.SectKind);
        FillProfileLists(kept.SectKind);
        fillSizeList(kept.FamilyIndex);
        controls::selectText(cmbTypeProfile, familyName(ProfileFamilies, kept.FamilyIndex));
        const ProfileRecord& size = at1(at1(ProfileFamilies, kept.FamilyIndex).Profiles, kept.SizeIndex);
        controls::selectText(cmbSectType, QString::fromStdString(size.Name));
    });
}

void frmMain::imgProfileSecSelect_Click(int index)
{
    trapVoid(Messages::instance(), "imgProfileSecSelect_Click", [&] {
        markLayoutPicture(index);
        if (MemberSection* section = currentSection(*this)) {
            at1(imgProfileSec, currentGroupOption(*this))
                ->setPicture(pictures::layoutPicture(index), index);
            chooseLayout(*section, index, StrToDouble(cmbGdist->currentText().toStdString()));
        }
        showLayoutPreview(index);
        cmbGdist->setEnabled(isPairedLayout(index));
        FillProfileLists(index);
        RemoveOwnWeightLoad();
    });
}

void frmMain::cmbTypeProfile_Click()
{
    trapVoid(Messages::instance(), "cmbTypeProfile_Click", [&] {
        const QString chosen = cmbTypeProfile->currentText();
        cmbTypeProfile->setToolTip(chosen);
        const int family = familyPositionByName(ProfileFamilies, chosen.toStdString());
        fillSizeList(family);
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

// The loads tab's handlers: the load arrays kept in step with the geometry,
// the node/panel list, the load kind and chord toggles, the add, clear and
// own-weight commands, and the preview of the active chord.
#include "mainwindow.h"

#include "controls.h"
#include "formparts.h"
#include "messages.h"
#include "pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace pellidor {

namespace {

using formparts::shownWholeNumber;

LoadKind loadKind(const frmMain& w)
{
    return w.design().LoadInputKind;
}

Chord activeChord(const frmMain& w)
{
    return w.design().ActiveChord;
}

int flagOf(Chord chord)
{
    return chord == Chord::Upper ? 1 : 0;
}

// Panels of the chord as the preview draws it; a lower chord of a truss type
// the window does not offer has none to draw.
int chordPanels(const frmMain& w, Chord chord)
{
    const int n = w.panelCountShown();
    if (chord == Chord::Upper)
        return n;
    const auto m = lowerPanelCount(w.design().MainInput.TrussType, n);
    if (!m)
        raise(ErrNo::InvalidCall);
    return *m;
}

// Runs one step of the preview's rebuild; a failing step is passed over.
template <class Step>
void passOverFailure(Step&& step)
{
    try {
        step();
    } catch (const RunError&) {
    }
}

} // namespace

// The kind into the design, shown by the marked picture and the preview bitmap.
void frmMain::showLoadKind(LoadKind kind)
{
    design_.LoadInputKind = kind;
    const bool nodeForce = kind == LoadKind::NodeForce;
    showChosen(imgPForce, framPforce, nodeForce);
    showChosen(imgDistForce, framDistrForce, !nodeForce);
    const int picture = nodeForce ? pictures::kNodeForceBitmap : pictures::kPanelLoadBitmap;
    imgLoadPreview->setPicture(pictures::bitmap(picture), picture);
}

void frmMain::fillNumberList(std::optional<int> bound)
{
    cmbKnotNum->clear();
    for (const std::string& item : numberListItems(bound))
        cmbKnotNum->addItem(QString::fromStdString(item));
    controls::select(cmbKnotNum, 0);
}

void frmMain::fillListFor(Chord chord)
{
    if (loadKind(*this) == LoadKind::NodeForce)
        FillKnotList(flagOf(chord));
    else
        FillPanelList(flagOf(chord));
}

// DrawUpPoyasScheme / DrawDownPoyasScheme: the chord with the chosen node or
// panel red.
void frmMain::drawChordScheme(Chord chord)
{
    LoadScheme.drawChord(chordPanels(*this, chord));
    LoadScheme.highlightChosen(loadKind(*this), shownWholeNumber(cmbKnotNum));
    Picture1->update();
}

// ShowUpPoyasLoads / ShowDownPoyasLoads.
void frmMain::showChordLoads(Chord chord, bool show)
{
    LoadScheme.showLoads(chord, show, design_.nodeLoads(chord), design_.panelLoads(chord));
    Picture1->update();
}

// A chord toggle's work: its chord becomes the active one with its list,
// drawing and load glyphs.
void frmMain::activateChord(Chord chord)
{
    QPushButton* own = chord == Chord::Upper ? tglUpPoyas : tglDwnPoyas;
    QPushButton* other = chord == Chord::Upper ? tglDwnPoyas : tglUpPoyas;
    // A click on the pressed toggle keeps it pressed: one chord stays active.
    if (!own->isChecked() && !other->isChecked())
        own->setChecked(true);
    controls::setChecked(other, !own->isChecked());
    design_.ActiveChord = tglUpPoyas->isChecked() ? Chord::Upper : Chord::Lower;
    fillListFor(chord);
    drawChordScheme(chord);
    showChordLoads(chord == Chord::Upper ? Chord::Lower : Chord::Upper, false);
    showChordLoads(chord, true);
}

void frmMain::ReDimLoadArrays()
{
    trapVoid(Messages::instance(), "ReDimLoadArrays", [&] {
        pellidor::ReDimLoadArrays(design_, panelCountShown());
    });
}

bool frmMain::RemoveOwnWeightLoad()
{
    return pellidor::RemoveOwnWeightLoad(design_, Messages::instance());
}

void frmMain::FillKnotList(int topFlag)
{
    const Chord chord = topFlag == 1 ? Chord::Upper : Chord::Lower;
    fillNumberList(nodeListBound(design_.MainInput.TrussType, panelCountShown(), chord));
}

void frmMain::FillPanelList(int topFlag)
{
    const Chord chord = topFlag == 1 ? Chord::Upper : Chord::Lower;
    fillNumberList(panelListBound(design_.MainInput.TrussType, panelCountShown(), chord));
}

void frmMain::RedrawLoadScheme()
{
    const Chord active = activeChord(*this);
    passOverFailure([&] { fillListFor(active); });
    passOverFailure([&] { drawChordScheme(active); });
    LoadScheme.unloadGlyphs();
    passOverFailure([&] { LoadScheme.buildGlyphs(Chord::Upper, chordPanels(*this, Chord::Upper)); });
    passOverFailure([&] { LoadScheme.buildGlyphs(Chord::Lower, chordPanels(*this, Chord::Lower)); });
    const Chord shown = activeChord(*this);
    passOverFailure([&] { showChordLoads(Chord::Lower, shown == Chord::Lower); });
    passOverFailure([&] { showChordLoads(Chord::Upper, shown == Chord::Upper); });
    Picture1->update();
}

void frmMain::imgPForce_Click()
{
    trapVoid(Messages::instance(), "imgPForce_Click", [&] {
        showLoadKind(LoadKind::NodeForce);
        FillKnotList(flagOf(activeChord(*this)));
        controls::setChecked(chkAllPanels, false);
        chkAllPanels->setEnabled(false);
        cmbKnotNum_Click();
    });
}

void frmMain::imgDistForce_Click()
{
    trapVoid(Messages::instance(), "imgDistForce_Click", [&] {
        showLoadKind(LoadKind::PanelLoad);
        FillPanelList(flagOf(activeChord(*this)));
        cmbKnotNum_Click();
        chkAllPanels->setEnabled(true);
    });
}

void frmMain::tglUpPoyas_Click()
{
    trapVoid(Messages::instance(), "tglUpPoyas_Click", [&] { activateChord(Chord::Upper); });
}

void frmMain::tglDwnPoyas_Click()
{
    trapVoid(Messages::instance(), "tglDwnPoyas_Click", [&] { activateChord(Chord::Lower); });
}

void frmMain::cmbKnotNum_Click()
{
    trapVoid(Messages::instance(), "cmbKnotNum_Click", [&] {
        LoadScheme.highlightChosen(loadKind(*this), shownWholeNumber(cmbKnotNum));
        Picture1->update();
    });
}

void frmMain::chkAllPanels_Click()
{
    design_.AllPanels = chkAllPanels->isChecked();
    trapVoid(Messages::instance(), "chkAllPanels_Click", [&] {
        if (design_.AllPanels)
            LoadScheme.highlightAllPanels();
        else
            LoadScheme.highlightChosen(loadKind(*this), shownWholeNumber(cmbKnotNum));
        Picture1->update();
    });
}

void frmMain::cmdAddForce_Click()
{
    trapVoid(Messages::instance(), "cmdAddForce_Click", [&] {
        const int k = shownWholeNumber(cmbKnotNum);
        const double value = StrToDouble(txtForceVal->text().toStdString());
        if (value == 0.0) {
            msgBox(QString::fromStdString(zeroForceMessage()), MsgButtons::Ok, MsgIcon::Critical,
                   QString::fromUtf8(kProgramTitle));
            controls::setText(txtForceVal, QString());
            return;
        }
        const LoadKind kind = loadKind(*this);
        const Chord chord = activeChord(*this);
        const auto changed = addLoad(design_, k, value, design_.AllPanels);
        for (int i : changed) {
            if (kind == LoadKind::NodeForce)
                LoadScheme.setNodeGlyph(chord, i, at0(design_.nodeLoads(chord), i));
            else
                LoadScheme.setPanelGlyph(chord, i, at0(design_.panelLoads(chord), i));
        }
        Picture1->update();
    });
}

void frmMain::cmdClearLoads_Click()
{
    trapVoid(Messages::instance(), "cmdClearLoads_Click", [&] {
        clearLoads(design_, panelCountShown()); // the own weight goes with the loads
        LoadScheme.clearGlyphs();
        Picture1->update();
        controls::setChecked(chkOwnWeight, false);
    });
}

void frmMain::chkOwnWeight_Click()
{
    design_.Switches.OwnWeight = chkOwnWeight->isChecked();
    trapVoid(Messages::instance(), "chkOwnWeight_Click", [&] {
        if (!chkOwnWeight->isChecked() && RemoveOwnWeightLoad())
            RedrawLoadScheme();
    });
}

} // namespace pellidor

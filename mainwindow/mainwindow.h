// The main window: start-up, design input on three tabs, the parameter file.
// It owns the design of the whole run, edits it through its controls and
// shows it; the commands read and write the design.
#pragma once

#include "catalogue.h"
#include "design.h"
#include "loadpreview.h"
#include "shapes.h"
#include "statuspanel.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace pellidor {

// Control arrays count from 1 in the handlers' Index; element Index of an
// array member is array[Index - 1].
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The catalogue files are read from (and written when missing into)
    // catalogueFolder.
    explicit frmMain(const QString& catalogueFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- The design, owned for the whole run -----------------------------
    // The handlers write it and the controls show it.
    Design& design() { return design_; }
    const Design& design() const { return design_; }
    // The in-memory catalogue the sections are chosen from.
    ProfileFamilyList ProfileFamilies;

    // ---- Commands started from the window --------------------------------
    // The calculate, select and report commands live elsewhere; the program
    // installs them here. Until then their buttons and menu items do nothing.
    std::function<void()> onCalculate;
    std::function<void()> onCalcAndSelect;
    std::function<void()> onShowResults;
    // Asked before the window closes (its close box, Exit): false keeps it,
    // and so the program, open. Without one the window always closes.
    std::function<bool()> mayClose;

    // ---- Shell and truss geometry ----------------------------------------
    // Where the caption marquee gets the computer's and the user's name;
    // the system's own unless a test installs others.
    std::function<QString()> computerNameSource;
    std::function<QString()> userNameSource;
    // Shows the help file; the desktop's viewer unless a test installs another.
    std::function<void(const QString&)> helpViewer;
    // The help file from the first successful help command on; F1 opens it.
    QString HelpFile;

    // The steel into the design, and its caption and boxes shown from it.
    void applySteel(const SteelInput& steel);

    // The folder of the catalogue files.
    QString CatalogueFolder;

    // Left part of the caption marquee, and the marquee's 1-based position.
    QString BaseCaption;
    int MarqueePos = 0;

    void Form_Load();
    // The 60 characters of the marquee text from the 1-based position,
    // wrapping round; a position past the end starts again at 1.
    static QString marqueeWindow(const QString& text, int& position);
    void tabMain_Click(int previousTab);
    void tmrRuningString_Timer();
    void cmdSteelGet_Click();
    void optio_Click();
    void mnuProfile_Click();
    void About_Click();
    void Exit_Click();
    void UserHelp_Click();
    // The menu items of the calculate, select and report commands.
    void mnuCalc_Click();
    void mnuSearch_Click();
    void mnuOtchet_Click();

    void imgNorvexType_Click(int index);
    void cmbPanelNum_Click();
    void optUpPoyas_Click(int index);
    void optDownPoyas_Click(int index);
    void chkProgib_Click();
    void txtLengthF_LostFocus();
    // True when span and height were right and the geometry is stored.
    bool CheckTrussGeometry();
    // The geometry check unless it has run since the boxes it reads (span,
    // height, end panel, panel count, truss type) last changed; false when
    // they hold a wrong geometry. The commands run it first.
    bool confirmGeometry();
    // The panel count the list shows, as the design holds it.
    int panelCountShown() const;
    void ClearDeflectionResult();
    // The deflection box's text and the warning icon of an exceeded limit.
    void showDeflection(const QString& text, bool limitExceeded);
    // The first tab, where the truss and its deflection show.
    void showTrussTab();
    void chkDinloadEnable_Click();
    void cmbLenlim_Click();
    void optBP_Click();

    // Full path of a file in the folder, or the empty text after a message.
    QString FindHelpFile(const QString& fileName, const QString& folder);

    void WritePanelNumEven(int start);
    void WritePanelNumAll(int start);
    void WriteLenLim();
    void WriteGdist();

    // ---- Member sections -------------------------------------------------
    // The profile-name labels show the design's sections.
    void showProfileNames();

    void optElementSection_Click(int index);
    void imgProfileSecSelect_Click(int index);
    void cmbTypeProfile_Click();
    void cmbSectType_Click();
    void cmbGdist_Click();

    // ---- Loads and load preview ------------------------------------------
    // The preview's lines and labels, which Picture1 paints.
    LoadPreview LoadScheme;

    void ReDimLoadArrays();
    bool RemoveOwnWeightLoad();
    void RedrawLoadScheme();
    void FillKnotList(int topFlag);
    void FillPanelList(int topFlag);
    void imgPForce_Click();
    void imgDistForce_Click();
    void tglUpPoyas_Click();
    void tglDwnPoyas_Click();
    void cmbKnotNum_Click();
    void chkAllPanels_Click();
    void cmdAddForce_Click();
    void cmdClearLoads_Click();
    void chkOwnWeight_Click();

    // ---- Parameter file --------------------------------------------------
    void SaveParam_Click();
    void Restore_Click();
    // The name the file dialogs of both commands offer again.
    QString ParamFileName;

protected:
    // The menu's shortcuts win over the text boxes' own keys (Ctrl+A, Ctrl+H).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void buildTrussTab(QWidget* tab);
    void buildSectionsTab(QWidget* tab);
    void buildLoadsTab(QWidget* tab);
    void buildCommandButtons(QWidget* tab);
    void bindShell();
    void bindTrussTab();
    void bindSectionsTab();
    void bindLoadsTab();
    void bindSteelBoxes();
    void letMenuShortcutsWin();
    void updateStatusPanels();
    void loadSectionDefaults();
    void loadLoadDefaults();
    void showHelpFile(const QString& path);
    void fillPanelCounts(int trussType);
    void enableVerticalsGroup(bool enabled);
    void geometryChanged();
    void showTrussType(int trussType);
    void showEndPanelBox(int trussType);
    void showDeflectionControls(bool on);
    // A restored design into the window's design, and the window showing it.
    void applyRestoredDesign(const Design& restored);
    // The window's boxes, lists, options and pictures from its design.
    void showDesign();
    void showTrussInput();
    void showSteelAndSwitches();
    void showSections();
    void showLoadInput();
    std::vector<std::pair<QLineEdit*, std::string SteelInput::*>> steelBoxes() const;
    std::vector<Line*> overlayLines(SectionGroup group) const;
    void showGroupInScheme(int displayIndex);
    void markLayoutPicture(int layout);
    void showLayoutPreview(int layout);
    void fillSizeList(int family);
    void FillProfileLists(int layout);
    void showLoadKind(LoadKind kind);
    void fillNumberList(std::optional<int> bound);
    void fillListFor(Chord chord);
    void drawChordScheme(Chord chord);
    void showChordLoads(Chord chord, bool show);
    void activateChord(Chord chord);

    // ---- Controls: the window's own; tests find them by their objectNames
    // Menu bar.
    QMenu* File = nullptr;
    QAction* SaveParam = nullptr;
    QAction* Restore = nullptr;
    QAction* Exit = nullptr;
    QMenu* mnuCalcmain = nullptr;
    QAction* mnuCalc = nullptr;
    QAction* mnuSearch = nullptr;
    QAction* mnuOtchet = nullptr;
    QMenu* DataBase = nullptr;
    QAction* mnuProfile = nullptr;
    QMenu* Options = nullptr;
    QAction* optio = nullptr;
    QMenu* Help = nullptr;
    QAction* About = nullptr;
    QAction* UserHelp = nullptr;

    // Status bar: time, date, NUM, CAPS, SCRL and the optimal-height hint.
    QStatusBar* StatusBarMain = nullptr;
    std::array<StatusPanel*, 6> StatusPanels{};
    QTabWidget* tabMain = nullptr;
    QTimer* tmrRuningString = nullptr;

    // First tab: truss type and geometry.
    std::array<QFrame*, 9> framNorvexType{};
    std::array<Image*, 9> imgNorvexType{};
    Image* imgMain = nullptr;
    QLineEdit* txtLengthF = nullptr;
    QLineEdit* txtHight = nullptr;
    QLineEdit* txtLenOporn = nullptr;
    QComboBox* cmbPanelNum = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    std::array<QRadioButton*, 4> optUpPoyas{};
    std::array<QRadioButton*, 4> optDownPoyas{};
    QGroupBox* Frame9 = nullptr;
    QCheckBox* chkProgib = nullptr;
    QComboBox* cmbLenlim = nullptr;
    QRadioButton* optBP = nullptr;
    QRadioButton* optNP = nullptr;
    QLineEdit* txtProgib = nullptr;
    QLabel* lblProgib = nullptr;
    Image* imgLenLimoverflow = nullptr;
    // First tab: steel.
    QGroupBox* framSteel = nullptr;
    QLabel* lblStillName = nullptr;
    QLineEdit* txtRy = nullptr;
    QLineEdit* txtNadegnost = nullptr;
    QLineEdit* txtUsloviyaRabot = nullptr;
    QPushButton* cmdSteelGet = nullptr;
    // Third tab: commands, dynamic loads and the hidden steel values.
    QPushButton* cmdCalculate = nullptr;
    QPushButton* cmdCalcAndSelect = nullptr;
    QPushButton* cmdShowResults = nullptr;
    QCheckBox* chkDinloadEnable = nullptr;
    QLineEdit* txtModulYung = nullptr;
    QLineEdit* txtDensitSteel = nullptr;
    QLineEdit* txtLimitFlex = nullptr;
    // Second tab: member sections.
    QGroupBox* framElementSection = nullptr;
    std::array<QRadioButton*, 5> optElementSection{};
    Image* imgPrevSchem = nullptr;
    Line* linUpPoyas = nullptr;
    Line* linDownPoyas = nullptr;
    std::array<Line*, 2> linRaskos{};
    std::array<Line*, 3> linStoyka{};
    Line* linOpornRaskos = nullptr;
    std::array<Image*, 5> imgProfileSec{};
    std::array<QLabel*, 5> lblProfilName{};
    QGroupBox* framSectKind = nullptr;
    std::array<QFrame*, kSectKindCount> framProfsec{};
    std::array<Image*, kSectKindCount> imgProfileSecSelect{};
    QComboBox* cmbGdist = nullptr;
    Image* imgProfView = nullptr;
    QGroupBox* framProfile = nullptr;
    QComboBox* cmbKatalog = nullptr;
    QComboBox* cmbTypeProfile = nullptr;
    QComboBox* cmbSectType = nullptr;

    // Third tab: loads and load preview.
    QGroupBox* framLoadPreview = nullptr;
    QWidget* Picture1 = nullptr;
    QGroupBox* framLoadInput = nullptr;
    QFrame* framPforce = nullptr;
    Image* imgPForce = nullptr;
    QFrame* framDistrForce = nullptr;
    Image* imgDistForce = nullptr;
    Image* imgLoadPreview = nullptr;
    QGroupBox* Frame11 = nullptr;
    QPushButton* tglUpPoyas = nullptr;
    QPushButton* tglDwnPoyas = nullptr;
    QComboBox* cmbKnotNum = nullptr;
    QLineEdit* txtForceVal = nullptr;
    QCheckBox* chkAllPanels = nullptr;
    QPushButton* cmdAddForce = nullptr;
    QPushButton* cmdClearLoads = nullptr;
    QCheckBox* chkOwnWeight = nullptr;

    Design design_;
    int currentTab_ = 0;
    // The geometry check has stored what the geometry boxes show.
    bool geometryChecked_ = false;
    // The lost-focus watch on the span box, cut before the controls go.
    QMetaObject::Connection focusWatch_;
};

} // namespace pellidor

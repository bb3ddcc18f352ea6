// The main window as a whole: menus, status bar, tabs, the start-up routine,
// the tab-change rule, the caption marquee and the small commands.
#include "mainwindow.h"

#include "appinfo.h"
#include "controls.h"
#include "frmdatamanager.h"
#include "frmparamerty.h"
#include "frmsteel.h"
#include "messages.h"
#include "pictures.h"
#include "system.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace pellidor {

namespace {

struct MenuItem {
    QAction* frmMain::*action;
    const char* name;
    const char* caption;
    const char* shortcut; // Ctrl plus this letter; empty: none
    void (frmMain::*handler)();
};

struct Menu {
    QMenu* frmMain::*menu;
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

} // namespace

// The build order matters: each bind call connects controls that the build calls above must
// already have made, and the tmrRuningString timer must exist before bindShell connects it.
// letMenuShortcutsWin runs after all widgets are built, because it filters only the children that
// exist at that moment. Form_Load comes last, once every control is in place.
frmMain::frmMain(const QString& catalogueFolder, QWidget* parent)
    : QMainWindow(parent), CatalogueFolder(catalogueFolder), design_(Design::defaults())
{
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(kProgramName) + QStringLiteral("   "));

    buildMenus();
    buildStatusBar();

    tabMain = new QTabWidget(this);
    tabMain->setObjectName("tabMain");
    const QString captions[] = {QStringLiteral("Параметры фермы"),
                                QStringLiteral("Сечение элементов"),
                                QStringLiteral("Вычислить")};
    for (const QString& caption : captions)
        tabMain->addTab(new QWidget, caption);
    buildTrussTab(tabMain->widget(0));
    buildSectionsTab(tabMain->widget(1));
    buildLoadsTab(tabMain->widget(2));
    buildCommandButtons(tabMain->widget(2));
    setCentralWidget(tabMain);

    tmrRuningString = new QTimer(this);
    tmrRuningString->setObjectName("tmrRuningString");

    bindShell();
    bindSectionsTab();
    bindLoadsTab();
    bindSteelBoxes();
    letMenuShortcutsWin();
    Form_Load();
}

// The span box's lost-focus check must not run on a window being taken apart.
frmMain::~frmMain()
{
    disconnect(focusWatch_);
}

// Each table entry names a frmMain member pointer, and the loop stores the new menu or action
// through it. Adding a menu item therefore takes only a new row here, plus the member and handler
// it names.
void frmMain::buildMenus()
{
    const std::vector<Menu> menus = {
        {&frmMain::File, "File", "&Файл",
         {{&frmMain::SaveParam, "SaveParam", "Сохранить", "S", &frmMain::SaveParam_Click},
          {&frmMain::Restore, "Restore", "Восстановить", "R", &frmMain::Restore_Click},
          {&frmMain::Exit, "Exit", "Выход Alt+F4", "", &frmMain::Exit_Click}}},
        {&frmMain::mnuCalcmain, "mnuCalcmain", "Расчет",
         {{&frmMain::mnuCalc, "mnuCalc", "Вычислить", "I", &frmMain::mnuCalc_Click},
          {&frmMain::mnuSearch, "mnuSearch", "Подобрать ...", "B", &frmMain::mnuSearch_Click},
          {&frmMain::mnuOtchet, "mnuOtchet", "Отчет расчета ...", "O", &frmMain::mnuOtchet_Click}}},
        {&frmMain::DataBase, "DataBase", "База данных",
         {{&frmMain::mnuProfile, "mnuProfile", "Профильный прокат...", "P", &frmMain::mnuProfile_Click}}},
        {&frmMain::Options, "Options", "&Параметры",
         {{&frmMain::optio, "optio", "Па&раметры стали", "T", &frmMain::optio_Click}}},
        {&frmMain::Help, "Help", "&Помощь",
         {{&frmMain::About, "About", "&О программе...", "A", &frmMain::About_Click},
          {&frmMain::UserHelp, "UserHelp", "Справка", "H", &frmMain::UserHelp_Click}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.name);
        this->*m.menu = menu;
        // The handler pointer is copied into the lambda, so the connection does not keep a
        // reference to the temporary menus table after this method returns.
        for (const MenuItem& item : m.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(item.name);
            // An empty shortcut string starts with its terminating zero, so this test skips
            // setting a shortcut for items such as Exit.
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + item.shortcut));
            const auto handler = item.handler;
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            this->*item.action = action;
        }
    }
}

void frmMain::buildStatusBar()
{
    // There are six panels. Panels 1 and 2 show time and date, panels 3 to 5 show the lock keys in
    // the order NUM, CAPS, SCRL that updateStatusPanels relies on, and panel 6 holds the status
    // text.
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName("StatusBarMain");
    StatusBarMain->setSizeGripEnabled(false);
    const QString designTexts[] = {QString(), QString(), QStringLiteral("NUM"), QStringLiteral("CAPS"),
                                   QStringLiteral("SCRL"),
                                   QStringLiteral("Отображает оптимальную высоту фермы")};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new StatusPanel(designTexts[i], StatusBarMain);
        panel->setObjectName(QStringLiteral("StatusBarMain_Panel_%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        // Only the last panel gets stretch 1, so it takes all the width the five fixed panels
        // leave over.
        StatusBarMain->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    setStatusBar(StatusBarMain);

    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmMain::updateStatusPanels);
    // The clock refreshes every 500 ms. The direct call below fills the panels at once instead of
    // leaving them blank until the first tick.
    clock->start(500);
    updateStatusPanels();
}

// Time, date and the lock keys; a key whose state the system does not tell stays lit.
void frmMain::updateStatusPanels()
{
    StatusPanels[0]->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
    StatusPanels[1]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    const LockKey keys[] = {LockKey::Num, LockKey::Caps, LockKey::Scroll};
    // Index 2 + i pairs Num, Caps and Scroll with panels 3, 4 and 5, matching the texts set in
    // buildStatusBar.
    for (int i = 0; i < 3; ++i)
        StatusPanels[2 + i]->setEnabled(lockKeyOn(keys[i]).value_or(true));
}

// The command buttons, the dynamic-load box and the hidden steel values of
// the third tab.
void frmMain::buildCommandButtons(QWidget* tab)
{
    auto* row = new QHBoxLayout;
    chkDinloadEnable = new QCheckBox(QStringLiteral("Наличае динамических нагрузок"), tab);
    chkDinloadEnable->setObjectName("chkDinloadEnable");
    chkDinloadEnable->setToolTip(
        QStringLiteral("Оказывает влияние на проверку гибкости растянутых элементов"));
    row->addWidget(chkDinloadEnable);
    row->addStretch(1);

    struct Button {
        QPushButton* frmMain::*member;
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    const Button buttons[] = {
        {&frmMain::cmdCalculate, "cmdCalculate", "Вычислить", "Вычислить коэффициенты использования"},
        {&frmMain::cmdCalcAndSelect, "cmdCalcAndSelect", "Подобрать",
         "Подобратьтипоразмер  профильного проката"},
        {&frmMain::cmdShowResults, "cmdShowResults", "Отчет", "Сгенерировать отчет"},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), tab);
        button->setObjectName(b.name);
        button->setToolTip(QString::fromUtf8(b.tooltip));
        button->setMinimumWidth(100);
        row->addWidget(button);
        this->*b.member = button;
    }

    // These three boxes are never shown. They carry the steel values that steelBoxes pairs with
    // the design, so applySteel and the box handlers treat them like the visible ones. Their first
    // text comes from design_.Steel, which holds the defaults while the constructor runs.
    struct Hidden {
        QLineEdit* frmMain::*member;
        const char* name;
        std::string SteelInput::*value;
    };
    const Hidden hidden[] = {{&frmMain::txtModulYung, "txtModulYung", &SteelInput::YoungModulus},
                             {&frmMain::txtDensitSteel, "txtDensitSteel", &SteelInput::Density},
                             {&frmMain::txtLimitFlex, "txtLimitFlex", &SteelInput::LimitSlenderness}};
    for (const Hidden& h : hidden) {
        auto* box = new QLineEdit(QString::fromStdString(design_.Steel.*h.value), tab);
        box->setObjectName(h.name);
        box->hide();
        this->*h.member = box;
    }
    // This cast assumes the tab already has a QVBoxLayout. The constructor calls buildLoadsTab on
    // the same tab just before this method.
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row);
}

void frmMain::bindShell()
{
    // currentChanged reports only the new index. currentTab_ keeps the one before, which
    // tabMain_Click needs to tell forward moves from backward ones.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = currentTab_;
        currentTab_ = index;
        tabMain_Click(previous);
    });
    connect(tmrRuningString, &QTimer::timeout, this, &frmMain::tmrRuningString_Timer);
    const auto runs = [this](QPushButton* button, void (frmMain::*command)()) {
        connect(button, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
    };
    runs(cmdCalculate, &frmMain::mnuCalc_Click);
    runs(cmdCalcAndSelect, &frmMain::mnuSearch_Click);
    runs(cmdShowResults, &frmMain::mnuOtchet_Click);
    runs(cmdSteelGet, &frmMain::cmdSteelGet_Click);
    bindTrussTab();
    // The help-contents key, F1 on common platforms, opens the help only when HelpFile is set;
    // otherwise the key does nothing.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] {
        if (!HelpFile.isEmpty())
            showHelpFile(HelpFile);
    });
}

void frmMain::mnuCalc_Click()
{
    // The calculate, select and report commands run whatever callbacks the owner installed.
    // Without a callback, the menu item and its button do nothing.
    if (onCalculate)
        onCalculate();
}

void frmMain::mnuSearch_Click()
{
    if (onCalcAndSelect)
        onCalcAndSelect();
}

void frmMain::mnuOtchet_Click()
{
    if (onShowResults)
        onShowResults();
}

// ---- Steel and menu shortcuts ------------------------------------------------

// The steel boxes and the values of the design they show.
std::vector<std::pair<QLineEdit*, std::string SteelInput::*>> frmMain::steelBoxes() const
{
    // bindSteelBoxes and applySteel both walk this one list, so each box reads from and writes to
    // the same SteelInput field.
    return {
        {txtRy, &SteelInput::Ry},
        {txtNadegnost, &SteelInput::Gn},
        {txtUsloviyaRabot, &SteelInput::Yc},
        {txtModulYung, &SteelInput::YoungModulus},
        {txtDensitSteel, &SteelInput::Density},
        {txtLimitFlex, &SteelInput::LimitSlenderness},
    };
}

// Each steel box writes what the user types into the design.
void frmMain::bindSteelBoxes()
{
    for (const auto& [box, value] : steelBoxes())
        controls::on(box, [this, box, value] { design_.Steel.*value = box->text().toStdString(); });
}

// The whole steel record is replaced first, and then the caption and every box are refreshed from
// it. The visible boxes and the hidden ones end up showing the same record.
void frmMain::applySteel(const SteelInput& steel)
{
    design_.Steel = steel;
    lblStillName->setText(QString::fromStdString(steel.SteelName));
    for (const auto& [box, value] : steelBoxes())
        box->setText(QString::fromStdString(steel.*value));
}

// A text box answers the shortcut override for its own editing keys, and the
// menu item with the same keys would never run while it has the focus.
void frmMain::letMenuShortcutsWin()
{
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        // Every action in the window is checked, so any menu shortcut beats a text box's own use
        // of the same keys.
        for (QAction* item : findChildren<QAction*>()) {
            if (!item->shortcut().isEmpty() && item->shortcut() == keys) {
                event->ignore(); // not the box's key: the shortcut runs
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up ---------------------------------------------------------------

void frmMain::Form_Load()
{
    // The steps run inside trapVoid under the name Form_Load. The design is reset before
    // ReDimLoadArrays sizes its load arrays. The catalogue is loaded before loadSectionDefaults
    // reads ProfileFamilies. BaseCaption is set before the 200 ms marquee timer starts, because
    // each tick builds the caption from it.
    trapVoid(Messages::instance(), "Form_Load", [this] {
        tabMain->setCurrentIndex(0);
        design_ = Design::defaults();
        ReDimLoadArrays();
        WriteLenLim();
        showTrussInput();
        showSteelAndSwitches();
        const QString dataFile = GetProfileDataFile(CatalogueFolder);
        const QString indexFile = GetProfileIndexFile(CatalogueFolder);
        ProfileFamilies = LoadProfileFamilies(dataFile, indexFile);
        loadSectionDefaults();
        loadLoadDefaults();
        BaseCaption = QString::fromUtf8(kProgramName);
        tmrRuningString->start(200);
    });
}

// Every group as the fresh design has it (family 1, size 1, single angle),
// its profile from the catalogue; the lists and pictures to match.
void frmMain::loadSectionDefaults()
{
    for (int g = 0; g < kGroupCount; ++g) {
        MemberSection& section = design_.Sections[static_cast<SectionGroup>(g)];
        // Each group's profile is taken from the loaded catalogue by the family and size indices
        // the fresh design holds. An index outside the catalogue stops Form_Load through trapVoid.
        section.Profile = at1(at1(ProfileFamilies, section.FamilyIndex).Profiles, section.SizeIndex);
    }
    cmbKatalog->clear();
    cmbKatalog->addItem(QStringLiteral("Каталог ГОСТ-овского проката "));
    controls::select(cmbKatalog, 0);
    // WriteGdist fills the gap list before the selection below picks its first entry.
    WriteGdist();
    showSections();
    // The gap list's first value goes into the current group, the upper
    // chord, as at every start.
    controls::select(cmbGdist, 0);
}

// The load kinds' pictures, the node-force kind chosen, the value 0 and the
// all-panels box off until panel loads are chosen.
void frmMain::loadLoadDefaults()
{
    imgPForce->setPicture(pictures::icon(pictures::kNodeForceIcon), pictures::kNodeForceIcon);
    imgDistForce->setPicture(pictures::icon(pictures::kPanelLoadIcon), pictures::kPanelLoadIcon);
    imgLoadPreview->setPicture(pictures::bitmap(pictures::kNodeForceBitmap), pictures::kNodeForceBitmap);
    showChosen(imgPForce, framPforce, true);
    controls::setText(txtForceVal, QStringLiteral("0"));
    // The all-panels box shows the design's value but stays disabled, because the node-force kind
    // is chosen at start.
    controls::showChecked(chkAllPanels, design_.AllPanels);
    chkAllPanels->setEnabled(false);
}

// ---- Tabs and caption ---------------------------------------------------------

// Only a move to a later tab does anything; the geometry check may switch
// back to the first tab, which comes here again as a move backwards.
void frmMain::tabMain_Click(int previousTab)
{
    const int newTab = tabMain->currentIndex();
    if (newTab <= previousTab)
        return;
    trapVoid(Messages::instance(), "tabMain_Click", [&] {
        // Leaving tab 0 always runs the geometry check. The load scheme is redrawn only on arrival
        // at tab 2, so 0 to 1 only checks, 0 to 2 checks and redraws, and 1 to 2 only redraws.
        if (previousTab == 0) {
            CheckTrussGeometry();
            if (newTab == 2)
                RedrawLoadScheme();
        } else if (previousTab == 1) {
            RedrawLoadScheme();
        }
    });
}

// Returns a 60-character window of text starting at the 1-based position, wrapping round to the
// text's start. For a 100-character text, position 30 gives characters 30 to 89. Position 50 gives
// the 51 characters from 50 to the end, followed by the first 9. Position 101 is past the end, so
// it is reset to 1 through the reference and the first 60 characters are returned.
QString frmMain::marqueeWindow(const QString& text, int& position)
{
    constexpr int width = 60;
    const int length = static_cast<int>(text.size());
    if (position + width <= length)
        return text.mid(position - 1, width);
    if (position <= length) {
        const QString tail = text.mid(position - 1);
        return tail + text.left(width - tail.size());
    }
    position = 1;
    return text.left(width);
}

void frmMain::tmrRuningString_Timer()
{
    QString computer = QStringLiteral("noname");
    QString user;
    try {
        // Each tick asks for the computer and user names again, through the installed sources or
        // else the system calls. A failing computer-name lookup shows "noname", and a failing
        // user-name lookup leaves the name empty. The marquee keeps running in both cases.
        computer = computerNameSource ? computerNameSource() : computerName();
    } catch (...) {
        computer = QStringLiteral("noname");
    }
    try {
        user = userNameSource ? userNameSource() : userName();
    } catch (...) {
    }
    const QString information = QStringLiteral("  ") + appinfo::description() +
                                QStringLiteral("  Имя текущего пользователя - ") + user +
                                QStringLiteral(" / CPU name - ") + computer + QString(11, QLatin1Char(' '));
    // The position advances before the window is taken, so the caption scrolls by one character
    // every tick. marqueeWindow may set it back to 1 once it passes the text's end.
    ++MarqueePos;
    const QString window = marqueeWindow(information, MarqueePos);
    setWindowTitle(BaseCaption + QStringLiteral(" *** ") + window + QStringLiteral(" *** "));
}

// ---- Small commands -----------------------------------------------------------

void frmMain::cmdSteelGet_Click()
{
    if (const auto steel = frmSteel::showSteel(design_.Steel, this))
        applySteel(*steel);
    // The deflection result is cleared whether or not the steel dialog returned a steel. The
    // parameters dialog below only applies what it returns.
    ClearDeflectionResult();
}

void frmMain::optio_Click()
{
    if (const auto steel = frmParamerty::showParamerty(design_.Steel, this))
        applySteel(*steel);
}

// The main window stays hidden while the catalogue manager is open; what the
// manager changes in the files takes effect at the next start.
void frmMain::mnuProfile_Click()
{
    hide();
    frmDataManager::showDataManager(this);
    show();
}

void frmMain::Exit_Click()
{
    // close() returns false when closeEvent ignores the event, and then the application keeps
    // running.
    if (close())
        QCoreApplication::quit();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Without a mayClose callback the window always closes. With one, a false answer keeps the
    // window open.
    if (mayClose && !mayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace pellidor

// The main window as a whole: menus, status bar, tabs, the start-up routine,
// the tab-change rule, the caption marquee and the small commands.
#include "mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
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

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Pellidor v 1.0.0   "));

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
}

frmMain::~frmMain() = default;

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
        for (const MenuItem& item : m.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(item.name);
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
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName("StatusBarMain");
    StatusBarMain->setSizeGripEnabled(false);
    const QString designTexts[] = {QString(), QString(), QStringLiteral("NUM"), QStringLiteral("CAPS"),
                                   QStringLiteral("SCRL"),
                                   QStringLiteral("Отображает оптимальную высоту фермы")};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(designTexts[i], StatusBarMain);
        panel->setObjectName(QStringLiteral("StatusBarMain_Panel_%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        StatusBarMain->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    setStatusBar(StatusBarMain);

    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmMain::updateClockPanels);
    clock->start(1000);
    updateClockPanels();
}

void frmMain::updateClockPanels()
{
    StatusPanels[0]->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
    StatusPanels[1]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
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

    struct Hidden {
        QLineEdit* frmMain::*member;
        const char* name;
        const char* text;
    };
    const Hidden hidden[] = {{&frmMain::txtModulYung, "txtModulYung", "210000"},
                             {&frmMain::txtDensitSteel, "txtDensitSteel", "7.850"},
                             {&frmMain::txtLimitFlex, "txtLimitFlex", "150"}};
    for (const Hidden& h : hidden) {
        auto* box = new QLineEdit(QString::fromUtf8(h.text), tab);
        box->setObjectName(h.name);
        box->hide();
        this->*h.member = box;
    }
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row);
}

void frmMain::bindShell()
{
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
}

void frmMain::mnuCalc_Click()
{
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

void frmMain::Form_Load() {}
void frmMain::tabMain_Click(int) {}
void frmMain::tmrRuningString_Timer() {}
void frmMain::cmdSteelGet_Click() {}
void frmMain::optio_Click() {}
void frmMain::mnuProfile_Click() {}
void frmMain::About_Click() {}
void frmMain::Exit_Click() {}
void frmMain::UserHelp_Click() {}

} // namespace pellidor

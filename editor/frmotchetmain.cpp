// The report editor window as a whole: its controls, menus and toolbar, the
// load procedure (stored placement, view settings, editor font, undo
// recorder), the close procedure, the layout, the View menu and About, and
// the report's copies with the CAD command drawn from them.
#include "frmotchetmain.h"

#include "cadexport.h"
#include "editorsettings.h"
#include "filehandler.h"
#include "messages.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellidor {

namespace {

constexpr char kChangedQuestion[] = "The current file has changed. Do you wish to save changes ?";
constexpr char kAboutText[] = "Scribbet - блокнот отчета расчетов\r\nWendrox Software";
// The right margin used when Wordwrap is off, large enough that lines are not wrapped.
constexpr int kNoWrapMargin = 200000;
constexpr int kTextBoxRightGap = 120; // twips left free beside the text box

// Stored placement and view settings, and their defaults.
constexpr double kDefaultLeft = 1000, kDefaultTop = 1000, kDefaultWidth = 8500, kDefaultHeight = 6500;
constexpr double kSmallestSide = 1500;
// The largest colour number; colourSetting accepts 0 to this value.
constexpr int kWhite = 0xFFFFFF;

using Handler = void (frmOtchetMain::*)();

// One File, Format, View or Help menu item. action points at the window's field that receives the
// created QAction, and handler may be null for items bound by bindToggle.
struct MenuItem {
    QAction* frmOtchetMain::*action; // null for a separator
    const char* name;
    const char* caption;
    const char* shortcut;
    Handler handler;
};

// One row of the Edit menu. The row's index becomes both the index into mnuEdit and the argument
// to mnuEdit_Click; separators are rows 2, 7 and 11.
struct EditItem {
    const char* caption;
    const char* shortcut;
    bool enabled;
};

// The Edit menu by index; a null caption is a separator.
constexpr EditItem kEditItems[14] = {
    {"&Undo", "Ctrl+Z", false},        {"&Redo", "Ctrl+R", false},      {nullptr, nullptr, false},
    {"Cut", "Ctrl+X", false},          {"Copy", "Ctrl+C", false},       {"Paste", "Ctrl+V", false},
    {"Delete", "Del", false},          {nullptr, nullptr, false},       {"Select All", "Ctrl+A", true},
    {"Select Above", "Ctrl+T", true},  {"Select Below", "Ctrl+B", true}, {nullptr, nullptr, false},
    {"Datestamp", "Ctrl+D", true},     {"Find and Replace", "Ctrl+F", false},
};

// The icon is taken from the theme, else from the style, else drawn from the glyph; SP_CustomBase
// marks a button with no style icon.
struct ToolButton {
    const char* tooltip; // null for a separator
    const char* theme;   // icon of the desktop's theme
    QStyle::StandardPixmap fallback;
    const char* glyph;   // drawn when neither the theme nor the style has an icon
    bool enabled;
};

// Toolbar buttons 1 to 17.
const ToolButton kToolButtons[17] = {
    {"New", "document-new", QStyle::SP_FileIcon, "N", true},
    {"Open", "document-open", QStyle::SP_DialogOpenButton, "O", true},
    {"Save", "document-save", QStyle::SP_DialogSaveButton, "S", true},
    {"Save As", "document-save-as", QStyle::SP_DriveFDIcon, "S", true},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, false},
    {"Cut", "edit-cut", QStyle::SP_CustomBase, "X", false},
    {"Copy", "edit-copy", QStyle::SP_CustomBase, "C", false},
    {"Paste", "edit-paste", QStyle::SP_CustomBase, "V", false},
    {"Delete", "edit-delete", QStyle::SP_TrashIcon, "D", false},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, false},
    {"Select All", "edit-select-all", QStyle::SP_CustomBase, "A", true},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, false},
    {"Undo", "edit-undo", QStyle::SP_ArrowBack, "U", false},
    {"Redo", "edit-redo", QStyle::SP_ArrowForward, "R", false},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, false},
    {"Find", "edit-find", QStyle::SP_FileDialogContentsView, "F", false},
    {"Вывод расчета в AutoCAD", nullptr, QStyle::SP_CustomBase, "A", true},
};

// Starting texts of status panels 1 to 4; panelText and setPanelText count panels from 1.
constexpr const char* kPanelTexts[4] = {"File not saved", "0", "0", "2 bytes"};
constexpr const char* kPanelTips[4] = {"File path", "Cursor position", "Selection length", "File size"};

QIcon glyphIcon(const QString& glyph)
{
    // The icon is a 16 by 16 transparent pixmap with the letter drawn bold and centred at 12
    // pixels.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

QIcon buttonIcon(const ToolButton& button, const QStyle* style)
{
    // For example, Cut has no style icon, so when the theme has no "edit-cut" its icon is the
    // drawn "X". Separator rows never reach this function, because buildToolbar skips them.
    if (button.theme && QIcon::hasThemeIcon(QString::fromLatin1(button.theme)))
        return QIcon::fromTheme(QString::fromLatin1(button.theme));
    if (button.fallback != QStyle::SP_CustomBase)
        return style->standardIcon(button.fallback);
    return glyphIcon(QString::fromLatin1(button.glyph));
}

// A checked menu item whose handler does the toggling itself, as when the
// handler is called from code.
void bindToggle(QAction* action, frmOtchetMain* window, Handler handler)
{
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, window, [action, window, handler] {
        // A checkable action has already flipped its own check before triggered is sent, so the
        // lambda flips it back and the handler's own flip leaves exactly one change per click.
        // Unchecked, clicked: Qt checks it, the lambda unchecks it, the handler checks it.
        action->setChecked(!action->isChecked());
        (window->*handler)();
    });
}

// A stored colour number, or the default when the text is none.
int colourSetting(const QString& key, int defaultColour)
{
    const double value = editorsettings::number(key, defaultColour);
    // A stored value below 0 or above 0xFFFFFF, such as -1, gives the default instead.
    return value >= 0 && value <= kWhite ? static_cast<int>(value) : defaultColour;
}

StoredPlacement storedPlacement()
{
    namespace settings = editorsettings;
    // Left, top, width and height in twips, defaulting to 1000, 1000, 8500 and 6500.
    return {settings::storedNumber(QStringLiteral("MainLeft"), kDefaultLeft),
            settings::storedNumber(QStringLiteral("MainTop"), kDefaultTop),
            settings::storedNumber(QStringLiteral("MainWidth"), kDefaultWidth),
            settings::storedNumber(QStringLiteral("MainHeight"), kDefaultHeight)};
}

// The screens, the primary first.
QList<QScreen*> screensPrimaryFirst()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // restorePlacement indexes this same list with the screen chosen by openingPlace, so both
        // must see the same order.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    return screens;
}

QRectF twipsRect(const QRect& pixels, const QWidget* widget)
{
    // The y and height values are converted with Qt::Vertical, so each axis uses its own scale.
    return {pixelsToTwips(pixels.x(), widget), pixelsToTwips(pixels.y(), widget, Qt::Vertical),
            pixelsToTwips(pixels.width(), widget), pixelsToTwips(pixels.height(), widget, Qt::Vertical)};
}

} // namespace

// Form_Load runs last, because it uses the menus, toolbar, status bar, text box and timer built
// before it.
frmOtchetMain::frmOtchetMain(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmOtchetMain");
    setWindowTitle(QStringLiteral("Отчет расчета фермы"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // setMenuBar puts the menu bar above all the layout's other items.
    layout->setMenuBar(menuBar);
    buildMenus();
    buildToolbar();
    layout->addWidget(TB);

    PicLeft = new QWidget(this);
    PicLeft->setObjectName("PicLeft");
    // PicLeft has no layout; eventFilter places RTF inside it on every resize.
    PicLeft->installEventFilter(this);
    RTF = new RichTextBox(PicLeft);
    RTF->setObjectName("RTF");
    QFont designFont(QStringLiteral("Lucida Console"), 9);
    designFont.setStyleHint(QFont::TypeWriter);
    // The TypeWriter hint lets a fixed-pitch font stand in when Lucida Console is missing.
    RTF->setFont(designFont);
    layout->addWidget(PicLeft, 1);
    RTFtemp = new RichTextBox(this);
    RTFtemp->setObjectName("RTFtemp");
    RTFtemp->hide();

    buildStatusBar();
    layout->addWidget(SB);
    // The CAD command reports through status panel 1.
    cadExport_ = std::make_unique<CadExportCommand>(
        [this](const QString& text) { setPanelText(1, text); }, this);

    PasteTimer = new QTimer(this);
    PasteTimer->setObjectName("PasteTimer");
    // The timer fires every 100 ms once Form_Load starts it.
    PasteTimer->setInterval(100);
    connect(PasteTimer, &QTimer::timeout, this, &frmOtchetMain::PasteTimer_Timer);

    bindTextBox();
    Form_Load();
}

frmOtchetMain::~frmOtchetMain()
{
    // The controls outlive this part of the window while it is torn down.
    RTF->disconnect(this);
    if (Undo)
        Undo->disconnect(this);
}

void frmOtchetMain::buildMenus()
{
    struct Menu {
        QMenu* frmOtchetMain::*menu;
        const char* name;
        const char* caption;
        std::vector<MenuItem> items;
    };
    const std::vector<Menu> menus = {
        {&frmOtchetMain::mnuFile, "mnuFile", "&File",
         {{&frmOtchetMain::mnuFileNew, "mnuFileNew", "&New", "Ctrl+N", &frmOtchetMain::mnuFileNew_Click},
          {&frmOtchetMain::mnuFileOpen, "mnuFileOpen", "&Open", "Ctrl+O", &frmOtchetMain::mnuFileOpen_Click},
          {&frmOtchetMain::mnuFileSave, "mnuFileSave", "&Save", "Ctrl+S", &frmOtchetMain::mnuFileSave_Click},
          {&frmOtchetMain::mnuFileSaveAs, "mnuFileSaveAs", "Save &As", "", &frmOtchetMain::mnuFileSaveAs_Click},
          {&frmOtchetMain::mnuFileAutoCAD, "mnuFileAutoCAD", "Вывести в AutoCAD", "",
           &frmOtchetMain::mnuFileAutoCAD_Click},
          {nullptr, "mnuFileSP1", nullptr, nullptr, nullptr},
          {&frmOtchetMain::mnuFileProperties, "mnuFileProperties", "Properties", "",
           &frmOtchetMain::mnuFileProperties_Click},
          {&frmOtchetMain::mnuFilePageSetup, "mnuFilePageSetup", "Page Setup", "",
           &frmOtchetMain::mnuFilePageSetup_Click},
          {&frmOtchetMain::mnuFilePrint, "mnuFilePrint", "Print", "Ctrl+P", &frmOtchetMain::mnuFilePrint_Click},
          {nullptr, "mnuFileSP2", nullptr, nullptr, nullptr},
          {&frmOtchetMain::mnuFileExit, "mnuFileExit", "&Exit", "Ctrl+Q", &frmOtchetMain::mnuFileExit_Click}}},
        {&frmOtchetMain::mnuEditBase, "mnuEditBase", "&Edit", {}},
        {&frmOtchetMain::mnuFormat, "mnuFormat", "F&ormat",
         {{&frmOtchetMain::mnuFormatWordwrap, "mnuFormatWordwrap", "Wordwrap", "", nullptr},
          {nullptr, "mnuFormatSP1", nullptr, nullptr, nullptr},
          {&frmOtchetMain::mnuFormatFont, "mnuFormatFont", "Font", "", &frmOtchetMain::mnuFormatFont_Click},
          {&frmOtchetMain::mnuFormatBackcolor, "mnuFormatBackcolor", "Backcolor", "",
           &frmOtchetMain::mnuFormatBackcolor_Click},
          {nullptr, "mnuFormatSP2", nullptr, nullptr, nullptr},
          {&frmOtchetMain::mnuFormatStats, "mnuFormatStats", "Document Statistics", "",
           &frmOtchetMain::mnuFormatStats_Click}}},
        {&frmOtchetMain::mnuView, "mnuView", "&View",
         {{&frmOtchetMain::mnuViewToolbar, "mnuViewToolbar", "Toolbar", "", nullptr},
          {&frmOtchetMain::mnuViewStatusbar, "mnuViewStatusbar", "Statusbar", "", nullptr}}},
        {&frmOtchetMain::mnuHelp, "mnuHelp", "&Help",
         {{&frmOtchetMain::mnuFileAbout, "mnuFileAbout", "About", "", &frmOtchetMain::mnuFileAbout_Click}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.name);
        // The pointer to member stores the new menu in its field, such as mnuFile.
        this->*m.menu = menu;
        for (const MenuItem& item : m.items) {
            // A separator row continues here before its shortcut is read, because that shortcut is
            // null.
            if (!item.action) {
                menu->addSeparator()->setObjectName(item.name);
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(item.name);
            // An empty shortcut string gives no shortcut at all.
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            if (const Handler handler = item.handler)
                connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            this->*item.action = action;
        }
    }
    // These are bound after the loop because their rows have no handler. The checks set here are
    // only starting values, and Form_Load replaces them from the settings.
    bindToggle(mnuFormatWordwrap, this, &frmOtchetMain::mnuFormatWordwrap_Click);
    bindToggle(mnuViewToolbar, this, &frmOtchetMain::mnuViewToolbar_Click);
    bindToggle(mnuViewStatusbar, this, &frmOtchetMain::mnuViewStatusbar_Click);
    mnuFormatWordwrap->setChecked(true);
    mnuViewStatusbar->setChecked(true);

    for (int i = 0; i < 14; ++i) {
        const EditItem& item = kEditItems[i];
        QAction* action = item.caption ? mnuEditBase->addAction(QString::fromLatin1(item.caption))
                                       : mnuEditBase->addSeparator();
        // Separators also get a name and a slot in mnuEdit, so the slot indices stay equal to the
        // table rows.
        action->setObjectName(QStringLiteral("mnuEdit_%1").arg(i));
        if (item.caption) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            action->setEnabled(item.enabled);
            connect(action, &QAction::triggered, this, [this, i] { mnuEdit_Click(i); });
        }
        mnuEdit[static_cast<std::size_t>(i)] = action;
    }
    // Find and Replace is there but hidden; nothing shows or enables it.
    mnuEdit[13]->setVisible(false);
}

void frmOtchetMain::buildToolbar()
{
    TB = new QToolBar(this);
    TB->setObjectName("TB");
    TB->setIconSize(QSize(16, 16));
    TB->setFloatable(false);
    TB->setMovable(false);
    // Buttons count from 1, and separators also get a slot in TBButtons, so button(n) is the nth
    // entry of kToolButtons.
    for (int index = 1; index <= 17; ++index) {
        const ToolButton& b = kToolButtons[index - 1];
        QAction* action = nullptr;
        if (!b.tooltip) {
            action = TB->addSeparator();
        } else {
            action = TB->addAction(buttonIcon(b, style()), QString());
            action->setToolTip(QString::fromUtf8(b.tooltip));
            action->setEnabled(b.enabled);
            connect(action, &QAction::triggered, this, [this, index] { TB_ButtonClick(index); });
        }
        action->setObjectName(QStringLiteral("TB_Button_%1").arg(index));
        TBButtons[static_cast<std::size_t>(index - 1)] = action;
    }
    TBSelectMenu = new QMenu(TB);
    TBSelectMenu->setObjectName("TB_ButtonMenu_11");
    const char* items[] = {"Select All", "Select Above", "Select Below"};
    for (int item = 1; item <= 3; ++item) {
        QAction* action = TBSelectMenu->addAction(QString::fromLatin1(items[item - 1]));
        action->setData(QString::fromLatin1(items[item - 1]));
        connect(action, &QAction::triggered, this, [this, item] { TB_ButtonMenuClick(item); });
    }
    // Button 11 is Select All. In MenuButtonPopup mode, its main part runs TB_ButtonClick(11) and
    // its arrow opens the three-item menu.
    button(11)->setMenu(TBSelectMenu);
    if (auto* tool = qobject_cast<QToolButton*>(TB->widgetForAction(button(11))))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    // Button 16 is Find, which is kept hidden.
    button(16)->setVisible(false);
}

void frmOtchetMain::buildStatusBar()
{
    SB = new QStatusBar(this);
    SB->setObjectName("SB");
    SB->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(QString::fromLatin1(kPanelTexts[i]), SB);
        panel->setObjectName(QStringLiteral("SB_Panel_%1").arg(i + 1));
        panel->setToolTip(QString::fromLatin1(kPanelTips[i]));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        panel->setMinimumWidth(i == 0 ? 120 : 60);
        // Only the first panel, the file path, stretches; the other three keep their own width, at
        // least 60 pixels.
        SB->addWidget(panel, i == 0 ? 1 : 0);
        panels_[static_cast<std::size_t>(i)] = panel;
    }
}

QString frmOtchetMain::panelText(int panel) const
{
    // std::array::at throws std::out_of_range for a panel number outside 1 to 4.
    return panels_.at(static_cast<std::size_t>(panel - 1))->text();
}

void frmOtchetMain::setPanelText(int panel, const QString& text)
{
    panels_.at(static_cast<std::size_t>(panel - 1))->setText(text);
}

// ---- The text for the windows over the editor and the report command ----------------

int frmOtchetMain::textBackColor() const
{
    return RTF->BackColor();
}

int frmOtchetMain::findInText(const QString& text, int start, int options)
{
    // Returns the position of the hit, or -1 when there is none.
    return RTF->Find(text, start, options);
}

QString frmOtchetMain::selectedText() const
{
    return RTF->SelText();
}

void frmOtchetMain::moveCaretToStart()
{
    RTF->setSelStart(0);
}

void frmOtchetMain::focusText()
{
    RTF->setFocus();
}

void frmOtchetMain::redrawText()
{
    RTF->update();
}

void frmOtchetMain::bindTextBox()
{
    // The window hears each key before the undo recorder does.
    connect(RTF, &RichTextBox::KeyDown, this, &frmOtchetMain::RTF_KeyDown);
    connect(RTF, &RichTextBox::Change, this, &frmOtchetMain::RTF_Change);
    connect(RTF, &RichTextBox::SelChange, this, &frmOtchetMain::RTF_SelChange);
    connect(RTF, &RichTextBox::MouseDown, this, &frmOtchetMain::RTF_MouseDown);
    connect(RTF, &RichTextBox::MouseUp, this, &frmOtchetMain::RTF_MouseUp);
    connect(RTF, &RichTextBox::GotFocus, this, &frmOtchetMain::RTF_GotFocus);
    connect(RTF, &RichTextBox::LostFocus, this, &frmOtchetMain::RTF_LostFocus);
    connect(RTF, &RichTextBox::OLEDragDrop, this, &frmOtchetMain::RTF_OLEDragDrop);
    // The text box asks through this callback whether a key belongs to the window's menus.
    RTF->menuOwnsKey = [this](const QKeySequence& key) { return menuOwnsKey(key); };
}

bool frmOtchetMain::menuOwnsKey(const QKeySequence& key) const
{
    const auto actions = findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&key](const QAction* action) {
        // Only enabled, visible actions with a shortcut count. An empty key never matches, and the
        // hidden Find and Replace item does not claim Ctrl+F.
        return action->isEnabled() && action->isVisible() && !action->shortcut().isEmpty() &&
               action->shortcut() == key;
    });
}

// ---- Load -------------------------------------------------------------------------------

void frmOtchetMain::Form_Load()
{
    namespace settings = editorsettings;
    // With FirstPaint set, Form_Paint runs once after the window is first shown.
    FirstPaint = true;
    restorePlacement();
    CommandLine = editorCommandLine();
    prepareCommonDialogs();
    RTF->setBackColor(colourSetting(QStringLiteral("Backcolor"), kWhite));
    // The defaults are status bar on, toolbar off and Wordwrap on. setChecked does not send
    // triggered, so the View handlers do not run and visibility is set directly below.
    mnuViewStatusbar->setChecked(settings::boolean(QStringLiteral("Statusbar"), true));
    mnuViewToolbar->setChecked(settings::boolean(QStringLiteral("Toolbar"), false));
    mnuFormatWordwrap->setChecked(settings::boolean(QStringLiteral("Wordwrap"), true));
    SB->setVisible(mnuViewStatusbar->isChecked());
    TB->setVisible(mnuViewToolbar->isChecked());
    applyWordWrap();

    // The empty text takes the editor font.
    RTF->setText(QStringLiteral(" "));
    // One character is selected so the Sel* setters in SelFont have something to format.
    RTF->setSelStart(0);
    RTF->setSelLength(1);
    SelFont();
    RTF->setText(QString());

    // The undo recorder is created after the font set-up and then reset, so that set-up is neither
    // undoable nor counted as a change.
    Undo = new clsUndo(this);
    connect(Undo, &clsUndo::StateChanged, this, &frmOtchetMain::Undo_StateChanged);
    Undo->setRichBox(RTF);
    Undo->Reset();
    DocChanged = false;
    PasteTimer->start();
}

// A stored size or position that fits no screen gives the default size on the
// primary screen; the window is centred on its screen when first shown.
void frmOtchetMain::restorePlacement()
{
    const QList<QScreen*> screens = screensPrimaryFirst();
    QList<QRectF> areas;
    for (const QScreen* screen : screens)
        areas << twipsRect(screen->availableGeometry(), this);
    const OpeningPlace place =
        openingPlace(storedPlacement(), areas, QSizeF(kDefaultWidth, kDefaultHeight), kSmallestSide);
    resize(twipsToPixels(place.size.width(), this), twipsToPixels(place.size.height(), this, Qt::Vertical));
    // QList::value gives nullptr for an index outside the list, and then no screen is set here.
    openingScreen_ = screens.value(place.screen);
    if (openingScreen_) {
        setScreen(openingScreen_);
        move(centredTopLeft(frameGeometry(), openingScreen_->availableGeometry()));
    }
}

void frmOtchetMain::applyWordWrap()
{
    // Wordwrap on gives a right margin of 0; Wordwrap off gives kNoWrapMargin.
    RTF->setRightMargin(mnuFormatWordwrap->isChecked() ? 0 : kNoWrapMargin);
}

void frmOtchetMain::SelFont()
{
    namespace settings = editorsettings;
    const RichTextBox::FormatBatch batch(*RTF);
    const settings::FontFace face = settings::storedFontFace(&RichTextBox::drawsFont);
    RTF->setSelFontName(face.name);
    RTF->setSelFontSize(face.size);
    RTF->setSelBold(settings::boolean(QStringLiteral("Bold"), false));
    RTF->setSelItalic(settings::boolean(QStringLiteral("Italic"), false));
    RTF->setSelStrikeThru(settings::boolean(QStringLiteral("StrikeThru"), false));
    RTF->setSelUnderline(settings::boolean(QStringLiteral("Underline"), false));
    // The text colour defaults to 0.
    RTF->setSelColor(colourSetting(QStringLiteral("Color"), 0));
}

// ---- First paint ------------------------------------------------------------------------

void frmOtchetMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is centred again once, at its first show, using its frame geometry at that
    // moment.
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = openingScreen_ ? openingScreen_.get() : this->screen())
            move(centredTopLeft(frameGeometry(), screen->availableGeometry()));
    }
    if (FirstPaint)
        QTimer::singleShot(0, this, &frmOtchetMain::Form_Paint);
}

void frmOtchetMain::Form_Paint()
{
    if (!FirstPaint)
        return;
    if (!CommandLine.isEmpty())
        openCommandLineFile();
    // Loading the command-line file is neither undoable nor counted as an unsaved change.
    Undo->Reset();
    DocChanged = false;
    FirstPaint = false;
}

// ---- Close ------------------------------------------------------------------------------

bool frmOtchetMain::Form_QueryUnload()
{
    bool cancel = false;
    if (DocChanged) {
        // Yes saves and cancels the close when saving fails; No closes without saving; Cancel
        // keeps the window open.
        switch (msgBox(QString::fromLatin1(kChangedQuestion), MsgButtons::YesNoCancel)) {
        case MsgAnswer::Cancel:
            cancel = true;
            break;
        case MsgAnswer::Yes:
            cancel = !SaveAFile();
            break;
        default:
            break;
        }
    }
    // The settings are written even when the close is cancelled.
    writeSettings();
    return cancel;
}

void frmOtchetMain::writeSettings()
{
    namespace settings = editorsettings;
    settings::save(QStringLiteral("Wordwrap"), mnuFormatWordwrap->isChecked());
    settings::save(QStringLiteral("Statusbar"), mnuViewStatusbar->isChecked());
    settings::save(QStringLiteral("Toolbar"), mnuViewToolbar->isChecked());
    const QPoint at = pos();
    // Position and size are stored in twips, rounded to whole numbers; storedPlacement reads them
    // back at the next load.
    settings::save(QStringLiteral("MainLeft"), qRound64(pixelsToTwips(at.x(), this)));
    settings::save(QStringLiteral("MainTop"), qRound64(pixelsToTwips(at.y(), this, Qt::Vertical)));
    settings::save(QStringLiteral("MainWidth"), qRound64(pixelsToTwips(width(), this)));
    settings::save(QStringLiteral("MainHeight"), qRound64(pixelsToTwips(height(), this, Qt::Vertical)));
}

void frmOtchetMain::closeEvent(QCloseEvent* event)
{
    if (Form_QueryUnload()) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmOtchetMain::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the editor; only the close box and Exit do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOtchetMain::mnuFileExit_Click()
{
    close();
}

// ---- The report's copies and its drawings ---------------------------------------------

void frmOtchetMain::setReportCopies(ReportCopies copies)
{
    reportCopies_ = std::move(copies);
}

void frmOtchetMain::mnuFileAutoCAD_Click()
{
    cadExport_->run(reportCopies_);
}

// ---- Layout, View, About ------------------------------------------------------------------

bool frmOtchetMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PicLeft && event->type() == QEvent::Resize) {
        const int gap = twipsToPixels(kTextBoxRightGap, this);
        // RTF fills PicLeft except for the gap on the right: a 500-pixel-wide PicLeft with an
        // 8-pixel gap gives 492, and any width under the gap gives 0.
        RTF->setGeometry(0, 0, std::max(0, PicLeft->width() - gap), PicLeft->height());
    }
    return QDialog::eventFilter(watched, event);
}

void frmOtchetMain::mnuViewToolbar_Click()
{
    // The flip here and bindToggle's flip-back together give one net change for each click.
    mnuViewToolbar->setChecked(!mnuViewToolbar->isChecked());
    TB->setVisible(mnuViewToolbar->isChecked());
}

void frmOtchetMain::mnuViewStatusbar_Click()
{
    mnuViewStatusbar->setChecked(!mnuViewStatusbar->isChecked());
    SB->setVisible(mnuViewStatusbar->isChecked());
}

void frmOtchetMain::mnuFileAbout_Click()
{
    msgBox(QString::fromUtf8(kAboutText));
}

} // namespace pellidor

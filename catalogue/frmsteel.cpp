// The steel window.
#include "frmsteel.h"

#include "controls.h"
#include "messages.h"
#include "numtext.h"
#include "regional.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pellidor {

namespace {

// A fixed 15 twips per pixel, whatever the screen. Integer division truncates, for example 500
// twips becomes 33 pixels.
constexpr int kTwipsPerPixel = 15;
// Index of the Yc column, which MSFGridYc_SelChange reads.
constexpr int kYcColumn = 2;
// Smallest widths of the three grid columns in twips: 33, 220 and 53 pixels after conversion.
constexpr int kColumnWidthsTwips[] = {500, 3300, 800};
constexpr int kHeaderHeightTwips = 400;
// Height of the row area kept visible under the header: 4500 / 15 = 300 pixels.
constexpr int kMinimumVisibleRowsTwips = 4500;
// Background of the Ry box that is not chosen; chooseRyBox gives the chosen one the dialog's
// normal input background.
const QColor kUnchosenRyColour(192, 192, 192);

int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Read-only, because Ry values only come from the chosen thickness range. A click still reaches
// the window's event filter, which makes that box the chosen one.
QLineEdit* ryBox(const char* name, const QString& tooltip, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setToolTip(tooltip);
    box->setMaximumWidth(60);
    return box;
}

} // namespace

// Returns nullopt whenever the window is not accepted, including when cmdApply_Click rejects
// because no steel table was read.
std::optional<SteelInput> frmSteel::showSteel(const SteelInput& steel, QWidget* parent)
{
    frmSteel window(steel, parent);
    if (ModalRunner::instance().run(window) != QDialog::Accepted)
        return std::nullopt;
    return window.steel();
}

// Uses the built-in table; the other constructor takes any table bytes in the same format.
frmSteel::frmSteel(const SteelInput& steel, QWidget* parent)
    : frmSteel(steel, builtInSteelTable(), parent)
{
}

frmSteel::frmSteel(const SteelInput& steel, const QByteArray& table, QWidget* parent)
    : QDialog(parent), steel_(steel)
{
    setObjectName("frmSteel");
    setWindowTitle(QStringLiteral("Стали"));
    // The controls must exist before Form_Load, which fills the combo, the grid and the
    // responsibility classes.
    buildControls();
    Form_Load(table);
}

void frmSteel::buildControls()
{
    auto* label1 = namedLabel("Label1", QStringLiteral("Стали :"), this);
    label1->setToolTip(QStringLiteral(
        "Стали не разбиты на группы и климатические районы. Для подробной информации см. "
        "СНиП ||-23-81 Cтальные конструкции табл. 50"));

    cmbSteelName = new QComboBox(this);
    cmbSteelName->setObjectName("cmbSteelName");
    cmbSteelName->setToolTip(QStringLiteral("Марка стали"));

    cmbSheetThick = new QComboBox(this);
    cmbSheetThick->setObjectName("cmbSheetThick");
    // Editable so a thickness can be typed, but with no insertion and no completer, so typing
    // never adds a list entry. cmdApply_Click puts whatever text is shown into SteelName.
    cmbSheetThick->setEditable(true);
    cmbSheetThick->setInsertPolicy(QComboBox::NoInsert);
    cmbSheetThick->setCompleter(nullptr);
    cmbSheetThick->setToolTip(QStringLiteral("Диапазон толщин проката"));

    txtRysheet = ryBox("txtRysheet", QStringLiteral("Расчетное напряжение для листового проката"), this);
    txtRyfason = ryBox("txtRyfason",
                       QStringLiteral("Расчетное напряжение для фасонного (профильного) проката"), this);
    // The filter is installed on both read-only boxes so that a mouse press on either one switches
    // the chosen Ry.
    txtRysheet->installEventFilter(this);
    txtRyfason->installEventFilter(this);

    auto* steelGrid = new QGridLayout;
    steelGrid->addWidget(label1, 0, 0, 1, 3);
    steelGrid->addWidget(namedLabel("Label2", QStringLiteral("Марка стали "), this), 1, 0);
    steelGrid->addWidget(cmbSteelName, 1, 1, 1, 2);
    steelGrid->addWidget(namedLabel("Label3", QStringLiteral("Толщина проката"), this), 2, 0);
    steelGrid->addWidget(cmbSheetThick, 2, 1, 1, 2);
    steelGrid->addWidget(namedLabel("Label4", QStringLiteral("Ry для листового проката"), this), 3, 0);
    steelGrid->addWidget(txtRysheet, 3, 1);
    steelGrid->addWidget(namedLabel("Label6", QStringLiteral("МПа"), this), 3, 2);
    steelGrid->addWidget(namedLabel("Label5", QStringLiteral("Ry для фасонного проката"), this), 4, 0);
    steelGrid->addWidget(txtRyfason, 4, 1);
    steelGrid->addWidget(namedLabel("Label7", QStringLiteral("МПа"), this), 4, 2);

    auto* label8 = namedLabel("Label8",
        QStringLiteral("За толщину фасонного проката следует принимать толщину полки "
                       "(минимальная его толщина 4 мм)."), this);
    auto* label9 = namedLabel("Label9",
        QStringLiteral("Для того, что бы выбрать расчетное сопротивление между текущими для "
                       "листового и фасонного проката, щелкните мышкой над соответствующим полем "
                       "ввода. В расчете используется то, у которого задний фон - белый, или, если "
                       "на месте выбраного сопротивления стоит прочерк, то, которое задано для "
                       "выбраной марки и толщины."), this);
    label8->setWordWrap(true);
    label9->setWordWrap(true);

    auto* frame1 = new QGroupBox(QStringLiteral("Класс ответствености по ГОСТ 27751-88"), this);
    frame1->setObjectName("Frame1");
    frame1->setToolTip(QStringLiteral(
        " При проверке прочности/устойчивости на данный коэффициент умножается усилия в стержнях"));
    auto* classes = new QVBoxLayout(frame1);
    // One radio button per entry of kResponsibilityClasses. The handler receives i + 1 because
    // optOtvetstven_Click and kDefaultResponsibilityClass count from 1.
    for (int i = 0; i < static_cast<int>(std::size(kResponsibilityClasses)); ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(kResponsibilityClasses[i].caption), frame1);
        option->setObjectName(QStringLiteral("optOtvetstven_%1").arg(i + 1));
        controls::on(option, [this, i] { optOtvetstven_Click(i + 1); });
        optOtvetstven.push_back(option);
        classes->addWidget(option);
    }

    auto* frame2 = new QGroupBox(QStringLiteral("Коэффициент условия работы элементов :"), this);
    frame2->setObjectName("Frame2");
    MSFGridYc = new QTableWidget(frame2);
    MSFGridYc->setObjectName("MSFGridYc");
    MSFGridYc->setToolTip(QStringLiteral(
        "Выбирайте только один ряд. При выборе нескольких рядов используются параметры "
        "последнего ряда !!!"));
    auto* gridLayout = new QVBoxLayout(frame2);
    gridLayout->addWidget(MSFGridYc);

    cmdApply = new QPushButton(QStringLiteral("Применить"), this);
    cmdApply->setObjectName("cmdApply");
    cmdApply->setAutoDefault(false); // Enter in the thickness box must not apply

    auto* left = new QVBoxLayout;
    left->addLayout(steelGrid);
    left->addWidget(label8);
    left->addWidget(label9);
    left->addWidget(frame1);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(frame2);
    right->addWidget(cmdApply, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // These handlers are connected here, before Form_Load fills the lists.
    controls::on(cmbSteelName, [this] { cmbSteelName_Click(); });
    controls::on(cmbSheetThick, [this] { cmbSheetThick_Click(); });
    controls::on(cmdApply, [this] { cmdApply_Click(); });
}

void frmSteel::Form_Load(const QByteArray& table)
{
    // The grid and the sheet-box choice are set up before the table is parsed, so they are in
    // place even when reading fails.
    InitYcGrid();
    chooseRyBox(false);
    SteelGrades = parseSteelTable(table);
    // On failure the combos stay empty, no class is checked and Gn keeps its initial value;
    // cmdApply_Click then refuses to hand back a steel.
    if (SteelGrades.empty()) {
        msgBox(this, QStringLiteral("Ошибка считывания из ресурсов "));
        return;
    }
    for (const SteelGrade& grade : SteelGrades)
        cmbSteelName->addItem(grade.Name);
    controls::select(cmbSteelName, 0);
    // Subtracts 1 because the default class number counts from 1.
    controls::setChecked(optOtvetstven[kDefaultResponsibilityClass - 1], true);
    Gn = kResponsibilityClasses[kDefaultResponsibilityClass - 1].Gn;
}

// The grid's sizes in twips are its smallest: a column is as wide as its
// caption and a row as tall as its whole text wrapped in the column, in
// whatever font the desktop gives.
void frmSteel::InitYcGrid()
{
    const int rows = static_cast<int>(std::size(kWorkingConditionRows));
    MSFGridYc->setRowCount(rows);
    MSFGridYc->setColumnCount(3);
    MSFGridYc->setHorizontalHeaderLabels(
        {QStringLiteral("№ п/п"), QStringLiteral("Тип конструкций, сечений"), QStringLiteral("Yc")});
    MSFGridYc->verticalHeader()->hide();
    QHeaderView* header = MSFGridYc->horizontalHeader();
    header->setSectionsClickable(false);
    // Header height is the larger of 400 twips (26 pixels) and the height the font needs.
    header->setFixedHeight(std::max(pixels(kHeaderHeightTwips), header->sizeHint().height()));
    MSFGridYc->setWordWrap(true);
    MSFGridYc->setTextElideMode(Qt::ElideNone);
    MSFGridYc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGridYc->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGridYc->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (int r = 0; r < rows; ++r) {
        const WorkingConditionRow& row = kWorkingConditionRows[r];
        MSFGridYc->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        MSFGridYc->setItem(r, 1, new QTableWidgetItem(QString::fromUtf8(row.kind)));
        MSFGridYc->setItem(r, kYcColumn, new QTableWidgetItem(QString::fromUtf8(row.Yc)));
    }
    int tableWidth = 0;
    for (int c = 0; c < 3; ++c) {
        // Each column gets the larger of its twips width and its caption's width, for example
        // max(220, hint) for the second column. The sum is kept for the minimum width.
        MSFGridYc->setColumnWidth(c, std::max(pixels(kColumnWidthsTwips[c]), header->sectionSizeHint(c)));
        tableWidth += MSFGridYc->columnWidth(c);
    }
    for (int r = 0; r < rows; ++r) {
        // The row is first fitted to its wrapped text, then raised to the row's own twips height
        // if that is taller.
        MSFGridYc->resizeRowToContents(r);
        MSFGridYc->setRowHeight(r, std::max(pixels(kWorkingConditionRows[r].heightTwips),
                                            MSFGridYc->rowHeight(r)));
    }
    // Column widths plus the vertical scroll bar plus the frame on both sides, so no horizontal
    // scroll bar is needed.
    MSFGridYc->setMinimumWidth(tableWidth + MSFGridYc->verticalScrollBar()->sizeHint().width() +
                               2 * MSFGridYc->frameWidth());
    MSFGridYc->setMinimumHeight(header->height() + pixels(kMinimumVisibleRowsTwips));
    // The current cell is set before the selection signals are connected, so MSFGridYc_SelChange
    // does not run here. Yc starts from kDefaultYc instead.
    MSFGridYc->setCurrentCell(0, 0);
    // Both signals lead to the same handler, which reads only the current row. With several rows
    // selected, the row the cursor moved to last decides Yc.
    connect(MSFGridYc, &QTableWidget::itemSelectionChanged, this, &frmSteel::MSFGridYc_SelChange);
    connect(MSFGridYc, &QTableWidget::currentCellChanged, this, &frmSteel::MSFGridYc_SelChange);
    Yc = kDefaultYc;
}

void frmSteel::cmbSteelName_Click()
{
    // currentIndex is -1 when the combo is empty, for example after a failed table read.
    const int grade = cmbSteelName->currentIndex();
    if (grade < 0 || grade >= static_cast<int>(SteelGrades.size()))
        return;
    cmbSheetThick->clear();
    for (const SteelThicknessRange& range : SteelGrades[grade].Ranges)
        cmbSheetThick->addItem(range.Thickness);
    // A grade with no thickness ranges clears both Ry boxes, so values from the previous grade do
    // not linger.
    if (cmbSheetThick->count() > 0) {
        controls::select(cmbSheetThick, 0);
    } else {
        txtRysheet->clear();
        txtRyfason->clear();
    }
}

void frmSteel::cmbSheetThick_Click()
{
    const int grade = cmbSteelName->currentIndex();
    const int range = cmbSheetThick->currentIndex();
    if (grade < 0 || grade >= static_cast<int>(SteelGrades.size()))
        return;
    const auto& ranges = SteelGrades[grade].Ranges;
    // Also covers index -1 while the list is being cleared or refilled.
    if (range < 0 || range >= static_cast<int>(ranges.size()))
        return;
    txtRysheet->setText(ranges[range].RySheet);
    txtRyfason->setText(ranges[range].RyShaped);
}

// The chosen box shows the window background, the other one grey.
void frmSteel::chooseRyBox(bool shaped)
{
    shapedChosen_ = shaped;
    // The chosen colour comes from the dialog's own palette, so the chosen box looks like an
    // ordinary input field. Only the Base role is changed in the box's palette.
    const QColor background = palette().color(QPalette::Base);
    QPalette chosen = txtRysheet->palette();
    chosen.setColor(QPalette::Base, background);
    QPalette unchosen = chosen;
    unchosen.setColor(QPalette::Base, kUnchosenRyColour);
    (shaped ? txtRyfason : txtRysheet)->setPalette(chosen);
    (shaped ? txtRysheet : txtRyfason)->setPalette(unchosen);
}

bool frmSteel::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses are acted on. The event is passed on to QDialog::eventFilter rather than
    // consumed.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtRysheet)
            chooseRyBox(false);
        else if (watched == txtRyfason)
            chooseRyBox(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSteel::optOtvetstven_Click(int index)
{
    // index counts from 1, matching the radio buttons' object names.
    Gn = kResponsibilityClasses[index - 1].Gn;
}

void frmSteel::MSFGridYc_SelChange()
{
    const int row = MSFGridYc->currentRow();
    // With no current row or no Yc item, Yc keeps its previous value.
    if (row < 0 || !MSFGridYc->item(row, kYcColumn))
        return;
    Yc = StrToDouble(MSFGridYc->item(row, kYcColumn)->text().toStdString());
}

void frmSteel::cmdApply_Click()
{
    // Without the table the window holds no steel: handing back its empty Ry
    // and a zero Gn would let every check pass.
    if (SteelGrades.empty()) {
        msgBox(this, QStringLiteral("Таблица марок стали не прочитана. "
                              "Параметры стали главного окна не изменены."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        // reject() makes showSteel return nullopt, so the caller's steel stays as it was.
        reject();
        return;
    }
    // Built as "Сталь ", then the grade's text, a space, and the thickness text shown in the
    // combo.
    steel_.SteelName = (QStringLiteral("Сталь ") + cmbSteelName->currentText() + QStringLiteral(" ") +
                        cmbSheetThick->currentText())
                           .toStdString();
    const QLineEdit* chosen = shapedChosen_ ? txtRyfason : txtRysheet;
    const QLineEdit* other = shapedChosen_ ? txtRysheet : txtRyfason;
    // If chooseRy yields nothing, Ry keeps its earlier text while the name, Gn and Yc are still
    // replaced.
    if (const auto ry = chooseRy(chosen->text(), other->text()))
        steel_.Ry = ry->toStdString();
    // Gn and Yc are stored as text through formatNumber, like the other steel fields.
    steel_.Gn = formatNumber(Gn);
    steel_.Yc = formatNumber(Yc);
    accept();
}

} // namespace pellidor

// The first tab, "Параметры фермы": truss type, span, height, end panels,
// panel count, bracing, the deflection check and the steel values.
#include "mainwindow.h"

#include "controls.h"
#include "formparts.h"
#include "messages.h"
#include "pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pellidor {

namespace {

const char* const kTypeTooltips[] = {
    "Первый тип фермы опирание по нижнему поясу",
    "Второй тип фермы опирание по верхнему поясу",
    "Третий тип фермы опирание по верхнему поясу",
    "Четвертый тип фермы опирание по верхнему поясу",
    "Пятый тип фермы опирание по нижнему поясу",
};

const char* const kBracingCaptions[] = {"Все узлы", "Через один", "Крайние и посредине пролета",
                                        "Только крайние"};

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

void frmMain::buildTrussTab(QWidget* tab)
{
    using namespace formparts;
    auto* grid = new QGridLayout(tab);

    // Truss-type thumbnails; only types 1..4 are offered.
    auto* types = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        const auto [frame, picture] =
            framedPicture(tab, QStringLiteral("framNorvexType_%1").arg(i + 1),
                          QStringLiteral("imgNorvexType_%1").arg(i + 1), QSize(100, 44));
        if (i < pictures::kTrussTypeCount) {
            picture->setToolTip(QString::fromUtf8(kTypeTooltips[i]));
            picture->setPicture(pictures::trussThumbnail(i + 1));
        }
        frame->setVisible(i < 4);
        types->addWidget(frame);
        framNorvexType[i] = frame;
        imgNorvexType[i] = picture;
    }
    types->addStretch(1);
    grid->addLayout(types, 0, 0, 1, 2);

    imgMain = new Image(tab);
    imgMain->setObjectName("imgMain");
    imgMain->setMinimumSize(420, 160);
    grid->addWidget(imgMain, 1, 0);

    // Geometry.
    auto* geometry = new QGridLayout;
    txtLengthF = textBox(tab, "txtLengthF", QStringLiteral("Длинна фермы"));
    txtHight = textBox(tab, "txtHight", QStringLiteral("Высота фермы"));
    txtLenOporn = textBox(tab, "txtLenOporn",
                          QStringLiteral("Длинна крайних опорных панелей. Если не задано, то "
                                         "полагаются все панели равной длинны !"));
    cmbPanelNum = dropDownList(tab, "cmbPanelNum", QStringLiteral("Кол-во панелей фермы"));
    geometry->addWidget(label(QStringLiteral("Пролет фермы L="), tab), 0, 0);
    geometry->addWidget(txtLengthF, 0, 1);
    geometry->addWidget(label(QStringLiteral("м"), tab), 0, 2);
    geometry->addWidget(label(QStringLiteral("Высота фермы H="), tab), 1, 0);
    geometry->addWidget(txtHight, 1, 1);
    geometry->addWidget(label(QStringLiteral("м"), tab), 1, 2);
    geometry->addWidget(label(QStringLiteral("Длинна опорных панелей  L="), tab), 2, 0);
    geometry->addWidget(txtLenOporn, 2, 1);
    geometry->addWidget(label(QStringLiteral("* м"), tab), 2, 2);
    geometry->addWidget(label(QStringLiteral("Колличество панелей верхнего пояса n ="), tab), 3, 0);
    geometry->addWidget(cmbPanelNum, 3, 1);
    geometry->setRowStretch(4, 1);
    grid->addLayout(geometry, 1, 1);

    // Out-of-plane bracing.
    Frame5 = new QGroupBox(QStringLiteral("Раскрепление из плоскости "), tab);
    Frame5->setObjectName("Frame5");
    auto* bracing = new QHBoxLayout(Frame5);
    const auto bracingFrame = [&](const char* name, const QString& caption, const char* optionName,
                                  const QString& tooltip, std::array<QRadioButton*, 4>& options) {
        auto* frame = new QGroupBox(caption, Frame5);
        frame->setObjectName(name);
        frame->setToolTip(tooltip);
        auto* column = new QVBoxLayout(frame);
        for (int i = 0; i < 4; ++i) {
            auto* option = new QRadioButton(QString::fromUtf8(kBracingCaptions[i]), frame);
            option->setObjectName(QStringLiteral("%1_%2").arg(optionName).arg(i + 1));
            option->setToolTip(tooltip);
            column->addWidget(option);
            options[i] = option;
        }
        bracing->addWidget(frame);
        return frame;
    };
    Frame6 = bracingFrame("Frame6", QStringLiteral("Верхний пояс "), "optUpPoyas",
                          QStringLiteral("Влияет на устойчивость верхнего пояса из плоскости фермы"),
                          optUpPoyas);
    Frame7 = bracingFrame("Frame7", QStringLiteral("Нижний пояс"), "optDownPoyas",
                          QStringLiteral("Влияет на устойчивость нижнего пояса из плоскости фермы"),
                          optDownPoyas);
    grid->addWidget(Frame5, 2, 0);

    // Deflection check.
    Frame9 = new QGroupBox(QStringLiteral("Ограничение по прогибу"), tab);
    Frame9->setObjectName("Frame9");
    auto* deflection = new QGridLayout(Frame9);
    chkProgib = new QCheckBox(QStringLiteral("По прогибу   max"), Frame9);
    chkProgib->setObjectName("chkProgib");
    chkProgib->setToolTip(QStringLiteral("Использовать ограничение по прогибу."));
    cmbLenlim = dropDownList(Frame9, "cmbLenlim");
    optBP = new QRadioButton(QStringLiteral("Верхний пояс"), Frame9);
    optBP->setObjectName("optBP");
    optBP->setToolTip(QStringLiteral("Прогиб считать по Верхнему поясу"));
    optBP->setChecked(true);
    optNP = new QRadioButton(QStringLiteral("Нижний пояс"), Frame9);
    optNP->setObjectName("optNP");
    optNP->setToolTip(QStringLiteral("Прогиб считать по Нижнему поясу"));
    txtProgib = textBox(Frame9, "txtProgib",
                        QStringLiteral("Наибольший прогиб фермы. Отображается после выполнения расчета!"));
    txtProgib->setReadOnly(true);
    setBackColor(txtProgib, kColorGrey);
    lblProgib = label(QStringLiteral(" м"), Frame9);
    lblProgib->setObjectName("lblProgib");
    imgLenLimoverflow = new Image(Frame9);
    imgLenLimoverflow->setObjectName("imgLenLimoverflow");
    imgLenLimoverflow->setFixedSize(24, 24);
    deflection->addWidget(chkProgib, 0, 0);
    deflection->addWidget(cmbLenlim, 0, 1);
    deflection->addWidget(label(QStringLiteral("* L"), Frame9), 0, 2);
    deflection->addWidget(imgLenLimoverflow, 0, 3);
    deflection->addWidget(optBP, 1, 0);
    deflection->addWidget(optNP, 1, 1);
    deflection->addWidget(txtProgib, 2, 0);
    deflection->addWidget(lblProgib, 2, 1);
    grid->addWidget(Frame9, 2, 1);
    chkProgib_Click(); // the deflection check starts off

    // Steel.
    framSteel = new QGroupBox(QStringLiteral("Общие параметры "), tab);
    framSteel->setObjectName("framSteel");
    auto* steel = new QGridLayout(framSteel);
    lblStillName = label(QString(), framSteel);
    lblStillName->setObjectName("lblStillName");
    txtRy = textBox(framSteel, "txtRy");
    txtNadegnost = textBox(framSteel, "txtNadegnost");
    txtUsloviyaRabot = textBox(framSteel, "txtUsloviyaRabot");
    for (QLineEdit* box : {txtRy, txtNadegnost, txtUsloviyaRabot})
        box->setReadOnly(true);
    setBackColor(txtRy, kColorGrey);
    cmdSteelGet = new QPushButton(QStringLiteral("Cт"), framSteel);
    cmdSteelGet->setObjectName("cmdSteelGet");
    cmdSteelGet->setToolTip(
        QStringLiteral("Нажатием кнопки открывается диалоговое окно выбора стали и коэффициентов."));
    cmdSteelGet->setFixedWidth(40);
    steel->addWidget(lblStillName, 0, 0, 1, 3);
    steel->addWidget(cmdSteelGet, 0, 3);
    steel->addWidget(label(QStringLiteral("Расчетное сопротивление стали Ry :"), framSteel), 1, 0);
    steel->addWidget(txtRy, 1, 1);
    steel->addWidget(label(QStringLiteral("МПа"), framSteel), 1, 2);
    steel->addWidget(label(QStringLiteral("Коэффициент надежности по ответствености :"), framSteel), 2, 0);
    steel->addWidget(txtNadegnost, 2, 1);
    steel->addWidget(label(QStringLiteral("Коэффициент условия работы элементов :"), framSteel), 3, 0);
    steel->addWidget(txtUsloviyaRabot, 3, 1);
    grid->addWidget(framSteel, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
}

void frmMain::bindTrussTab()
{
    using controls::on;
    for (int i = 0; i < 9; ++i)
        on(imgNorvexType[i], [this, i] { imgNorvexType_Click(i + 1); });
    for (int i = 0; i < 4; ++i) {
        on(optUpPoyas[i], [this, i] { optUpPoyas_Click(i + 1); });
        on(optDownPoyas[i], [this, i] { optDownPoyas_Click(i + 1); });
    }
    on(cmbPanelNum, [this] {
        design_.Geometry.PanelCount = cmbPanelNum->currentText().toStdString();
        cmbPanelNum_Click();
    });
    // Each geometry box writes its text into the design as typed.
    const std::pair<QLineEdit*, std::string GeometryInput::*> boxes[] = {
        {txtLengthF, &GeometryInput::Span},
        {txtHight, &GeometryInput::Height},
        {txtLenOporn, &GeometryInput::SupportPanelLength},
    };
    for (const auto& [box, value] : boxes)
        on(box, [this, box, value] {
            design_.Geometry.*value = box->text().toStdString();
            geometryChanged();
            ClearDeflectionResult();
        });
    for (QRadioButton* option : {optBP, optNP})
        on(option, [this] { optBP_Click(); });
    on(chkProgib, [this] { chkProgib_Click(); });
    on(cmbLenlim, [this] { cmbLenlim_Click(); });
    on(chkDinloadEnable, [this] { chkDinloadEnable_Click(); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == txtLengthF)
            trapVoid(Messages::instance(), "txtLengthF_LostFocus", [this] { txtLengthF_LostFocus(); });
    });
}

// ---- Truss type and panel count -------------------------------------------------

void frmMain::imgNorvexType_Click(int index)
{
    trapVoid(Messages::instance(), "imgNorvexType_Click", [this, index] {
        const int previousType = design_.MainInput.TrussType;
        showTrussType(index);
        design_.MainInput.TrussType = index;
        geometryChanged();
        // The list starts again at its first count only when the counts differ.
        if (offeredPanelCounts(index) != offeredPanelCounts(previousType)) {
            cmbPanelNum->clear();
            fillPanelCounts(index);
            controls::select(cmbPanelNum, 0);
        }
        showEndPanelBox(index);
        if (hasVerticals(index) != hasVerticals(previousType))
            enableVerticalsGroup(hasVerticals(index));
        ReDimLoadArrays();
        ClearDeflectionResult();
        txtLengthF_LostFocus();
    });
}

// The type's picture marked, every other one not, and its scheme.
void frmMain::showTrussType(int trussType)
{
    for (int i = 1; i <= 9; ++i)
        showChosen(at1(imgNorvexType, i), at1(framNorvexType, i), i == trussType);
    const int scheme = pictures::kTrussSchemeBase + trussType;
    imgMain->setPicture(pictures::bitmap(scheme), scheme);
}

// The end-panel box takes a length only for the types that have end panels.
void frmMain::showEndPanelBox(int trussType)
{
    const bool given = takesEndPanelLength(trussType);
    if (txtLenOporn->isEnabled() == given)
        return;
    txtLenOporn->setEnabled(given);
    setBackColor(txtLenOporn, given ? kColorWindowBackground : kColorGrey);
}

// A truss without verticals has no verticals group to choose.
void frmMain::enableVerticalsGroup(bool enabled)
{
    const int verticals = displayIndexOf(SectionGroup::Verticals) - 1;
    optElementSection[verticals]->setEnabled(enabled);
    imgProfileSec[verticals]->setEnabled(enabled);
    lblProfilName[verticals]->setEnabled(enabled);
}

void frmMain::cmbPanelNum_Click()
{
    geometryChanged();
    ReDimLoadArrays();
    ClearDeflectionResult();
    txtLengthF_LostFocus();
}

// The panel count the list shows, as the design holds it; a list without a
// choice raises a type mismatch.
int frmMain::panelCountShown() const
{
    return formparts::wholeNumberOf(QString::fromStdString(design_.Geometry.PanelCount));
}

void frmMain::optUpPoyas_Click(int index)
{
    design_.MainInput.UpPoyasBracing = static_cast<std::int16_t>(index);
}

void frmMain::optDownPoyas_Click(int index)
{
    design_.MainInput.DownPoyasBracing = static_cast<std::int16_t>(index);
}

void frmMain::ClearDeflectionResult()
{
    controls::setText(txtProgib, QString());
}

void frmMain::showDeflection(const QString& text, bool limitExceeded)
{
    controls::setText(txtProgib, text);
    if (limitExceeded)
        imgLenLimoverflow->setPicture(pictures::warningIcon());
    else
        imgLenLimoverflow->clearPicture();
}

void frmMain::showTrussTab()
{
    tabMain->setCurrentIndex(0);
}

// The chord whose deflection counts (optBP or optNP).
void frmMain::optBP_Click()
{
    design_.Switches.DeflectionOnUpperChord = optBP->isChecked();
    ClearDeflectionResult();
}

void frmMain::cmbLenlim_Click()
{
    design_.Switches.DeflectionLimit = cmbLenlim->currentText().toStdString();
}

// No work of its own: the analysis runs take the flag.
void frmMain::chkDinloadEnable_Click()
{
    design_.Switches.DynamicLoads = chkDinloadEnable->isChecked();
}

// ---- Deflection check and optimal height -----------------------------------------

void frmMain::chkProgib_Click()
{
    design_.Switches.DeflectionCheck = chkProgib->isChecked();
    showDeflectionControls(design_.Switches.DeflectionCheck);
}

// The deflection box, its limit and its chord only while the check is on.
void frmMain::showDeflectionControls(bool on)
{
    txtProgib->setVisible(on);
    lblProgib->setVisible(on);
    cmbLenlim->setEnabled(on);
    setBackColor(cmbLenlim, on ? kColorWindowBackground : kColorGrey);
    optBP->setEnabled(on);
    optNP->setEnabled(on);
}

void frmMain::txtLengthF_LostFocus()
{
    const double span = StrToDouble(design_.Geometry.Span);
    const int n = panelCountShown();
    const int type = design_.MainInput.TrussType;
    const bool knownType = type >= 1 && type <= 5;
    const double optimalHeight = knownType ? checkedDiv(span, n) : 0.0;
    StatusPanels[5]->setText(QStringLiteral("Hopt = ") +
                             QString::fromStdString(formatFixed(optimalHeight, 5, Grouping::Thousands)));
}

// ---- Geometry check ----------------------------------------------------------------

void frmMain::geometryChanged()
{
    geometryChecked_ = false;
}

bool frmMain::confirmGeometry()
{
    return geometryChecked_ || CheckTrussGeometry();
}

bool frmMain::CheckTrussGeometry()
{
    const double span = StrToDouble(design_.Geometry.Span);
    const double height = StrToDouble(design_.Geometry.Height);
    double endPanel = StrToDouble(design_.Geometry.SupportPanelLength);
    const int n = panelCountShown();
    const QString title = QString::fromUtf8(kProgramTitle);

    const auto refuse = [&](const QString& message) {
        tabMain->setCurrentIndex(0);
        msgBox(message, MsgButtons::Ok, MsgIcon::Critical, title);
        return false;
    };
    if (!(span > 0 && height > 0))
        return refuse(QStringLiteral("Неверно заданы геометрические параметры фермы.\r"
                                     "Проверте значение длинны/высоты фермы !"));
    // Two end panels as long as the span leave the inner panels no length.
    if (endPanelsTooLong(design_.MainInput.TrussType, span, endPanel))
        return refuse(QStringLiteral("Неверно задана длинна опорных панелей фермы.\r"
                                     "Длинна опорной панели должна быть меньше половины пролета фермы !"));
    TrussInput& input = design_.MainInput;
    input.Span = span;
    input.Height = height;
    input.PanelCount = n;
    if (!takesEndPanelLength(input.TrussType) || !(endPanel > 0))
        endPanel = checkedDiv(span, n); // all panels of equal length
    input.SupportPanelLength = endPanel;
    geometryChecked_ = true;

    if (span > height) {
        if (diagonalsTooSteep(input.TrussType, span, height, endPanel, n))
            msgBox(QStringLiteral("Соотношение высоты фермы и длинны панели вызывают сомнения \r"
                                  "в оптимальности выбора соотношений длинна фермы - высота фермы - !\r"
                                  " кол-во панелей. Угол наклона раскосов > 65 град ."),
                   MsgButtons::Ok, MsgIcon::Information, title);
    } else {
        msgBox(QStringLiteral("Высота фермы превышает ее длинну !\r"
                              "Возможно данный случай продиктован конструктивно,\r"
                              " но не лучше ли использовать простую балку ? ."),
               MsgButtons::Ok, MsgIcon::Information, title);
    }
    return true;
}

// ---- List fillers --------------------------------------------------------------------

namespace {

void addNumbers(QComboBox* list, int first, int last, int step, const QString& prefix = {})
{
    for (int k = first; k <= last; k += step)
        list->addItem(prefix + QString::number(k));
}

} // namespace

void frmMain::WritePanelNumEven(int start)
{
    addNumbers(cmbPanelNum, start < 30 ? start : 2, 30, 2);
}

void frmMain::WritePanelNumAll(int start)
{
    addNumbers(cmbPanelNum, start < 30 ? start : 2, 30, 1);
}

// The counts the truss type is offered with, through the filler of its step.
void frmMain::fillPanelCounts(int trussType)
{
    const PanelCountRange counts = offeredPanelCounts(trussType);
    if (counts.Step == 1)
        WritePanelNumAll(counts.First);
    else
        WritePanelNumEven(counts.First);
}

void frmMain::WriteLenLim()
{
    cmbLenlim->addItem(QStringLiteral("1 / 120"));
    addNumbers(cmbLenlim, 150, 2500, 50, QStringLiteral("1 / "));
}

void frmMain::WriteGdist()
{
    addNumbers(cmbGdist, 4, 30, 1);
}

} // namespace pellidor

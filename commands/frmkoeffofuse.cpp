// The coefficient-of-use window.
#include "frmkoeffofuse.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellidor {

namespace {

// Sizes in pixels of the grid's columns and header (5040, 1200 and 400 twips).
constexpr int kCheckColumnWidth = 336;
constexpr int kValueColumnWidth = 110;
constexpr int kHeaderHeight = 27;

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

frmKoeffOfUse::frmKoeffOfUse(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmKoeffOfUse");
    setWindowTitle(QStringLiteral("Коэффициенты использования и усилия в стержнях"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("Усилия в стержнях фермы и реакции опор :"), this);
    Frame1->setObjectName("Frame1");
    lstForces = new QListWidget(Frame1);
    lstForces->setObjectName("lstForces");
    lstForces->setMinimumHeight(220);
    (new QVBoxLayout(Frame1))->addWidget(lstForces);

    Frame2 = new QGroupBox(QStringLiteral("Коэффициенты использования :"), this);
    Frame2->setObjectName("Frame2");
    MSFlexGKoefUse = new QTableWidget(0, 2, Frame2);
    MSFlexGKoefUse->setObjectName("MSFlexGKoefUse");
    MSFlexGKoefUse->setHorizontalHeaderLabels(
        {QStringLiteral("Проверка"), QStringLiteral("Коэффициент")});
    MSFlexGKoefUse->verticalHeader()->hide();
    MSFlexGKoefUse->horizontalHeader()->setFixedHeight(kHeaderHeight);
    MSFlexGKoefUse->setColumnWidth(0, kCheckColumnWidth);
    MSFlexGKoefUse->setColumnWidth(1, kValueColumnWidth);
    MSFlexGKoefUse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGKoefUse->setMinimumSize(kCheckColumnWidth + kValueColumnWidth + 24, 220);
    (new QVBoxLayout(Frame2))->addWidget(MSFlexGKoefUse);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName("cmdClose");
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmKoeffOfUse::fill(const QStringList& forceLines, const std::vector<CoefficientRow>& rows)
{
    lstForces->clear();
    lstForces->addItems(forceLines);
    MSFlexGKoefUse->clearContents();
    MSFlexGKoefUse->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        MSFlexGKoefUse->setItem(r, 0, cell(rows[r].caption, Qt::AlignLeft | Qt::AlignVCenter));
        MSFlexGKoefUse->setItem(r, 1, cell(rows[r].value, Qt::AlignCenter));
    }
}

void frmKoeffOfUse::appendLines(const QStringList& lines)
{
    lstForces->addItems(lines);
}

} // namespace pellidor

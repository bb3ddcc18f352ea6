// The selection result window.
#include "frmsearch.h"

#include "formparts.h"
#include "pictures.h"
#include "shapes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace pellidor {

namespace {

constexpr std::array<const char*, kGroupCount> kRowCaptions{
    "Верхний пояс :", "Нижний пояс :", "Раскосы :", "Стойки :", "Опорные раскосы :"};

// What the warning column says for a group whose selection did not fit.
QString worryText(SelectionOutcome outcome)
{
    switch (outcome) {
    case SelectionOutcome::NoAdequateSize: return QStringLiteral("Подбор невозможен");
    case SelectionOutcome::CheckFailed: return QStringLiteral("Подбор прерван: ошибка проверки");
    case SelectionOutcome::Adequate: break;
    }
    return QStringLiteral("  ");
}

QLabel* boldLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

frmSearch::frmSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmSearch");
    setWindowTitle(QStringLiteral("Результаты подбора профиля"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* rows = new QGridLayout;
    for (int i = 0; i < kGroupCount; ++i) {
        const QString number = QString::number(i + 1);
        lblName.push_back(boldLabel("lblName_" + QString::number(i),
                                    QString::fromUtf8(kRowCaptions[i]), this));
        imgProfileSec.push_back(formparts::groupLayoutPicture(this, "imgProfileSec_" + number));
        lblProfilName.push_back(boldLabel("lblProfilName_" + number, QStringLiteral("Label"), this));
        setTextColour(lblProfilName.back(), palette().color(QPalette::WindowText));
        lblWorry.push_back(boldLabel("lblWorry_" + number, QStringLiteral("  "), this));
        rows->addWidget(lblName[i], i, 0);
        rows->addWidget(imgProfileSec[i], i, 1);
        rows->addWidget(lblProfilName[i], i, 2);
        rows->addWidget(lblWorry[i], i, 3);
    }

    cmdApply = new QPushButton(QStringLiteral("Применить"), this);
    cmdApply->setObjectName("cmdApply");
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSearch::fill(const SelectionProposal& proposal)
{
    for (int i = 0; i < kGroupCount; ++i) {
        const int layout = proposal.layouts[i];
        imgProfileSec[i]->setPicture(pictures::layoutPicture(layout), layout);
        lblProfilName[i]->setText(proposal.names[i]);
        if (proposal.outcomes[i] != SelectionOutcome::Adequate) {
            setTextColour(lblProfilName[i], QColor(255, 0, 0));
            lblWorry[i]->setText(worryText(proposal.outcomes[i]));
        }
    }
    if (!proposal.verticalsShown) {
        const int row = displayIndexOf(SectionGroup::Verticals) - 1;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 imgProfileSec[row], lblProfilName[row], lblWorry[row], lblName[row]})
            control->setVisible(false);
    }
}

void frmSearch::cmdApply_Click()
{
    applied_ = true;
    accept();
}

} // namespace pellidor

// The second tab, "Сечение элементов": the member groups, the eleven section
// layouts and the catalogue, family and size lists.
#include "mainwindow.h"

#include "controls.h"
#include "formparts.h"
#include "pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace pellidor {

namespace {

// Member groups in display order.
const char* const kGroupCaptions[] = {"Верхний пояс", "Нижний пояс", "Раскосы", "Стойки",
                                      "Опорные раскосы"};

const char* const kLayoutTooltips[kSectKindCount] = {
    "Одиночный уголок",
    "Уголок спареный в тавр длинная полка в плоскости фермы",
    "Уголок спареный в тавр длинная полка из плоскости фермы",
    "Для неравнополочных уголков длинная полка располагается в плоскости фермы !!!",
    "Швеллер",
    "Двутавр",
    "Тавр",
    "Швеллер спаренный в двутавр",
    "Квадратная или прямоугольная труба (высота профиля в плоскости фермы)",
    "Квадратная или прямоугольная труба (высота профиля из плоскости фермы)",
    "Труба круглая",
};

} // namespace

void frmMain::buildSectionsTab(QWidget* tab)
{
    using namespace formparts;
    auto* grid = new QGridLayout(tab);

    // Member groups and the small scheme.
    framElementSection = new QGroupBox(QStringLiteral("Выбор сечения элементов :"), tab);
    framElementSection->setObjectName("framElementSection");
    auto* groups = new QGridLayout(framElementSection);
    imgPrevSchem = new Image(framElementSection);
    imgPrevSchem->setObjectName("imgPrevSchem");
    imgPrevSchem->setFixedSize(twipsToPixels(pictures::kSmallSchemeWidth),
                               twipsToPixels(pictures::kSmallSchemeHeight));
    imgPrevSchem->setPicture(pictures::smallSchemePicture());
    const auto overlay = [this](const QString& name, const pictures::TwipLine& at) {
        auto* line = new Line(imgPrevSchem);
        line->setPoints(at.x1, at.y1, at.x2, at.y2);
        line->setObjectName(name);
        line->setLineWidth(2);
        line->setColorValue(kColorBlack);
        return line;
    };
    const pictures::SmallScheme& scheme = pictures::smallScheme();
    linUpPoyas = overlay("linUpPoyas", scheme.upperChord);
    linDownPoyas = overlay("linDownPoyas", scheme.lowerChord);
    for (int i = 0; i < 2; ++i)
        linRaskos[i] = overlay(QStringLiteral("linRaskos_%1").arg(i + 1), scheme.diagonals[i]);
    for (int i = 0; i < 3; ++i)
        linStoyka[i] = overlay(QStringLiteral("linStoyka_%1").arg(i + 1), scheme.verticals[i]);
    linOpornRaskos = overlay("linOpornRaskos", scheme.supportDiagonal);
    groups->addWidget(imgPrevSchem, 0, 0, 1, 3, Qt::AlignCenter);

    for (int i = 0; i < kGroupCount; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(kGroupCaptions[i]), framElementSection);
        option->setObjectName(QStringLiteral("optElementSection_%1").arg(i + 1));
        option->setToolTip(QStringLiteral("Выбор текущей группы конструктивных элементов."));
        auto* picture =
            groupLayoutPicture(framElementSection, QStringLiteral("imgProfileSec_%1").arg(i + 1));
        auto* name = new QLabel(framElementSection);
        name->setObjectName(QStringLiteral("lblProfilName_%1").arg(i + 1));
        name->setMinimumWidth(110);
        groups->addWidget(option, i + 1, 0);
        groups->addWidget(picture, i + 1, 1);
        groups->addWidget(name, i + 1, 2);
        optElementSection[i] = option;
        imgProfileSec[i] = picture;
        lblProfilName[i] = name;
    }
    groups->setRowStretch(kGroupCount + 1, 1);
    grid->addWidget(framElementSection, 0, 0, 2, 1);

    // Section layouts, gap and the paired-section preview.
    framSectKind = new QGroupBox(QStringLiteral("Тип сечения : "), tab);
    framSectKind->setObjectName("framSectKind");
    auto* kinds = new QGridLayout(framSectKind);
    auto* pictures = new QGridLayout;
    for (int i = 0; i < kSectKindCount; ++i) {
        const auto [frame, picture] = framedPicture(
            framSectKind, QStringLiteral("framProfsec_%1").arg(i + 1),
            QStringLiteral("imgProfileSecSelect_%1").arg(i + 1), QSize(40, 40),
            QString::fromUtf8(kLayoutTooltips[i]));
        picture->setPicture(pictures::layoutPicture(i + 1), i + 1);
        pictures->addWidget(frame, i / 4, i % 4);
        framProfsec[i] = frame;
        imgProfileSecSelect[i] = picture;
    }
    kinds->addLayout(pictures, 0, 0, 1, 3);
    cmbGdist = dropDownList(framSectKind, "cmbGdist",
                            QStringLiteral("Растояние между спаренными профилями - Не ограничивается "
                                           "програмой !!! Контролируйте правильность выбора!"));
    kinds->addWidget(new QLabel(QStringLiteral("g = "), framSectKind), 1, 0, Qt::AlignRight);
    kinds->addWidget(cmbGdist, 1, 1);
    kinds->addWidget(new QLabel(QStringLiteral(" мм "), framSectKind), 1, 2);
    imgProfView = new Image(framSectKind);
    imgProfView->setObjectName("imgProfView");
    imgProfView->setFixedSize(143, 163);
    imgProfView->setStretch(true);
    kinds->addWidget(imgProfView, 0, 3, 2, 1);
    grid->addWidget(framSectKind, 0, 1);

    // Catalogue, family and size.
    framProfile = new QGroupBox(QStringLiteral("Выбор профиля : "), tab);
    framProfile->setObjectName("framProfile");
    auto* profile = new QGridLayout(framProfile);
    cmbKatalog = dropDownList(framProfile, "cmbKatalog", QStringLiteral("Каталог металлопроката"));
    cmbTypeProfile =
        dropDownList(framProfile, "cmbTypeProfile", QStringLiteral("Тип и стандарт металлопроката"));
    cmbSectType = dropDownList(framProfile, "cmbSectType", QStringLiteral("Типоразмер металлопроката"));
    cmbTypeProfile->setMinimumContentsLength(40);
    cmbTypeProfile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    profile->addWidget(new QLabel(QStringLiteral("Каталог :"), framProfile), 0, 0);
    profile->addWidget(cmbKatalog, 0, 1);
    profile->addWidget(new QLabel(QStringLiteral("Тип профиля :"), framProfile), 1, 0);
    profile->addWidget(cmbTypeProfile, 1, 1);
    profile->addWidget(new QLabel(QStringLiteral("Сечение :"), framProfile), 2, 0);
    profile->addWidget(cmbSectType, 2, 1);
    grid->addWidget(framProfile, 1, 1);
    grid->setRowStretch(2, 1);
}

void frmMain::bindSectionsTab()
{
    using controls::on;
    for (int i = 0; i < kGroupCount; ++i)
        on(optElementSection[i], [this, i] { optElementSection_Click(i + 1); });
    for (int i = 0; i < kSectKindCount; ++i)
        on(imgProfileSecSelect[i], [this, i] { imgProfileSecSelect_Click(i + 1); });
    on(cmbTypeProfile, [this] { cmbTypeProfile_Click(); });
    on(cmbSectType, [this] { cmbSectType_Click(); });
    on(cmbGdist, [this] { cmbGdist_Click(); });
}

} // namespace pellidor

// The third tab, "Вычислить": the load-scheme preview, the load entry and
// the own-weight box (the command buttons are the main window's own).
#include "mainwindow.h"

#include "controls.h"
#include "formparts.h"
#include "loadschemeview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellidor {

namespace {

QPushButton* toggle(QWidget* parent, const char* name, const QString& caption, const QString& tooltip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setCheckable(true);
    return button;
}

} // namespace

void frmMain::buildLoadsTab(QWidget* tab)
{
    auto* column = new QVBoxLayout(tab);

    framLoadPreview = new QGroupBox(QStringLiteral("Схема нагружения"), tab);
    framLoadPreview->setObjectName("framLoadPreview");
    auto* previewLayout = new QHBoxLayout(framLoadPreview);
    Picture1 = new LoadSchemeView(LoadScheme, framLoadPreview);
    Picture1->setObjectName("Picture1");
    Picture1->setToolTip(QStringLiteral("Схема нагружения поясов фермы"));
    Picture1->setFixedSize(twipsToPixels(LoadPreview::kWidth), twipsToPixels(LoadPreview::kHeight));
    Picture1->setAutoFillBackground(true);
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(palette);
    static_cast<QFrame*>(Picture1)->setFrameShape(QFrame::StyledPanel);
    previewLayout->addWidget(Picture1);
    column->addWidget(framLoadPreview);

    framLoadInput = new QGroupBox(QStringLiteral("Загружение"), tab);
    framLoadInput->setObjectName("framLoadInput");
    auto* input = new QGridLayout(framLoadInput);
    const auto nodeForce =
        formparts::framedPicture(framLoadInput, "framPforce", "imgPForce", QSize(36, 36),
                                 QStringLiteral("Сосредоточенное узловое усилие"));
    framPforce = nodeForce.frame;
    imgPForce = nodeForce.picture;
    const auto panelLoad =
        formparts::framedPicture(framLoadInput, "framDistrForce", "imgDistForce", QSize(36, 36),
                                 QStringLiteral("Распределенное усилие на панели пояса"));
    framDistrForce = panelLoad.frame;
    imgDistForce = panelLoad.picture;
    imgLoadPreview = new Image(framLoadInput);
    imgLoadPreview->setObjectName("imgLoadPreview");
    imgLoadPreview->setFixedSize(140, 70);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(framPforce);
    kinds->addWidget(framDistrForce);
    kinds->addWidget(imgLoadPreview);
    kinds->addStretch(1);
    input->addLayout(kinds, 0, 0, 1, 2);

    Frame11 = new QGroupBox(QStringLiteral("Пояс, к которому приложена нагрузка :"), framLoadInput);
    Frame11->setObjectName("Frame11");
    auto* chords = new QHBoxLayout(Frame11);
    tglUpPoyas = toggle(Frame11, "tglUpPoyas", QStringLiteral("Верхний пояс"),
                        QStringLiteral("Переключиться к верхнему поясу"));
    tglDwnPoyas = toggle(Frame11, "tglDwnPoyas", QStringLiteral("Нижний пояс"),
                         QStringLiteral("Переключиться к нижнему поясу"));
    tglUpPoyas->setChecked(true);
    chords->addWidget(tglUpPoyas);
    chords->addWidget(tglDwnPoyas);
    input->addWidget(Frame11, 0, 2, 2, 1);

    auto* values = new QGridLayout;
    cmbKnotNum = new QComboBox(framLoadInput);
    cmbKnotNum->setObjectName("cmbKnotNum");
    txtForceVal = new QLineEdit(framLoadInput);
    txtForceVal->setObjectName("txtForceVal");
    txtForceVal->setMaximumWidth(90);
    chkAllPanels = new QCheckBox(QStringLiteral("На все панели"), framLoadInput);
    chkAllPanels->setObjectName("chkAllPanels");
    cmdAddForce = new QPushButton(QStringLiteral("Добавить загружение"), framLoadInput);
    cmdAddForce->setObjectName("cmdAddForce");
    cmdAddForce->setToolTip(QStringLiteral("Добавить усилие"));
    values->addWidget(new QLabel(QStringLiteral("Номер узла/панели - k"), framLoadInput), 0, 0);
    values->addWidget(cmbKnotNum, 0, 1);
    values->addWidget(chkAllPanels, 0, 2);
    values->addWidget(new QLabel(QStringLiteral("Величина усилия"), framLoadInput), 1, 0);
    values->addWidget(txtForceVal, 1, 1);
    values->addWidget(new QLabel(QStringLiteral("тонн"), framLoadInput), 1, 2);
    values->addWidget(cmdAddForce, 1, 3);
    input->addLayout(values, 1, 0, 1, 2);
    column->addWidget(framLoadInput);

    auto* bottom = new QHBoxLayout;
    chkOwnWeight =
        new QCheckBox(QStringLiteral("Учитывать собственный вес при расчете усилий в стержнях."), tab);
    chkOwnWeight->setObjectName("chkOwnWeight");
    cmdClearLoads = new QPushButton(QStringLiteral("Очистить все загружения"), tab);
    cmdClearLoads->setObjectName("cmdClearLoads");
    cmdClearLoads->setToolTip(QStringLiteral("Очистить все ранее заданные нагрузки на ферму"));
    bottom->addWidget(chkOwnWeight);
    bottom->addStretch(1);
    bottom->addWidget(cmdClearLoads);
    column->addLayout(bottom);
    column->addStretch(1);
}

void frmMain::bindLoadsTab()
{
    using controls::on;
    on(imgPForce, [this] { imgPForce_Click(); });
    on(imgDistForce, [this] { imgDistForce_Click(); });
    on(tglUpPoyas, [this] { tglUpPoyas_Click(); });
    on(tglDwnPoyas, [this] { tglDwnPoyas_Click(); });
    on(cmbKnotNum, [this] { cmbKnotNum_Click(); });
    on(chkAllPanels, [this] { chkAllPanels_Click(); });
    on(cmdAddForce, [this] { cmdAddForce_Click(); });
    on(cmdClearLoads, [this] { cmdClearLoads_Click(); });
    on(chkOwnWeight, [this] { chkOwnWeight_Click(); });
}

} // namespace pellidor

// The about box and the help command.
#include "about.h"

#include "appinfo.h"
#include "files.h"
#include "mainwindow.h"
#include "messages.h"
#include "pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pellidor {

namespace {

const QString kHelpFileName = QStringLiteral("Norvex calculation.chm");
constexpr const char* kHelpTitle = "Help comand";

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("About MyApp"));
    auto* grid = new QGridLayout(this);
    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(pictures::applicationIcon());
    lblTitle = new QLabel(QStringLiteral("Application Title"), this);
    lblTitle->setObjectName("lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);
    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName("lblVersion");
    lblDescription = new QLabel(QStringLiteral("App Description"), this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("Нафиг"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setToolTip(QStringLiteral("Закрыть окно"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("О системе ..."), this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1, 1, 2);
    grid->addWidget(lblVersion, 1, 1, 1, 2);
    grid->addWidget(lblDescription, 2, 1, 1, 2);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->addWidget(cmdOK, 4, 2);
    grid->addWidget(cmdSysInfo, 5, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(420);

    // Esc closes the box through reject(), Enter through the default button.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    Form_Load();
}

void frmAbout::Form_Load()
{
    const QString title = QString::fromUtf8(kApplicationTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(appinfo::kVersionMajor)
                            .arg(appinfo::kVersionMinor)
                            .arg(appinfo::kVersionRevision));
    lblTitle->setText(title);
    lblDescription->setText(appinfo::description());
}

void frmAbout::StartSysInfo()
{
    const std::optional<ProgramCommand> program = findProgram(systemInfoPrograms);
    if (!program || !startProgram(*program))
        msgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

// ---- Help -------------------------------------------------------------------

void frmMain::About_Click()
{
    frmAbout about(this);
    ModalRunner::instance().run(about);
}

QString frmMain::FindHelpFile(const QString& fileName, const QString& folder)
{
    const QString path = folder.endsWith(QLatin1Char('/')) ? folder + fileName
                                                           : folder + QLatin1Char('/') + fileName;
    if (IsThisFileExists(path))
        return path;
    msgBox(QStringLiteral(" Файл справки : \r") + path + QStringLiteral("\r не найден !"), MsgButtons::Ok,
           MsgIcon::Critical, QStringLiteral("FindHelpFile"));
    return {};
}

void frmMain::UserHelp_Click()
{
    trapVoid(Messages::instance(), kHelpTitle, [this] {
        const QString path = FindHelpFile(kHelpFileName, programFolder());
        if (path.isEmpty())
            return;
        HelpFile = path;
        showHelpFile(path);
    });
}

void frmMain::showHelpFile(const QString& path)
{
    if (helpViewer)
        helpViewer(path);
    else
        openWithDesktopViewer(path);
}

} // namespace pellidor

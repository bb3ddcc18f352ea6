// The catalogue database manager window.
#include "frmdatamanager.h"

#include "files.h"
#include "messages.h"
#include "numtext.h"
#include "profilerecordio.h"
#include "regional.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVBoxLayout>

#include <array>

namespace pellidor {

namespace {

// The boxes Text3..Text16: label and record field.
struct NumberBox {
    const char* label;
    double ProfileRecord::*field;
};
constexpr std::array<NumberBox, 14> kNumberBoxes{{
    {"H = мм", &ProfileRecord::H},
    {"B = мм", &ProfileRecord::B},
    {"s =  мм", &ProfileRecord::s},
    {"t = мм", &ProfileRecord::t},
    {"r1 = мм", &ProfileRecord::r1},
    {"r2 =  мм", &ProfileRecord::r2},
    {"A =  см", &ProfileRecord::A},
    {"Jy = см4", &ProfileRecord::Jy},
    {"Jz  = см4", &ProfileRecord::Jz},
    {"Wy = см3", &ProfileRecord::Wy},
    {"Wz = см3", &ProfileRecord::Wz},
    {"y0 = мм", &ProfileRecord::y0},
    {"z0 = мм", &ProfileRecord::z0},
    {"P =  кг/см", &ProfileRecord::P},
}};
constexpr int kNameBox = 0;
constexpr int kTypeBox = 1;
constexpr int kFirstNumberBox = 2;

constexpr int kBigStep = 100;
constexpr int kMaxCheckedNameLength = 13;

const QString kNoFileChosen = QStringLiteral("Data file has not got !");
const QString kNoSuchFile = QStringLiteral("Data file not exists !");
const QString kFirstReached = QStringLiteral("Fist position reached !");
const QString kLastReached = QStringLiteral("Last position reached !");
const QString kNothingLoaded = QStringLiteral("Не загружена база данных !");
const QString kNotFromThisFile = QStringLiteral("На экране нет записи из выбранной базы данных !");
const QString kCannotRead = QStringLiteral("Data file can't be read !");
const QString kCannotWrite = QStringLiteral("Data file can't be written !");

QString fixedText(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

bool isNoName(const QString& name)
{
    return name.isEmpty() || name == QStringLiteral(" ");
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    const QString canonical = first.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// A file error ends the command; it is shown, never passed over.
void showFileFailure(QWidget* window, const QString& what, const QString& path,
                     const FileFailure& failure)
{
    if (failure.tooManyFiles) {
        msgBox(window, QStringLiteral("Can't get file discriptor , to many files open !"),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Norvex error"));
        return;
    }
    msgBox(window, what + u'\r' + path + u'\r' + failure.reason, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace

std::string checkPassName(const std::string& name, long long number)
{
    QStringEncoder toCp1251("windows-1251");
    QStringDecoder fromCp1251("windows-1251");
    const QByteArray tubePrefix = toCp1251(QStringLiteral("Тр"));
    QByteArray cleaned = toCp1251(QString::fromStdString(FilterChars(name)));
    if (number >= kFirstTubeRecord && cleaned.size() <= kMaxCheckedNameLength &&
        !cleaned.startsWith(tubePrefix))
        cleaned.prepend(tubePrefix);
    return fixedText(fromCp1251(cleaned), kProfileNameLength).toStdString();
}

void frmDataManager::showDataManager(QWidget* parent)
{
    frmDataManager window(parent);
    ModalRunner::instance().run(window);
}

frmDataManager::frmDataManager(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDataManager");
    setWindowTitle(QStringLiteral("Менеджер базы данных проката "));
    buildControls();
}

void frmDataManager::buildControls()
{
    auto* fields = new QGridLayout;
    const auto addBox = [&](int index, const QString& label, int row, int column) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(index + 1));
        fields->addWidget(new QLabel(label, this), row, column);
        fields->addWidget(box, row, column + 1);
        textBoxes.push_back(box);
    };
    addBox(kNameBox, QStringLiteral("Name"), 0, 0);
    addBox(kTypeBox, QStringLiteral("Type"), 0, 2);
    const int half = static_cast<int>(kNumberBoxes.size()) / 2;
    for (int i = 0; i < static_cast<int>(kNumberBoxes.size()); ++i)
        addBox(kFirstNumberBox + i, QString::fromUtf8(kNumberBoxes[i].label), 1 + i % half,
               i < half ? 0 : 2);
    textBoxes[kTypeBox]->setMinimumWidth(320);

    lblCurr = new QLabel(this);
    lblCurr->setObjectName("lblCurr");
    lblTotal = new QLabel(this);
    lblTotal->setObjectName("lblTotal");
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Текущая запись ="), this));
    counters->addWidget(lblCurr);
    counters->addSpacing(24);
    counters->addWidget(new QLabel(QStringLiteral("Всего записей  ="), this));
    counters->addWidget(lblTotal);
    counters->addStretch();

    auto* commands = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption, const QString& tooltip,
                            void (frmDataManager::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tooltip);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        commands->addWidget(b);
        return b;
    };
    cmdLoadDB = button("cmdLoadDB", QStringLiteral("Загрузить БД"),
                       QStringLiteral("Загрузить файл Базы Данных"), &frmDataManager::cmdLoadDB_Click);
    cmdFirst = button("cmdFirst", QStringLiteral("| <<"), QStringLiteral("Перейти в начало"),
                      &frmDataManager::cmdFirst_Click);
    cmdPrew100 = button("cmdPrew100", QStringLiteral("100 <<"), QStringLiteral("На 100 позиций назад"),
                        &frmDataManager::cmdPrew100_Click);
    cmdPrew = button("cmdPrew", QStringLiteral("<<"), QStringLiteral("на 1 позицию назад"),
                     &frmDataManager::cmdPrew_Click);
    cmdForv = button("cmdForv", QStringLiteral(">>"), QStringLiteral("на 1 позицию вперед"),
                     &frmDataManager::cmdForv_Click);
    cmdForv100 = button("cmdForv100", QStringLiteral(">> 100"), QStringLiteral("на 100 позиций вперед"),
                        &frmDataManager::cmdForv100_Click);
    cmdLastpoz = button("cmdLastpoz", QStringLiteral(">>|"), QStringLiteral("перейти в конец"),
                        &frmDataManager::cmdLastpoz_Click);
    cmdEditCurrent = button("cmdEditCurrent", QStringLiteral("Редактировать текущую запись"),
                            QStringLiteral("Внести в Базу Данных изменения для текущей записи"),
                            &frmDataManager::cmdEditCurrent_Click);

    auto* menuBar = new QMenuBar(this);
    auto* file = menuBar->addMenu(QStringLiteral("Файл"));
    file->setObjectName("File");
    mnuLoadDB = file->addAction(QStringLiteral("Загрузить"), this, &frmDataManager::cmdLoadDB_Click);
    mnuLoadDB->setObjectName("mnuLoadDB");
    CheckueDB = file->addAction(QStringLiteral("Проверка"), this, &frmDataManager::CheckueDB_Click);
    CheckueDB->setObjectName("CheckueDB");
    Exit = file->addAction(QStringLiteral("Закрыть"), this, &QDialog::reject);
    Exit->setObjectName("Exit");

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(fields);
    layout->addLayout(counters);
    layout->addLayout(commands);
}

QString frmDataManager::GetDBFileName()
{
    return ModalRunner::instance().openFileName(this, QStringLiteral("Открытие базы данных"),
                                                QString(), QStringLiteral("Data Files (*.dat)"));
}

// A name was chosen and names something; otherwise says why not. What is
// wrong with what it names (a named pipe, a file that cannot be read) is
// said by the read or the write, with the system's reason.
bool frmDataManager::chosenFileUsable(const QString& noNameMessage)
{
    if (isNoName(DBFileName)) {
        msgBox(this, noNameMessage);
        return false;
    }
    if (nameIsMissing(DBFileName)) {
        msgBox(this, kNoSuchFile);
        return false;
    }
    return true;
}

// Asks for a file and reads its records; says why when there are none to read.
std::optional<std::vector<ProfileRecord>> frmDataManager::readChosenFile()
{
    DBFileName = GetDBFileName();
    if (!chosenFileUsable(kNoFileChosen))
        return std::nullopt;
    ProfileRecordsRead read = readProfileRecords(DBFileName);
    if (read.failure) {
        showFileFailure(this, kCannotRead, DBFileName, *read.failure);
        return std::nullopt;
    }
    return std::move(read.records);
}

void frmDataManager::cmdLoadDB_Click()
{
    auto records = readChosenFile();
    if (!records)
        return;
    ProfileRecords = std::move(*records);
    recordsFile_ = DBFileName;
    CurrentRecord = 1;
    TotalRecords = static_cast<int>(ProfileRecords.size());
    showRecord(CurrentRecord);
    showCounters();
}

void frmDataManager::cmdFirst_Click()
{
    CurrentRecord = 1;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdPrew100_Click()
{
    if (CurrentRecord - kBigStep <= 1) {
        CurrentRecord = 1;
        showRecord(CurrentRecord);
        msgBox(this, kFirstReached);
        return;
    }
    CurrentRecord -= kBigStep;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdPrew_Click()
{
    if (CurrentRecord <= 1) {
        msgBox(this, kFirstReached);
        return;
    }
    --CurrentRecord;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdForv_Click()
{
    if (CurrentRecord >= TotalRecords) {
        msgBox(this, kLastReached);
        return;
    }
    ++CurrentRecord;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdForv100_Click()
{
    if (CurrentRecord + kBigStep >= TotalRecords) {
        CurrentRecord = TotalRecords;
        showRecord(CurrentRecord);
        msgBox(this, kLastReached);
        return;
    }
    CurrentRecord += kBigStep;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdLastpoz_Click()
{
    CurrentRecord = TotalRecords;
    showRecord(CurrentRecord);
}

void frmDataManager::cmdEditCurrent_Click()
{
    if (!chosenFileUsable(kNothingLoaded))
        return;
    // Only a record read from this very file may be written into it, and only
    // while it is among the records (a check pass over the file shrunk by
    // another program leaves fewer).
    const bool amongRecords =
        CurrentRecord >= 1 && CurrentRecord <= static_cast<int>(ProfileRecords.size());
    if (shownFile_.isEmpty() || !sameFile(shownFile_, DBFileName) || !amongRecords) {
        msgBox(this, kNotFromThisFile);
        return;
    }
    const ProfileRecord record = recordOnScreen();
    if (auto failure = writeProfileRecord(DBFileName, CurrentRecord, record)) {
        showFileFailure(this, kCannotWrite, DBFileName, *failure);
        return;
    }
    at1(ProfileRecords, CurrentRecord) = record;
    shownRecord_ = record;
    showCounters();
}

void frmDataManager::CheckueDB_Click()
{
    auto records = readChosenFile();
    if (!records)
        return;
    std::vector<ProfileRecord> cleaned = std::move(*records);
    for (std::size_t k = 0; k < cleaned.size(); ++k)
        cleaned[k].Name = checkPassName(cleaned[k].Name, static_cast<long long>(k) + 1);
    if (auto failure = writeProfileRecords(DBFileName, cleaned)) {
        showFileFailure(this, kCannotWrite, DBFileName, *failure);
        return;
    }
    const bool anotherFile = recordsFile_.isEmpty() || !sameFile(recordsFile_, DBFileName);
    ProfileRecords = std::move(cleaned);
    recordsFile_ = DBFileName;
    // Browsing goes on over the cleaned file: within its own records.
    if (anotherFile) {
        TotalRecords = static_cast<int>(ProfileRecords.size());
        lblTotal->setText(QString::number(TotalRecords));
    }
}

void frmDataManager::showRecord(int number)
{
    if (number < 1 || number > static_cast<int>(ProfileRecords.size())) {
        clearRecordBoxes();
        return;
    }
    const ProfileRecord& record = ProfileRecords[static_cast<std::size_t>(number - 1)];
    textBoxes[kNameBox]->setText(fixedText(QString::fromStdString(record.Name), kProfileNameLength));
    textBoxes[kTypeBox]->setText(fixedText(QString::fromStdString(record.Type), kFamilyNameLength));
    for (std::size_t i = 0; i < kNumberBoxes.size(); ++i)
        textBoxes[kFirstNumberBox + i]->setText(numberText(record.*kNumberBoxes[i].field));
    lblCurr->setText(QString::number(number));
    shownFile_ = recordsFile_;
    shownRecord_ = record;
}

void frmDataManager::clearRecordBoxes()
{
    for (QLineEdit* box : textBoxes)
        box->clear();
    shownFile_.clear();
    shownRecord_ = {};
}

// The record as the boxes read; a box left as shown keeps its value exactly.
ProfileRecord frmDataManager::recordOnScreen() const
{
    ProfileRecord record = shownRecord_;
    const auto readText = [this](int box, std::string& field, int width) {
        const QString text = textBoxes[box]->text();
        if (text != fixedText(QString::fromStdString(field), width))
            field = fixedText(text, width).toStdString();
    };
    readText(kNameBox, record.Name, kProfileNameLength);
    readText(kTypeBox, record.Type, kFamilyNameLength);
    for (std::size_t i = 0; i < kNumberBoxes.size(); ++i) {
        const QString text = textBoxes[kFirstNumberBox + i]->text();
        double& value = record.*kNumberBoxes[i].field;
        if (text != numberText(value))
            value = StrToDouble(text.toStdString());
    }
    return record;
}

void frmDataManager::showCounters()
{
    lblCurr->setText(QString::number(CurrentRecord));
    lblTotal->setText(QString::number(TotalRecords));
}

} // namespace pellidor

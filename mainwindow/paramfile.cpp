// The parameter file: its text form, the writer, the checking reader and the
// file dialogs of the save and restore commands.
#include "paramfile.h"

#include "files.h"
#include "messages.h"
#include "numtext.h"
#include "savefile.h"
#include "sectionchoice.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pellidor {

namespace {

constexpr char kCodePage[] = "windows-1251";
constexpr char kArraySeparator = ';';
// Far above any design (53 short lines); a larger file is no parameter file.
constexpr qint64 kMaxFileBytes = 1 << 20;
constexpr char kReaderTitle[] = "ReadApplParameters";
constexpr char kWriterTitle[] = "WriteApplParameters";

// A member group as the reader's messages name it.
QString groupCaption(SectionGroup group)
{
    switch (group) {
    case SectionGroup::UpperChord: return QStringLiteral("верхний пояс");
    case SectionGroup::LowerChord: return QStringLiteral("нижний пояс");
    case SectionGroup::Diagonals: return QStringLiteral("раскосы");
    case SectionGroup::SupportDiagonals: return QStringLiteral("опорные раскосы");
    case SectionGroup::Verticals: return QStringLiteral("стойки");
    }
    return {};
}

// A whole-number field: its caption in messages and the values it may take.
struct WholeField {
    QString caption;
    long long min;
    long long max;
};

template <class T>
WholeField anyValueOf(const QString& caption)
{
    return {caption, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

// Visits the values of lines 2..53 in file order. The writer and the reader
// both walk through here, so they cannot disagree on the order.
template <class Walker>
void walkValues(Walker& w, ApplParameters& p)
{
    using I16 = std::int16_t;
    using I32 = std::int32_t;
    w.whole(p.TrussType, {"тип фермы", 1, 4});
    w.whole(p.UpPoyasBracing, {"раскрепление верхнего пояса", 1, 4});
    w.whole(p.DownPoyasBracing, {"раскрепление нижнего пояса", 1, 4});
    w.decimal(p.Span);
    w.decimal(p.Height);
    w.decimal(p.SupportPanelLength);
    w.whole(p.PanelCount, anyValueOf<I16>("количество панелей"));
    w.text(p.SteelName);
    w.decimal(p.Ry);
    w.decimal(p.Density);
    w.decimal(p.YoungModulus);
    w.decimal(p.LimitSlenderness);
    w.decimal(p.Gn);
    w.decimal(p.Yc);
    w.whole(p.DeflectionCheck, {"ограничение по прогибу", 0, 1});
    w.text(p.DeflectionLimit);
    w.whole(p.DeflectionOnUpperChord, anyValueOf<I16>("пояс для прогиба"));
    w.whole(p.CurrentGroupOption, {"текущая группа элементов", 1, kGroupCount});
    for (const SectionGroup g : kParamFileOrder) {
        MemberSection& s = p.Sections[g];
        const QString group = groupCaption(g);
        w.startGroup(group);
        w.whole(s.SizeIndex, anyValueOf<I32>(group + ", типоразмер"));
        w.whole(s.FamilyIndex, anyValueOf<I32>(group + ", тип профиля"));
        w.decimal(s.Gap);
        w.flag(s.Paired, group + ", спаренное сечение");
        w.whole(s.SectKind, {group + ", тип сечения", 1, kSectKindCount});
        w.endGroup(s);
    }
    w.whole(p.DynamicLoads, {"динамические нагрузки", 0, 1});
    w.whole(p.OwnWeight, {"собственный вес", 0, 1});
    w.whole(p.AllPanels, {"на все панели", 0, 1});
    w.whole(p.NodeLoadMode, anyValueOf<I16>("вид нагрузки"));
    w.array(p.Pup);
    w.array(p.Qup);
    w.array(p.Pdwn);
    w.array(p.Qdwn);
    w.spare(p.Spare);
}

// ---- Writing ----------------------------------------------------------------

class ValueWriter {
public:
    QStringList values{QString::fromUtf8(kParamFileHeader)};

    template <class T>
    void whole(T& field, const WholeField&)
    {
        values << QString::number(field);
    }
    void decimal(double& field) { values << QString::fromStdString(paramFileNumber(field)); }
    void text(QString& field) { values << field; }
    void flag(bool& field, const QString&) { values << boolText(field); }
    void spare(bool& field) { values << boolText(field); }
    void array(std::vector<double>& field)
    {
        values << QString::fromStdString(ArrayToString(field, std::string(1, kArraySeparator)));
    }
    void startGroup(const QString&) {}
    void endGroup(MemberSection&) {}

private:
    static QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
};

// ---- Reading ----------------------------------------------------------------

std::optional<long long> wholeNumber(const QString& text)
{
    std::string plain = text.toStdString();
    for (char& c : plain)
        if (c == ',')
            c = '.';
    double value = 0.0;
    if (!parseNumber(plain, value))
        return std::nullopt;
    value = roundHalfEven(value);
    if (std::fabs(value) > 1e15)
        return std::nullopt;
    return static_cast<long long>(value);
}

std::optional<bool> flagValue(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = wholeNumber(word))
        return *number != 0;
    return std::nullopt;
}

// Reads the values of lines 2..53 and keeps the first problem met; after a
// problem the record is never handed out.
class ValueReader {
public:
    ValueReader(const QStringList& values, const ProfileFamilyList& families)
        : values_(values), families_(families)
    {
    }

    const std::optional<QString>& problem() const { return problem_; }

    template <class T>
    void whole(T& field, const WholeField& f)
    {
        const QString text = next();
        const auto number = wholeNumber(text);
        if (!number)
            return unreadable(f.caption, text);
        if (*number < f.min || *number > f.max)
            return outOfRange(f.caption, text);
        field = static_cast<T>(*number);
    }
    void decimal(double& field) { field = StrToDouble(next().toStdString()); }
    void text(QString& field) { field = next(); }
    void flag(bool& field, const QString& caption)
    {
        const QString text = next();
        const auto value = flagValue(text);
        if (!value)
            return unreadable(caption, text);
        field = *value;
    }
    // Nothing uses the spare value: a value it cannot read reads as false.
    void spare(bool& field) { field = flagValue(next()).value_or(false); }
    void array(std::vector<double>& field)
    {
        field = StringToArray(next().toStdString(), kArraySeparator);
    }
    void startGroup(const QString& caption)
    {
        groupCaption_ = caption;
        groupFirstLine_ = line_ + 1;
    }
    // The profile record is not in the file: it comes from the catalogue.
    // The family must be one that the group's layout offers, as the
    // sections tab shows the group with it.
    void endGroup(MemberSection& s)
    {
        s.Profile = catalogueProfile(families_, s.FamilyIndex, s.SizeIndex);
        if (!isInCatalogue(s))
            reportGroup(QStringLiteral("профиль с номером %1 в типе профиля %2 не найден в каталоге !")
                            .arg(s.SizeIndex)
                            .arg(s.FamilyIndex));
        else if (isSectionLayout(s.SectKind) && !isOfferedFamily(s))
            reportGroup(QStringLiteral("тип профиля %1 не используется для типа сечения %2 !")
                            .arg(s.FamilyIndex)
                            .arg(s.SectKind));
    }

    void report(const QString& text)
    {
        if (!problem_)
            problem_ = text;
    }
    void outOfRange(const QString& caption, const QString& text)
    {
        report(QStringLiteral("Строка %1 (%2): значение \"%3\" вне допустимых пределов !")
                   .arg(line_)
                   .arg(caption, text));
    }

private:
    QString next()
    {
        ++line_;
        return values_.value(line_ - 1);
    }
    void unreadable(const QString& caption, const QString& text)
    {
        report(QStringLiteral("Строка %1 (%2): значение \"%3\" не читается как число !")
                   .arg(line_)
                   .arg(caption, text));
    }
    void reportGroup(const QString& detail)
    {
        report(QStringLiteral("Строки %1-%2 (%3): ")
                   .arg(groupFirstLine_)
                   .arg(line_)
                   .arg(groupCaption_) +
               detail);
    }
    static bool isOfferedFamily(const MemberSection& s)
    {
        const std::vector<int>& offered = layoutFamilies(s.SectKind);
        return std::find(offered.begin(), offered.end(), s.FamilyIndex) != offered.end();
    }
    bool isInCatalogue(const MemberSection& s) const
    {
        return s.FamilyIndex >= 1 && s.FamilyIndex <= static_cast<long long>(families_.size()) &&
               s.SizeIndex >= 1 &&
               s.SizeIndex <= static_cast<long long>(families_[s.FamilyIndex - 1].Profiles.size());
    }

    const QStringList& values_; // line k of the file is values_[k - 1]
    const ProfileFamilyList& families_;
    int line_ = 1; // the header was line 1
    std::optional<QString> problem_;
    QString groupCaption_;
    int groupFirstLine_ = 0;
};

// Windows-1251 unless the bytes are UTF-8 (with or without a byte-order mark).
QString decodeFileText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            return text.mid(1);
        return text;
    }
    QStringDecoder cp1251(kCodePage);
    return cp1251(bytes);
}

QStringList fileLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The text between the quotes of a line; everything between the first and
// the last quote, so a value holding quotes reads back whole.
QString lineValue(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('"')))
        return trimmed;
    const qsizetype last = trimmed.lastIndexOf(QLatin1Char('"'));
    return last > 0 ? trimmed.mid(1, last - 1) : trimmed.mid(1);
}

// The bytes of a parameter file, or the reason why they cannot be had; a
// file too large to be one is refused before it is read.
FileRead readParamFile(const QString& fileName)
{
    RegularFile file(fileName);
    if (file && file.size() > kMaxFileBytes)
        return {false, {}, QStringLiteral("Файл слишком велик для файла сохранения.")};
    return file.readWhole(kMaxFileBytes);
}

void showReaderError(const QString& detail)
{
    msgBox(QStringLiteral("Ошибка чтения файла сохранения.\r") + detail, MsgButtons::Ok,
           MsgIcon::Critical, QString::fromUtf8(kReaderTitle));
}

// Checks of values against each other and against the window's lists.
std::optional<QString> panelCountProblem(const ApplParameters& p)
{
    constexpr int kPanelCountLine = 8;
    if (p.PanelCount < 2 || isOfferedPanelCount(p.TrussType, p.PanelCount))
        return std::nullopt;
    return QStringLiteral("Строка %1 (количество панелей): %2 панелей не бывает у фермы типа %3 !")
        .arg(kPanelCountLine)
        .arg(p.PanelCount)
        .arg(p.TrussType);
}

// The limit is chosen only while the deflection check is on.
std::optional<QString> deflectionLimitProblem(const ApplParameters& p, const QStringList& limits)
{
    constexpr int kDeflectionLimitLine = 17;
    if (p.DeflectionCheck == 0 || limits.contains(p.DeflectionLimit))
        return std::nullopt;
    return QStringLiteral("Строка %1 (предельный прогиб): значение \"%2\" вне допустимых пределов !")
        .arg(kDeflectionLimitLine)
        .arg(p.DeflectionLimit);
}

} // namespace

std::string paramFileNumber(double value)
{
    std::string text = formatNumber(value);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string ArrayToString(const std::vector<double>& values, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += separator;
        text += paramFileNumber(values[i]);
    }
    return text;
}

std::vector<double> StringToArray(std::string_view text, char separator)
{
    std::vector<double> values;
    if (text.empty())
        return values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        values.push_back(StrToDouble(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return values;
        start = end + 1;
    }
}

QByteArray paramFileBytes(const ApplParameters& params)
{
    ApplParameters copy = params;
    ValueWriter writer;
    walkValues(writer, copy);
    QString text;
    for (const QString& value : writer.values)
        text += QLatin1Char('"') + value + QLatin1Char('"') + QStringLiteral("\r\n");
    QStringEncoder cp1251(kCodePage);
    return cp1251(text);
}

bool WriteApplParameters(const QString& fileName, const ApplParameters& params)
{
    const SaveOutcome saved = saveFileSafely(fileName, paramFileBytes(params));
    if (!saved)
        msgBox(QStringLiteral("Ошибка создания файла для записи ! err discription : \r") +
                   QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + saved.error,
               MsgButtons::Ok, MsgIcon::Critical, QString::fromUtf8(kWriterTitle));
    return saved.saved;
}

std::optional<ApplParameters> parseParamFile(const QByteArray& bytes,
                                             const ParamFileChoices& choices)
{
    QStringList values;
    for (const QString& line : fileLines(decodeFileText(bytes)).mid(0, kParamFileLineCount))
        values << lineValue(line);
    if (values.size() < kParamFileLineCount) {
        msgBox(QStringLiteral("Ошибка чтения файла сохранения.\rколличество строк не "
                              "соответствует ожидаемому!"),
               MsgButtons::Ok, MsgIcon::Critical, QString::fromUtf8(kReaderTitle));
        return std::nullopt;
    }
    if (values.front() != QString::fromUtf8(kParamFileHeader))
        msgBox(QStringLiteral("Ошибка считывания первой строки файла сохранения !"), MsgButtons::Ok,
               MsgIcon::Critical);

    ApplParameters params;
    ValueReader reader(values, choices.families);
    walkValues(reader, params);
    for (const auto& problem :
         {panelCountProblem(params), deflectionLimitProblem(params, choices.deflectionLimits)})
        if (problem)
            reader.report(*problem);
    if (reader.problem()) {
        showReaderError(*reader.problem());
        return std::nullopt;
    }
    return params;
}

std::optional<ApplParameters> ReadApplParameters(const QString& fileName,
                                                 const ParamFileChoices& choices)
{
    const FileRead file = readParamFile(fileName);
    if (!file) {
        msgBox(QStringLiteral("Не удается открыть файл сохранения для чтения !\r") + file.error,
               MsgButtons::Ok, MsgIcon::Critical, QString::fromUtf8(kReaderTitle));
        return std::nullopt;
    }
    return parseParamFile(file.bytes, choices);
}

ProfileRecord catalogueProfile(const ProfileFamilyList& families, long long familyIndex,
                               long long sizeIndex)
{
    if (familyIndex < 1 || familyIndex > static_cast<long long>(families.size()))
        return {};
    const auto& profiles = families[familyIndex - 1].Profiles;
    if (sizeIndex < 1 || sizeIndex > static_cast<long long>(profiles.size()))
        return {};
    return profiles[sizeIndex - 1];
}

// ---- File dialogs -------------------------------------------------------------

namespace {

QString dialogFilter(const QString& ext, const QString& description)
{
    return description + QStringLiteral(" (*.") + ext + QLatin1Char(')');
}

// A name shorter than this from the first dialog counts as no name.
constexpr int kShortestName = 4;

bool confirmOverwrite()
{
    return msgBox(QStringLiteral("Такой файл уже существует! Заменить?"), MsgButtons::YesNo,
                  MsgIcon::Question, QStringLiteral("Переписать файл ?")) == MsgAnswer::Yes;
}

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& ext,
                        const QString& description, const QString& lastName)
{
    const QString filter = dialogFilter(ext, description);
    auto& runner = ModalRunner::instance();
    QString name = runner.saveFileName(parent, title, lastName, filter);
    if (name.size() < kShortestName)
        return {};
    // Each No shows the dialog again; only a Yes gives an existing file.
    while (IsThisFileExists(name) && !confirmOverwrite())
        name = runner.saveFileName(parent, title, name, filter);
    return name;
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& ext,
                        const QString& description, const QString& lastName)
{
    const QString name =
        ModalRunner::instance().openFileName(parent, title, lastName, dialogFilter(ext, description));
    // A name that names something goes to the reader, which says what is
    // wrong with it (a named pipe, a device, a link that leads to itself).
    if (name.size() < kShortestName || nameIsMissing(name))
        return {};
    return name;
}

} // namespace pellidor

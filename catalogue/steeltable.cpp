// The built-in steel grade table: reading it from its single-byte text.
#include "steeltable.h"

#include "resources.h"

#include <QStringDecoder>
#include <QStringList>

namespace pellidor {

namespace {

QString field(const QStringList& fields, qsizetype index, int width)
{
    return fixedWidth(index < fields.size() ? fields[index] : QString(), width);
}

SteelThicknessRange parseRange(const QString& text)
{
    const QStringList fields = text.split(u'*');
    return {field(fields, 0, kThicknessWidth), field(fields, 1, kRyWidth),
            field(fields, 2, kRyWidth)};
}

SteelGrade parseGrade(const QString& line)
{
    SteelGrade grade;
    const qsizetype hash = line.indexOf(u'#');
    grade.Name = fixedWidth(line.left(hash), kSteelNameWidth);
    if (hash < 0)
        return grade;
    for (const QString& range : line.mid(hash + 1).split(u'$'))
        grade.Ranges.push_back(parseRange(range));
    return grade;
}

} // namespace

QString fixedWidth(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

std::vector<SteelGrade> parseSteelTable(const QByteArray& bytes)
{
    QStringDecoder fromCp1251("windows-1251");
    const QString text = fromCp1251(bytes);
    std::vector<SteelGrade> grades;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line.remove(QChar(u'\0'));
        if (!line.isEmpty())
            grades.push_back(parseGrade(line));
    }
    return grades;
}

QByteArray builtInSteelTable()
{
    return resources::customData(kSteelTableItem);
}

bool isUsableRy(const QString& ry)
{
    return !ry.trimmed().isEmpty() && !ry.startsWith(u'-');
}

std::optional<QString> chooseRy(const QString& chosen, const QString& other)
{
    if (isUsableRy(chosen))
        return chosen;
    if (isUsableRy(other))
        return other;
    return std::nullopt;
}

} // namespace pellidor

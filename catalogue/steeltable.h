// The built-in steel grade table: grades, their thickness ranges with the
// design resistance Ry of sheet and shaped steel, and the fixed choices of the
// steel window (responsibility classes, working-condition factors).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pellidor {

// Field widths of the table's fixed-width texts.
inline constexpr int kSteelNameWidth = 5;
inline constexpr int kThicknessWidth = 15;
inline constexpr int kRyWidth = 3;

// The number of the built-in data item that holds the table.
inline constexpr int kSteelTableItem = 101;

struct SteelThicknessRange {
    QString Thickness; // 15 characters, blanks included
    QString RySheet;   // 3 characters: whole MPa, or "-" and two blanks
    QString RyShaped;
};

struct SteelGrade {
    QString Name; // 5 characters, blanks included
    std::vector<SteelThicknessRange> Ranges;
};

// The text cut or filled on the right with blanks to the given width.
QString fixedWidth(const QString& text, int width);

// Reads the table from its Windows-1251 bytes: a grade a line, "#" after the
// name, ranges separated by "$", the fields of a range by "*". Empty lines
// (the zero bytes at the end included) give no grade.
std::vector<SteelGrade> parseSteelTable(const QByteArray& bytes);

// The bytes of the built-in table; empty when it cannot be loaded.
QByteArray builtInSteelTable();

// An Ry value counts when it does not begin with "-" (and is not blank).
bool isUsableRy(const QString& ry);

// The design resistance to apply: the chosen value when usable, else the
// other one when usable, else none.
std::optional<QString> chooseRy(const QString& chosen, const QString& other);

// Responsibility classes of the structure, in option order (1..4).
struct ResponsibilityClass {
    const char* caption;
    double Gn;
};
inline constexpr ResponsibilityClass kResponsibilityClasses[] = {
    {" U - объект уникального значения (Gn=1,15)", 1.15},
    {" 1 - объект особо важного значения (Gn=1)", 1.0},
    {" 2 - объект важного значения (Gn=0,95)", 0.95},
    {" 3 - объект ограниченого значения (Gn=0,9)", 0.9},
};
inline constexpr int kDefaultResponsibilityClass = 2;

// Rows 1..7 of the working-condition factor table: kind of member, Yc as text,
// row height in twips.
struct WorkingConditionRow {
    const char* kind;
    const char* Yc;
    int heightTwips;
};
inline constexpr WorkingConditionRow kWorkingConditionRows[] = {
    {"Сплошные балки и сжатые элементы ферм перекрытий под залами театров, клубов, "
     "кинотеатров, под трибунами, под помещениями магазинов, книгохранилищ и архивов и т. п. "
     "при весе перекрытий, равном или большем временной нагрузки ",
     "0.9", 1500},
    {"Сжатые основные элементы (кроме опорных) решетки составного таврового сечения из уголков "
     "сварных ферм покрытий и перекрытий (например, стропильных и аналогичных им ферм) при "
     "гибкости >=60 ",
     "0.8", 1400},
    {"Сплошные балки при расчетах на общую устойчивость при Fib < 1,0 ", "0.95", 600},
    {"Затяжки, тяги, оттяжки, подвески, выполненные из прокатной стали", "0.9", 450},
    {"Элементы стержневых конструкций покрытий и перекрытий: сжатые (за исключением замкнутых "
     "трубчатых сечений) при расчетах на устойчивость ",
     "0.95", 1200},
    {"Элементы стержневых конструкций покрытий и перекрытий: растянутых в сварных "
     "конструкциях  ",
     "0.95", 900},
    {"Элементы стержневых конструкций покрытий и перекрытий: растянутые, сжатые, а также "
     "стыковые накладки в болтовых конструкциях (кроме конструкций на высокопрочных болтах) из "
     "стали с пределом текучести до 440 МПа (4500 кгс/кв.см), несущих статическую нагрузку, при "
     "расчетах на прочность",
     "1.05", 2000},
};
inline constexpr double kDefaultYc = 0.9;

} // namespace pellidor

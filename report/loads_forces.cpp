// Report part: the loads of both chords as they entered the analysis, the
// dynamic-load setting and the force of every member, group by group.
#include "reportlines.h"

#include <array>
#include <vector>

namespace pellidor {

using namespace reporttext;

namespace {

struct LoadList {
    const char* heading;
    std::vector<double> TrussInput::*loads;
    const char* item;
};

constexpr std::array<LoadList, 4> kLoadLists{{
    {"Загружения на узлы верхнего пояса с лева на право : ", &TrussInput::Pup, " узел № "},
    {"Загружения на панели верхнего пояса с лева на право : ", &TrussInput::Qup, " панель № "},
    {"Загружения на узлы нижнего пояса с лева на право : ", &TrussInput::Pdwn, " узел № "},
    {"Загружения на панели нижнего пояса с лева на право : ", &TrussInput::Qdwn, " панель № "},
}};

struct ForceList {
    const char* heading;
    const char* note; // nullptr: none
    std::vector<double> TrussResult::*forces;
    bool verticals;
};

constexpr std::array<ForceList, 4> kForceLists{{
    {"\r\nВерхний пояс : ", nullptr, &TrussResult::UpperChordForces, false},
    {"Нижний пояс : ", nullptr, &TrussResult::LowerChordForces, false},
    {"Раскосы : ", "Примечание: Тут первый и последний раскосы - опорные",
     &TrussResult::DiagonalForces, false},
    {"Стойки : ", nullptr, &TrussResult::VerticalForces, true},
}};

// Loads are numbered from 0; every element is listed, zeros included. The
// whole list is one insertion, also when it is empty.
void writeLoadList(const LoadList& list, const std::vector<double>& loads, ReportSink& sink)
{
    line(sink, list.heading);
    std::string text;
    for (std::size_t i = 0; i < loads.size(); ++i)
        text += list.item + whole(static_cast<long long>(i)) + " , приложенное усилие : " +
                num(loads[i]) + " тонн " + kCrLf;
    sink.insertText(text, true);
}

// Members are numbered from 1; the whole list is one insertion. A result
// without this list (a truss type that has no solver, a failed solve) fails.
void writeForceList(const ForceList& list, const std::vector<double>& forces, ReportSink& sink)
{
    line(sink, list.heading);
    if (list.note)
        line(sink, list.note);
    if (forces.empty())
        raise(ErrNo::SubscriptOutOfRange);
    std::string text;
    for (std::size_t i = 0; i < forces.size(); ++i)
        text += " Cтержень № " + whole(static_cast<long long>(i) + 1) + " , усилие : " +
                num(forces[i]) + " тонн " + kCrLf;
    sink.insertText(text, true);
}

} // namespace

void WriteLoadsAndForces(const ReportContext& context, ReportSink& sink)
{
    line(sink, std::string(kCrLf) + "Загружения на ферму : ");
    for (const LoadList& list : kLoadLists)
        writeLoadList(list, context.Input.*list.loads, sink);
    line(sink, context.Switches.DynamicLoads ? "Учет динамических нагрузок включен "
                                             : "Учет динамических нагрузок отключен ");
    line(sink, std::string(kCrLf) + kCrLf + "Результаты расчета фермы : ");
    line(sink, std::string(kCrLf) + "Усилия в стержнях : ");
    line(sink, "Усилия записаны для каждой группы стержней слева на право ");
    const bool verticals = hasVerticals(context.Input.TrussType);
    for (const ForceList& list : kForceLists)
        if (!list.verticals || verticals)
            writeForceList(list, context.Result.*list.forces, sink);
}

} // namespace pellidor

// Report part: the title and the design input (truss type and geometry,
// bracing of both chords, steel, deflection settings).
#include "reportlines.h"

#include <array>

namespace pellidor {

using namespace reporttext;

namespace {

// The bracing texts by code 1..4, after the chord's name.
constexpr std::array<const char*, 4> kBracingTexts{
    "во всех узлах ", "через один узел ", "по средине и по краям ", "только по краям "};

void writeBracing(ReportSink& sink, const char* chord, int code)
{
    if (code >= 1 && code <= static_cast<int>(kBracingTexts.size()))
        line(sink, std::string(chord) + kBracingTexts[static_cast<std::size_t>(code - 1)]);
}

void writeDeflectionSettings(const DesignSwitches& switches, ReportSink& sink)
{
    if (!switches.DeflectionCheck)
        return;
    line(sink, "Предельно допустимый прогиб = L * " + switches.DeflectionLimit);
    line(sink, switches.DeflectionOnUpperChord ? "Расчет прогиба по верхнему поясу "
                                               : "Расчет прогиба по нижнему поясу ");
}

} // namespace

void WriteDesignInput(const ReportContext& context, ReportSink& sink)
{
    const TrussInput& in = context.Input;
    const SteelValues& steel = context.Steel;
    line(sink, std::string("Расчет фермы") + kCrLf);
    line(sink, std::string("Входные данные :") + kCrLf);
    line(sink, "Тип расчетной схемы № " + whole(in.TrussType));
    line(sink, "Длинна фермы - " + num(in.Span) + "м");
    line(sink, "Высота фермы - " + num(in.Height) + "м");
    line(sink, "Длинна опорных панелей фермы - " + num(in.SupportPanelLength) + "м");
    line(sink, "Количество напелей верхнего пояса - " + whole(in.PanelCount));
    line(sink, "Раскрепление поясов фермы : ");
    writeBracing(sink, "Верхний пояс ", in.UpPoyasBracing);
    writeBracing(sink, "Нижний пояс ", in.DownPoyasBracing);
    line(sink, std::string(kCrLf) + "Материал фермы : ");
    line(sink, context.SteelCaption);
    line(sink, "Расчетное сопротивление стали Ry = " + num(steel.Ry));
    line(sink, "Коэффициент надежности по ответственности Gn = " + num(steel.Gn));
    line(sink, "Коэффициент условий работы Yc = " + num(steel.Yc));
    line(sink, "Плотность материала p = " + num(steel.Density));
    line(sink, "Предельная гибкость сжатого элемента, заданая пользователем Flim = " +
                   num(steel.LimitSlenderness));
    writeDeflectionSettings(context.Switches, sink);
}

} // namespace pellidor

// The design of a fresh start, and its steel values read from the texts the
// user gave.
#include "design.h"

namespace pellidor {

Design Design::defaults()
{
    Design design;
    design.MainInput.TrussType = 1;
    design.MainInput.UpPoyasBracing = BracingEverySecondNode;
    design.MainInput.DownPoyasBracing = BracingEverySecondNode;
    design.Geometry = {"20", "1.5", "2", "10"};
    design.Steel = {"Сталь С245 - лист от 2 до 20 мм",
                    formatNumber(240.0),
                    formatNumber(1.0),
                    formatNumber(0.9),
                    "210000",
                    "7.850",
                    "150"};
    design.Switches.DeflectionLimit = "1 / 120";
    for (int g = 0; g < kGroupCount; ++g) {
        MemberSection& section = design.Sections[static_cast<SectionGroup>(g)];
        section.FamilyIndex = 1;
        section.SizeIndex = 1;
        section.Gap = 0.0;
        section.Paired = false;
        section.SectKind = SingleAngle;
    }
    return design;
}

SteelValues readSteelValues(const SteelInput& steel)
{
    // The order in which every analysis run reads them.
    SteelValues values;
    values.Ry = StrToDouble(steel.Ry);
    values.YoungModulus = StrToDouble(steel.YoungModulus);
    values.Yc = StrToDouble(steel.Yc);
    values.Gn = StrToDouble(steel.Gn);
    values.Density = StrToDouble(steel.Density);
    values.LimitSlenderness = StrToDouble(steel.LimitSlenderness);
    return values;
}

} // namespace pellidor

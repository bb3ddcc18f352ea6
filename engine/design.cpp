// The steel values of a design, read from the texts the user gave.
#include "design.h"

namespace pellidor {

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

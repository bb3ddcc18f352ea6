// The analysis run every command starts with, on the host's design.
#include "commandhost.h"

#include "messages.h"

namespace pellidor {

std::optional<SteelValues> RunTrussAnalysis(CommandHost& host)
{
    if (!host.confirmGeometry())
        return std::nullopt;
    Design& design = host.design();
    const SteelValues steel = readSteelValues(design.Steel);
    RunTrussAnalysis(design, steel, Messages::instance(), [&host] { host.redrawLoadScheme(); });
    return steel;
}

} // namespace pellidor

// The design into the parameter file's record and the record into the design.
#include "designparams.h"

#include "loadcase.h"

namespace pellidor {

namespace {

std::int16_t flagOf(bool on)
{
    return on ? 1 : 0;
}

// The value's text when it is above 0, else the fallback.
std::string positiveOr(double value, const std::string& fallback)
{
    return value > 0 ? formatNumber(value) : fallback;
}

// A restored panel count below 2 shows this count.
constexpr char kRestoredPanelCountFallback[] = "12";
// The steel a file without Ry gets (its first letter the Latin C, the
// caption users know it by).
constexpr char kRestoredSteelWithoutRy[] = "Cталь Вст3";
// A restored factor left at 0 shows a decimal point whatever the desktop's
// separator, unlike the fresh start's.
constexpr char kRestoredYcFallback[] = "0.9";

void putGeometry(const GeometryInput& geometry, ApplParameters& p)
{
    p.Span = StrToDouble(geometry.Span);
    p.Height = StrToDouble(geometry.Height);
    p.PanelCount = static_cast<std::int32_t>(roundHalfEven(StrToDouble(geometry.PanelCount)));
    p.SupportPanelLength = StrToDouble(geometry.SupportPanelLength);
    if (p.SupportPanelLength == 0.0)
        p.SupportPanelLength = checkedDiv(p.Span, p.PanelCount);
}

void putSteel(const SteelInput& input, ApplParameters& p)
{
    p.SteelName = QString::fromStdString(input.SteelName);
    const SteelValues steel = readSteelValues(input);
    p.Ry = steel.Ry;
    p.Density = steel.Density;
    p.YoungModulus = steel.YoungModulus;
    p.LimitSlenderness = steel.LimitSlenderness;
    p.Gn = steel.Gn;
    p.Yc = steel.Yc;
}

GeometryInput geometryOf(const ApplParameters& p, const GeometryInput& fresh)
{
    return {positiveOr(p.Span, fresh.Span), positiveOr(p.Height, fresh.Height),
            positiveOr(p.SupportPanelLength, ""),
            p.PanelCount >= 2 ? std::to_string(p.PanelCount) : kRestoredPanelCountFallback};
}

SteelInput steelOf(const ApplParameters& p, const SteelInput& fresh)
{
    SteelInput steel;
    steel.SteelName = p.SteelName.toStdString();
    steel.Ry = p.Ry > 0 ? formatNumber(p.Ry) : fresh.Ry;
    if (!(p.Ry > 0))
        steel.SteelName = kRestoredSteelWithoutRy;
    steel.YoungModulus = positiveOr(p.YoungModulus, fresh.YoungModulus);
    steel.Density = positiveOr(p.Density, fresh.Density);
    steel.Gn = positiveOr(p.Gn, fresh.Gn);
    steel.Yc = positiveOr(p.Yc, kRestoredYcFallback);
    steel.LimitSlenderness = positiveOr(p.LimitSlenderness, fresh.LimitSlenderness);
    return steel;
}

// The limit and the chord are taken only with the check on.
void takeSwitches(const ApplParameters& p, DesignSwitches& switches)
{
    switches.DeflectionCheck = p.DeflectionCheck != 0;
    if (switches.DeflectionCheck) {
        switches.DeflectionLimit = p.DeflectionLimit.toStdString();
        switches.DeflectionOnUpperChord = p.DeflectionOnUpperChord != 0;
    }
    switches.DynamicLoads = p.DynamicLoads != 0;
    switches.OwnWeight = p.OwnWeight != 0;
}

// The file holds the user's loads: no own-weight load is in them.
void takeLoads(const ApplParameters& p, Design& design)
{
    design.MainInput.Pup = p.Pup;
    design.MainInput.Qup = p.Qup;
    design.MainInput.Pdwn = p.Pdwn;
    design.MainInput.Qdwn = p.Qdwn;
    design.OwnWeight.Added = false;
    design.LoadInputKind = p.NodeLoadMode != 0 ? LoadKind::NodeForce : LoadKind::PanelLoad;
    design.ActiveChord = Chord::Upper;
    if (design.LoadInputKind == LoadKind::PanelLoad)
        design.AllPanels = p.AllPanels != 0;
}

} // namespace

ApplParameters paramsOf(const Design& design)
{
    ApplParameters p;
    p.TrussType = static_cast<std::int16_t>(design.MainInput.TrussType);
    p.UpPoyasBracing = design.MainInput.UpPoyasBracing;
    p.DownPoyasBracing = design.MainInput.DownPoyasBracing;
    putGeometry(design.Geometry, p);
    putSteel(design.Steel, p);
    const DesignSwitches& switches = design.Switches;
    p.DeflectionCheck = flagOf(switches.DeflectionCheck);
    p.DeflectionLimit = QString::fromStdString(switches.DeflectionLimit);
    p.DeflectionOnUpperChord = flagOf(switches.DeflectionOnUpperChord);
    p.CurrentGroupOption = static_cast<std::int16_t>(design.CurrentGroup);
    p.Sections = design.Sections;
    p.DynamicLoads = flagOf(switches.DynamicLoads);
    p.OwnWeight = flagOf(switches.OwnWeight);
    p.AllPanels = flagOf(design.AllPanels);
    p.Pup = design.MainInput.Pup;
    p.Qup = userPanelLoads(design, Chord::Upper);
    p.Pdwn = design.MainInput.Pdwn;
    p.Qdwn = userPanelLoads(design, Chord::Lower);
    p.NodeLoadMode = design.LoadInputKind == LoadKind::NodeForce ? 1 : 0;
    return p;
}

Design designOf(const ApplParameters& params, const Design& before)
{
    const Design fresh = Design::defaults();
    Design design = before;
    design.MainInput.TrussType = params.TrussType;
    design.MainInput.UpPoyasBracing = params.UpPoyasBracing;
    design.MainInput.DownPoyasBracing = params.DownPoyasBracing;
    design.Geometry = geometryOf(params, fresh.Geometry);
    takeSwitches(params, design.Switches);
    design.Steel = steelOf(params, fresh.Steel);
    design.Sections = params.Sections;
    design.CurrentGroup = params.CurrentGroupOption;
    takeLoads(params, design);
    return design;
}

} // namespace pellidor

// The design the main window edits and shows: the truss input, the last
// results, the member sections, the load case, the steel as the user gave it
// and the switches of the analysis. The commands take it; the report and the
// drawings copy from it. Plain data: no windows.
#pragma once

#include "engine.h"

#include <string>
#include <vector>

namespace pellidor {

// Where a typed load goes: a point load at a node or a distributed load on a
// panel, of the upper or the lower chord.
enum class LoadKind { NodeForce, PanelLoad };
enum class Chord { Upper, Lower };

// The steel as the user gave it: the caption of the chosen grade and the six
// values as typed (UTF-8). Every analysis run reads the values afresh.
struct SteelInput {
    std::string SteelName;        // the caption over the steel values
    std::string Ry;               // MPa, design resistance
    std::string Gn;               // reliability factor
    std::string Yc;               // working-condition factor
    std::string YoungModulus;     // MPa
    std::string Density;          // t/m³
    std::string LimitSlenderness; // the user's limit
};

// The six values through the tolerant reader; text it cannot read gives 0.
SteelValues readSteelValues(const SteelInput& steel);

// The user's choices for the analysis runs and the deflection check.
struct DesignSwitches {
    bool DynamicLoads = false;          // tightens the tension slenderness limits
    bool OwnWeight = false;             // the truss mass spread over the panel loads
    bool DeflectionCheck = false;       // the largest deflection against the limit
    bool DeflectionOnUpperChord = true; // else the lower chord's nodes
    std::string DeflectionLimit;        // "1 / N": the allowed span fraction
};

// The truss geometry as the user typed it (UTF-8): the span, height and end
// panel boxes and the panel count the list shows. The geometry check reads
// them into the truss input.
struct GeometryInput {
    std::string Span;               // m
    std::string Height;             // m
    std::string SupportPanelLength; // m; empty: every panel of equal length
    std::string PanelCount;
};

struct Design {
    // The design of a fresh start: truss type 1, 20 m by 1.5 m in 10 panels,
    // steel C245, every group a single angle of the first size of the first
    // family (the profile itself comes from the catalogue), no loads yet.
    static Design defaults();

    // Type, bracing and the loads as chosen; span, height, end panels and
    // panel count as the last geometry check stored them.
    TrussInput MainInput;
    TrussResult MainResult; // the last solve
    CheckResult MainChecks; // the last member check
    SectionSet Sections;

    // The geometry as typed, which the truss input takes at the geometry check.
    GeometryInput Geometry;

    // The load case lives in MainInput, counted from 0 from the left end of
    // the chord: point loads at nodes (t) and distributed loads on panels
    // (t/m), positive downward. Panel i lies between nodes i and i + 1.
    // Point loads never carry own weight.
    OwnWeightInLoads OwnWeight;

    // The load input: where the next typed load goes, and whether a panel
    // load goes onto every panel of the chord.
    LoadKind LoadInputKind = LoadKind::NodeForce;
    Chord ActiveChord = Chord::Upper;
    bool AllPanels = false;

    // The member group the sections tab shows: display index 1..5, 0 none.
    int CurrentGroup = 1;

    SteelInput Steel;
    DesignSwitches Switches;

    std::vector<double>& nodeLoads(Chord chord)
    {
        return chord == Chord::Upper ? MainInput.Pup : MainInput.Pdwn;
    }
    std::vector<double>& panelLoads(Chord chord)
    {
        return chord == Chord::Upper ? MainInput.Qup : MainInput.Qdwn;
    }
    const std::vector<double>& nodeLoads(Chord chord) const
    {
        return chord == Chord::Upper ? MainInput.Pup : MainInput.Pdwn;
    }
    const std::vector<double>& panelLoads(Chord chord) const
    {
        return chord == Chord::Upper ? MainInput.Qup : MainInput.Qdwn;
    }
};

} // namespace pellidor

// What an analysis run with the own-weight box ticked leaves behind: the
// own-weight load included in every panel load and the state on.
#pragma once

#include "loadcase.h"

namespace pellidor::testdata {

inline void includeOwnWeight(LoadArrays loads, OwnWeightState ownWeight, double load)
{
    for (auto* panels : {&loads.Qup, &loads.Qdwn})
        for (double& q : *panels)
            q += load;
    ownWeight.Added = true;
    ownWeight.Load = load;
}

} // namespace pellidor::testdata

// What an analysis run with the own-weight box ticked leaves behind: the
// own-weight load included in every panel load and the state on.
#pragma once

#include "design.h"

namespace pellidor::testdata {

inline void includeOwnWeight(Design& design, double load)
{
    for (auto* panels : {&design.MainInput.Qup, &design.MainInput.Qdwn})
        for (double& q : *panels)
            q += load;
    design.OwnWeight.Added = true;
    design.OwnWeight.Load = load;
}

} // namespace pellidor::testdata

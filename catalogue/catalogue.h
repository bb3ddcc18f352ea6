// The rolled-profile catalogue: its two files beside the program, and the
// in-memory catalogue of profile families read from them once at start-up.
#pragma once

#include "engine.h"

#include <QString>

#include <vector>

namespace pellidor {

// One catalogue family: its 50-character name and its profiles, counted from 1
// (element k is Profiles[k-1]).
struct ProfileFamily {
    std::string Name;
    std::vector<ProfileRecord> Profiles;
};

// The in-memory catalogue (the main window's ProfileFamilies): all families of the index file, counted from 1 (element i is [i-1]).
using ProfileFamilyList = std::vector<ProfileFamily>;

// Full paths of the record file "GOST profile.dat" and the family index
// "Index.ind" beside the program; a missing file is first written from the
// built-in data. The empty text when that write failed.
QString GetProfileDataFile();
QString GetProfileIndexFile();

// Reads the whole catalogue from the two files; raises RunError when a file
// cannot be read.
ProfileFamilyList LoadProfileFamilies(const QString& dataFile, const QString& indexFile);

} // namespace pellidor

// A catalogue of 22 small families for the section tests: family f has the
// sizes "f-1", "f-2", "f-3", names padded to the catalogue's fixed widths.
#pragma once

#include "catalogue.h"

#include <string>

namespace pellidor::testdata {

inline std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

inline std::string familyName(int family)
{
    return padded("Family " + std::to_string(family), 50);
}

inline std::string sizeName(int family, int size)
{
    return padded(std::to_string(family) + "-" + std::to_string(size), 15);
}

inline ProfileFamilyList smallCatalogue()
{
    ProfileFamilyList families;
    for (int f = 1; f <= 22; ++f) {
        ProfileFamily family{familyName(f), {}};
        for (int s = 1; s <= 3; ++s) {
            ProfileRecord record;
            record.Name = sizeName(f, s);
            record.Type = family.Name;
            record.A = f * 10 + s;
            family.Profiles.push_back(record);
        }
        families.push_back(family);
    }
    return families;
}

} // namespace pellidor::testdata

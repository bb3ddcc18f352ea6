// Stand-in for the catalogue files until the catalogue reader arrives: two
// angle families of one size each, so that the window can start. Delete this
// file when catalogue.cpp defines the three operations.
#include "catalogue.h"

#include "files.h"

namespace pellidor {

namespace {

std::string padded(std::string text, std::size_t width)
{
    // Width in characters; the names are UTF-8.
    const std::size_t characters = QString::fromStdString(text).size();
    if (characters < width)
        text.append(width - characters, ' ');
    return text;
}

ProfileFamily family(const char* name, const char* size)
{
    ProfileFamily f;
    f.Name = padded(name, 50);
    ProfileRecord record;
    record.Name = padded(size, 15);
    record.Type = f.Name;
    f.Profiles.push_back(record);
    return f;
}

} // namespace

QString GetProfileDataFile()
{
    return programFolder() + QStringLiteral("/GOST profile.dat");
}

QString GetProfileIndexFile()
{
    return programFolder() + QStringLiteral("/Index.ind");
}

ProfileFamilyList LoadProfileFamilies(const QString&, const QString&)
{
    return {family("Уголок неравнополочный по ГОСТ 8510-86*", "L25x16x3"),
            family("Уголок равнополочный по ГОСТ 8509-93", "L20x3")};
}

} // namespace pellidor

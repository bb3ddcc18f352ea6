// Fixtures of the analysis and selection tests.
#include "designfixtures.h"

#include "padded.h"

#include <string>

namespace pellidor::fixtures {

ProfileRecord angle(double legCm)
{
    ProfileRecord p;
    p.Name = test::padded("L" + std::to_string(static_cast<int>(legCm * 10)) + "x" +
                              std::to_string(static_cast<int>(legCm)),
                          15);
    p.Type = test::padded("Test equal angles", 50);
    p.B = p.H = legCm * 10.0;
    p.t = p.s = legCm;
    p.A = 0.2 * legCm * legCm;
    const double i = 0.31 * legCm;
    p.Jy = p.Jz = p.A * i * i;
    p.y0 = p.z0 = 0.28 * legCm * 10.0;
    return p;
}

ProfileFamily angleFamily(int count)
{
    ProfileFamily f;
    f.Name = test::padded("Test equal angles", 50);
    for (int k = 1; k <= count; ++k)
        f.Profiles.push_back(angle(3.0 + k));
    return f;
}

ProfileFamily family(std::vector<ProfileRecord> profiles)
{
    ProfileFamily f;
    f.Name = test::padded("Test profiles", 50);
    f.Profiles = std::move(profiles);
    return f;
}

MemberSection section(const ProfileFamilyList& families, int familyIndex, int sizeIndex,
                      int sectKind, double gap)
{
    MemberSection s;
    s.FamilyIndex = familyIndex;
    s.SizeIndex = sizeIndex;
    s.Profile = families.at(familyIndex - 1).Profiles.at(sizeIndex - 1);
    s.SectKind = sectKind;
    s.Paired = isPairedLayout(sectKind);
    s.Gap = gap;
    return s;
}

SectionSet uniformSections(const ProfileFamilyList& families, int familyIndex, int sizeIndex)
{
    const MemberSection s = section(families, familyIndex, sizeIndex);
    return {s, s, s, s, s};
}

Design defaultTruss(const SectionSet& sections)
{
    Design d;
    d.MainInput.TrussType = 1;
    d.MainInput.Span = 20.0;
    d.MainInput.Height = 1.5;
    d.MainInput.SupportPanelLength = 2.0;
    d.MainInput.PanelCount = 10;
    d.MainInput.Pup.assign(11, 0.0);
    d.MainInput.Qup.assign(10, 1.0);
    d.MainInput.Pdwn.assign(11, 0.0);
    d.MainInput.Qdwn.assign(10, 0.0);
    d.Sections = sections;
    d.Steel = defaultSteelInput();
    d.Switches.DeflectionLimit = "1 / 120";
    return d;
}

SteelInput defaultSteelInput()
{
    return {.SteelName = "Сталь С245 - лист от 2 до 20 мм",
            .Ry = "240",
            .Gn = "1",
            .Yc = "0,9",
            .YoungModulus = "210000",
            .Density = "7.850",
            .LimitSlenderness = "150"};
}

SteelValues defaultSteel()
{
    return {240.0, 210000.0, 0.9, 1.0, 7.85, 150.0};
}

} // namespace pellidor::fixtures

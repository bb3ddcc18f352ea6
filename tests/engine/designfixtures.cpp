// Fixtures of the analysis and selection tests.
#include "designfixtures.h"
#include "truss_fixtures.h"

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

namespace {

ProfileRecord gostEqualAngle(const std::string& name, double b, double t, double r1, double r2,
                             double A, double J, double P, double W, double z0)
{
    return {.Name = test::padded(name, 15),
            .Type = test::padded("Уголок равнополочный по ГОСТ 8509-93", 50),
            .B = b, .H = b, .t = t, .s = t, .r1 = r1, .r2 = r2,
            .A = A, .Jy = J, .Jz = J, .P = P, .Wy = W, .Wz = W, .y0 = z0, .z0 = z0};
}

} // namespace

ProfileRecord catalogueL50x5()
{
    return gostEqualAngle("L50x5", 50, 5, 5.5, 1.8, 4.8, 11.2, 0.0377, 3.128, 14.2);
}

ProfileRecord catalogueL100x10()
{
    return gostEqualAngle("L100x10", 100, 10, 12, 4, 19.24, 178.95, 0.151, 24.96, 28.3);
}

ProfileRecord catalogueL125x10()
{
    return gostEqualAngle("L125x10", 125, 10, 14, 4.6, 24.33, 359.82, 0.191, 39.76, 34.5);
}

ProfileFamily catalogueAngles()
{
    ProfileFamily f = family({catalogueL50x5(), catalogueL100x10(), catalogueL125x10()});
    f.Name = test::padded("Уголок равнополочный по ГОСТ 8509-93", 50);
    return f;
}

namespace {

// A truss of the given type and geometry with empty load arrays of its sizes.
Design unloadedTruss(int type, double span, double height, double endPanel, int panels,
                     const SectionSet& sections)
{
    Design d = defaultTruss(sections);
    d.MainInput = test::trussInput(type, panels, span, height, endPanel);
    return d;
}

} // namespace

Design loadOverTheSupport(double tonnes)
{
    const ProfileFamilyList families{catalogueAngles()};
    Design d = unloadedTruss(2, 24.0, 1.5, 2.0, 10, uniformSections(families, 1, 2));
    d.MainInput.DownPoyasBracing = BracingEndsAndMidSpan;
    d.MainInput.Pup[0] = tonnes;
    d.Steel.LimitSlenderness = "399";
    return d;
}

Design type3WithHeavySupportDiagonals()
{
    const ProfileFamilyList families{catalogueAngles()};
    SectionSet sections = uniformSections(families, 1, 1);
    sections.SupportDiagonals = section(families, 1, 3);
    // The geometry check gives type 3 end panels of span / panel count.
    Design d = unloadedTruss(3, 12.0, 1.5, 2.0, 6, sections);
    d.MainInput.Qup.assign(d.MainInput.Qup.size(), 1.0);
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

// Section layouts and the section choices.
#include "sectionchoice.h"

#include "runerror.h"

#include <array>

namespace pellidor {

namespace {

const std::array<std::vector<int>, kSectKindCount>& familiesByLayout()
{
    static const std::vector<int> angles{1, 2};
    static const std::vector<int> channels{3, 4, 10, 11};
    static const std::vector<int> tubes{12, 13, 15, 16, 17, 18, 19, 20, 21, 22};
    static const std::array<std::vector<int>, kSectKindCount> families{
        angles, angles, angles, angles, channels, {5, 6, 7}, {8, 9}, channels, tubes, tubes, {14},
    };
    return families;
}

const ProfileFamily& familyAt(const ProfileFamilyList& families, int family)
{
    return at1(families, family);
}

} // namespace

bool isSectionLayout(int layout)
{
    return layout >= 1 && layout <= kSectKindCount;
}

const std::vector<int>& layoutFamilies(int layout)
{
    if (!isSectionLayout(layout))
        raise(ErrNo::SubscriptOutOfRange);
    return familiesByLayout()[static_cast<std::size_t>(layout - 1)];
}

std::string unexpectedLayoutMessage()
{
    return "Произошел неожиданный сбой в приложении.\rТип сечения не соответствует ожидаемому !";
}

int familyPositionByName(const ProfileFamilyList& families, const std::string& name)
{
    int found = 0;
    for (int i = 1; i <= static_cast<int>(families.size()); ++i)
        if (familyAt(families, i).Name == name)
            found = i;
    if (found == 0)
        raise(ErrNo::InvalidPropertyValue);
    return found;
}

int FindSizeIndex(const ProfileFamilyList& families, int family, const std::string& sizeName,
                  MessageSink& sink)
{
    const auto& profiles = familyAt(families, family).Profiles;
    int found = 0;
    for (int i = 1; i <= static_cast<int>(profiles.size()); ++i)
        if (at1(profiles, i).Name == sizeName)
            found = i;
    if (found != 0)
        return found;
    sink.show("Не найден типоразмер " + sizeName + " перехожу в начало списка типоразмеров",
              std::string(kProgramTitle) + " отладка", MsgIcon::Exclamation);
    return 1;
}

std::vector<std::string> sizeNames(const ProfileFamilyList& families, int family)
{
    std::vector<std::string> names;
    for (const auto& profile : familyAt(families, family).Profiles)
        names.push_back(profile.Name);
    return names;
}

void chooseLayout(MemberSection& section, int layout, double gapShown)
{
    if (!isSectionLayout(layout))
        raise(ErrNo::SubscriptOutOfRange);
    const bool paired = isPairedLayout(layout);
    section.SectKind = layout;
    section.Paired = paired;
    section.Gap = paired ? gapShown : 0.0;
}

void chooseFamily(MemberSection& section, const ProfileFamilyList& families, int family)
{
    const ProfileRecord first = at1(familyAt(families, family).Profiles, 1);
    section.FamilyIndex = family;
    section.SizeIndex = 1;
    section.Profile = first;
}

void chooseSize(MemberSection& section, const ProfileFamilyList& families,
                const std::string& sizeName, MessageSink& sink)
{
    const int size = FindSizeIndex(families, section.FamilyIndex, sizeName, sink);
    section.SizeIndex = size;
    section.Profile = at1(familyAt(families, section.FamilyIndex).Profiles, size);
}

} // namespace pellidor

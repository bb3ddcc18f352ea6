// Access to the member groups of a section set and a check result by order,
// and the mapping between the four orders.
#include "engine.h"

#include <algorithm>

namespace pellidor {

MemberSection& SectionSet::operator[](SectionGroup g)
{
    switch (g) {
    case SectionGroup::UpperChord: return UpperChord;
    case SectionGroup::LowerChord: return LowerChord;
    case SectionGroup::Diagonals: return Diagonals;
    case SectionGroup::SupportDiagonals: return SupportDiagonals;
    case SectionGroup::Verticals: return Verticals;
    }
    raise(ErrNo::SubscriptOutOfRange);
}

const MemberSection& SectionSet::operator[](SectionGroup g) const
{
    return const_cast<SectionSet&>(*this)[g];
}

GroupCheck& CheckResult::operator[](CheckGroup g)
{
    switch (g) {
    case CheckGroup::UpperChord: return UpperChord;
    case CheckGroup::LowerChord: return LowerChord;
    case CheckGroup::Verticals: return Verticals;
    case CheckGroup::Diagonals: return Diagonals;
    case CheckGroup::SupportDiagonals: return SupportDiagonals;
    }
    raise(ErrNo::SubscriptOutOfRange);
}

const GroupCheck& CheckResult::operator[](CheckGroup g) const
{
    return const_cast<CheckResult&>(*this)[g];
}

namespace {

// The enumerations count in their own orders.
static_assert(kSectionOrder[static_cast<int>(SectionGroup::SupportDiagonals)] == SectionGroup::SupportDiagonals);
static_assert(kSectionOrder[static_cast<int>(SectionGroup::Verticals)] == SectionGroup::Verticals);
static_assert(kCheckOrder[static_cast<int>(CheckGroup::Verticals)] == SectionGroup::Verticals);
static_assert(kCheckOrder[static_cast<int>(CheckGroup::SupportDiagonals)] == SectionGroup::SupportDiagonals);

int positionIn(const std::array<SectionGroup, kGroupCount>& order, SectionGroup group)
{
    const auto found = std::find(order.begin(), order.end(), group);
    if (found == order.end())
        raise(ErrNo::SubscriptOutOfRange);
    return static_cast<int>(found - order.begin());
}

} // namespace

CheckGroup checkGroupOf(SectionGroup group)
{
    return static_cast<CheckGroup>(positionIn(kCheckOrder, group));
}

SectionGroup displayGroup(int displayIndex)
{
    if (displayIndex < 1 || displayIndex > kGroupCount)
        raise(ErrNo::SubscriptOutOfRange);
    return kDisplayOrder[displayIndex - 1];
}

int displayIndexOf(SectionGroup group)
{
    return positionIn(kDisplayOrder, group) + 1;
}

} // namespace pellidor

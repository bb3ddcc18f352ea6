// Access to the member groups of a section set and a check result by order.
#include "engine.h"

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

} // namespace pellidor

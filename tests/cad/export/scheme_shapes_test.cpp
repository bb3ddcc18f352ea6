// Every truss type drawn over its shapes (fewest and most panels, long and
// short end panels, odd counts where the type has them), each drawing read
// back with ezdxf and checked against the type's own table of members.
#include "schemecheck.h"

namespace pellidor::cadtest {
namespace {

enum class Loading { OneTonPerUpperNode, Uneven };

struct Shape {
    TrussShape shape;
    Loading loading;
};

struct TrussType {
    const char* name;
    ExpectedTruss (*expected)(const ReportCopies&);
    std::vector<Shape> shapes;
};

const TrussType kTypes[] = {
    {"Type1", expectedType1,
     {{{1, 20, 1.5, 2, 4}, Loading::Uneven},     // the fewest panels
      {{1, 20, 1.5, 2.5, 10}, Loading::Uneven},  // end panels longer than the others
      {{1, 18, 2.1, 1.2, 30}, Loading::Uneven}}}, // the most panels, end panels shorter
    {"Type2", expectedType2,
     {{{2, 20, 1.5, 2, 10}, Loading::OneTonPerUpperNode}, // the main window's default truss
      {{2, 20, 1.5, 2, 4}, Loading::Uneven},
      {{2, 20, 1.5, 2.5, 10}, Loading::Uneven},
      {{2, 18, 2.1, 1.2, 30}, Loading::Uneven}}},
    {"Type3", expectedType3,
     {{{3, 20, 1.5, 2, 10}, Loading::OneTonPerUpperNode},
      {{3, 20, 1.5, 2, 2}, Loading::Uneven},
      {{3, 20, 1.5, 2, 4}, Loading::Uneven},
      {{3, 21, 1.8, 2, 7}, Loading::Uneven}, // an odd panel count
      {{3, 18, 2.1, 2, 30}, Loading::Uneven}}},
    {"Type4", expectedType4,
     {{{4, 20, 1.5, 2, 10}, Loading::OneTonPerUpperNode},
      {{4, 20, 1.5, 2, 4}, Loading::Uneven},
      {{4, 20, 1.5, 2, 8}, Loading::Uneven},
      {{4, 20, 1.5, 2.5, 10}, Loading::Uneven},
      {{4, 18, 2.1, 1.2, 30}, Loading::Uneven}}},
};

ReportCopies copiesOf(const Shape& s)
{
    return s.loading == Loading::Uneven ? unevenlyLoaded(s.shape) : reportedTruss(s.shape);
}

class EveryShapeTest : public CadTest, public ::testing::WithParamInterface<TrussType> {};

TEST_P(EveryShapeTest, EveryShapeOfTheTrussIsDrawnAsItIs)
{
    std::vector<ReportCopies> trusses;
    for (const Shape& s : GetParam().shapes)
        trusses.push_back(copiesOf(s));
    // One run of the reader for all the type's files.
    const std::vector<QJsonObject> files = exportAll(trusses, folder.path(), messages);
    for (std::size_t k = 0; k < trusses.size(); ++k) {
        const FrameValues f(trusses[k]);
        SCOPED_TRACE("n = " + std::to_string(f.n) + ", a0 = " + std::to_string(f.a0));
        const ExpectedTruss t = GetParam().expected(trusses[k]);
        expectEquilibrium(t.forceMembers, t.loads, trusses[k].ReportResult, f.L, t.supportY);
        checkDrawing(trusses[k], t.drawing, files[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(TrussTypes, EveryShapeTest, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pellidor::cadtest

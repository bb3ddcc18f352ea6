// The load-scheme preview model: chord drawing, glyph building and showing,
// positions in twips and label texts.
#include "loadpreview.h"
#include "runerror.h"

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

std::vector<int> visibleLines(const ChordGlyphs& g, int node)
{
    std::vector<int> lines;
    for (int line = 0; line < 5; ++line)
        if (g.arrow[line].at(node).visible)
            lines.push_back(line + 1);
    return lines;
}

} // namespace

TEST(LoadPreview, StepPerPanelCount)
{
    const std::pair<int, int> rows[] = {{10, 903}, {12, 752}, {4, 2258}, {20, 452},
                                        {28, 322}, {8, 1129}, {2, 4515}, {1, 9030}};
    for (auto [panels, step] : rows)
        EXPECT_EQ(LoadPreview::step(panels), step) << panels << " panels";
    EXPECT_THROW(LoadPreview::step(0), RunError);
}

TEST(LoadPreview, StartState)
{
    const LoadPreview p;
    ASSERT_EQ(p.linPoyas.size(), 1u);
    EXPECT_EQ(p.linPoyas[0].x2, 9345);
    EXPECT_EQ(p.linStart[0].x1, 315);
    EXPECT_FALSE(p.upper.arrow[0][0].visible);
    EXPECT_EQ(p.lower.arrow[0][0].y1, 2205);
    EXPECT_EQ(p.lower.panelLabels[0].top, 1440);
}

TEST(LoadPreview, ChordOfTenPanels)
{
    LoadPreview p;
    p.drawChord(10);
    p.highlightChosen(LoadKind::NodeForce, 0);
    ASSERT_EQ(p.linPoyas.size(), 10u);
    ASSERT_EQ(p.linStart.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.linPoyas[i].x1, 315 + i * 903);
        EXPECT_EQ(p.linPoyas[i].x2, 315 + (i + 1) * 903);
        EXPECT_EQ(p.linPoyas[i].y1, 1365);
        EXPECT_TRUE(p.linPoyas[i].visible);
        EXPECT_EQ(p.linPoyas[i].colour, kColorWindowText);
    }
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(p.linStart[i].x1, 315 + i * 903);
        EXPECT_EQ(p.linStart[i].y1, 1050);
        EXPECT_EQ(p.linStart[i].y2, 1680);
        EXPECT_EQ(p.linStart[i].colour, i == 0 ? kColorRed : kColorWindowText);
    }
    EXPECT_EQ(p.linStart.back().x1, 9345);
}

TEST(LoadPreview, ChordEndsWhereTheRoundedStepsEnd)
{
    LoadPreview p;
    p.drawChord(12);
    p.highlightChosen(LoadKind::PanelLoad, 0);
    EXPECT_EQ(p.linPoyas.back().x2, 9339);
    EXPECT_EQ(p.linPoyas[0].colour, kColorRed);
    EXPECT_EQ(p.linStart[0].colour, kColorWindowText);
    p.drawChord(4);
    p.highlightChosen(LoadKind::PanelLoad, 3);
    EXPECT_EQ(p.linPoyas.size(), 4u);
    EXPECT_EQ(p.linPoyas.back().x2, 9347);
    EXPECT_EQ(p.linPoyas[3].colour, kColorRed);
    EXPECT_THROW(p.highlightChosen(LoadKind::NodeForce, 5), RunError);
}

TEST(LoadPreview, PositivePointLoadAtAnUpperNode)
{
    LoadPreview p;
    p.buildGlyphs(Chord::Upper, 10);
    std::vector<double> pup(11, 0.0), qup(10, 0.0);
    pup[3] = 2.0;
    p.showLoads(Chord::Upper, true, pup, qup);
    const auto& g = p.upper;
    EXPECT_EQ(visibleLines(g, 3), (std::vector<int>{1, 2, 3}));
    const PreviewLine& shaft = g.arrow[0][3];
    EXPECT_EQ((std::array{shaft.x1, shaft.y1, shaft.x2, shaft.y2}), (std::array{3024, 1365, 3024, 525}));
    const PreviewLine& head1 = g.arrow[1][3];
    const PreviewLine& head2 = g.arrow[2][3];
    EXPECT_EQ((std::array{head1.x1, head1.y1, head1.x2, head1.y2}), (std::array{3024, 1365, 3099, 1150}));
    EXPECT_EQ((std::array{head2.x1, head2.y1, head2.x2, head2.y2}), (std::array{3024, 1365, 2949, 1150}));
    EXPECT_TRUE(g.nodeLabels[3].visible);
    EXPECT_EQ(g.nodeLabels[3].caption, "2");
    EXPECT_EQ(g.nodeLabels[3].left, 3129);
    EXPECT_EQ(g.nodeLabels[3].top, 480);
    for (int i : {0, 2, 4, 10})
        EXPECT_TRUE(visibleLines(g, i).empty()) << i;
}

TEST(LoadPreview, NegativePointLoadAtALowerNode)
{
    LoadPreview p;
    p.buildGlyphs(Chord::Lower, 4);
    std::vector<double> pdwn(5, 0.0), qdwn(4, 0.0);
    pdwn[1] = -1.5;
    p.showLoads(Chord::Lower, true, pdwn, qdwn);
    const auto& g = p.lower;
    EXPECT_EQ(visibleLines(g, 1), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(g.arrow[0][1].y1, 2205);
    EXPECT_EQ(g.arrow[0][1].y2, 1365);
    EXPECT_EQ(g.arrow[3][1].x1, 315 + 2258);
    EXPECT_EQ(g.arrow[3][1].x2, 315 + 2258 - 75);
    EXPECT_EQ(g.arrow[3][1].y2, 1580);
    EXPECT_EQ(g.arrow[4][1].x2, 315 + 2258 + 75);
    EXPECT_EQ(g.nodeLabels[1].caption, "-1,5");
    EXPECT_EQ(g.nodeLabels[1].top, 1920);
}

TEST(LoadPreview, PanelMarksLookAlikeForEitherSign)
{
    LoadPreview p;
    p.buildGlyphs(Chord::Upper, 12);
    std::vector<double> pup(13, 0.0), qup(12, 0.0);
    qup[0] = -0.3;
    qup[11] = 0.3;
    p.showLoads(Chord::Upper, true, pup, qup);
    const auto& marks = p.upper.panelMarks;
    ASSERT_EQ(marks.size(), 12u);
    EXPECT_EQ(marks[0].x1, 315);
    EXPECT_EQ(marks[0].x2, 315 + 752);
    EXPECT_EQ(marks[11].x2, 9339);
    EXPECT_EQ(marks[11].y1, 960);
    EXPECT_TRUE(marks[0].visible);
    EXPECT_TRUE(marks[11].visible);
    EXPECT_FALSE(marks[5].visible);
    EXPECT_EQ(p.upper.panelLabels[0].caption, "-0,3");
    EXPECT_EQ(p.upper.panelLabels[11].caption, "0,3");
    EXPECT_EQ(p.upper.panelLabels[11].left, 420 + 11 * 752);
    EXPECT_FALSE(p.upper.panelLabels[5].visible);
    EXPECT_EQ(p.upper.panelLabels[5].caption, "0");
}

TEST(LoadPreview, HidingAndClearing)
{
    LoadPreview p;
    p.drawChord(10);
    p.highlightChosen(LoadKind::NodeForce, 2);
    p.buildGlyphs(Chord::Upper, 10);
    std::vector<double> pup(11, 1.0), qup(10, 0.5);
    p.showLoads(Chord::Upper, true, pup, qup);
    p.showLoads(Chord::Upper, false, pup, qup);
    EXPECT_TRUE(visibleLines(p.upper, 7).empty());
    EXPECT_FALSE(p.upper.panelLabels[4].visible);
    EXPECT_EQ(p.upper.panelLabels[4].caption, "0,5"); // hiding keeps the captions

    p.showLoads(Chord::Upper, true, pup, qup);
    p.clearGlyphs();
    EXPECT_TRUE(visibleLines(p.upper, 7).empty());
    EXPECT_EQ(p.upper.nodeLabels[7].caption, "0");
    EXPECT_EQ(p.upper.arrow[0].size(), 11u); // nothing removed
    EXPECT_EQ(p.linPoyas.size(), 10u);        // the chord stays drawn
    EXPECT_EQ(p.linStart[2].colour, kColorRed);

    p.unloadGlyphs();
    EXPECT_EQ(p.upper.arrow[4].size(), 1u);
    EXPECT_EQ(p.upper.panelLabels.size(), 1u);
    EXPECT_FALSE(p.upper.panelMarks[0].visible);
}

TEST(LoadPreview, ShowingNeedsAGlyphPerLoad)
{
    LoadPreview p;
    p.buildGlyphs(Chord::Lower, 4);
    EXPECT_THROW(p.showLoads(Chord::Lower, true, std::vector<double>(6, 1.0), {}), RunError);
}

TEST(LoadPreview, AddCommandGlyphUpdates)
{
    LoadPreview p;
    p.buildGlyphs(Chord::Upper, 10);
    p.setNodeGlyph(Chord::Upper, 5, 2.0);
    EXPECT_EQ(visibleLines(p.upper, 5), (std::vector<int>{1, 2, 3}));
    p.setNodeGlyph(Chord::Upper, 5, -1.0);
    EXPECT_EQ(visibleLines(p.upper, 5), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(p.upper.nodeLabels[5].caption, "-1");
    p.setNodeGlyph(Chord::Upper, 5, 0.0);
    EXPECT_TRUE(visibleLines(p.upper, 5).empty());
    EXPECT_FALSE(p.upper.nodeLabels[5].visible);
    EXPECT_EQ(p.upper.nodeLabels[5].caption, "0");

    p.setPanelGlyph(Chord::Upper, 9, 0.25);
    EXPECT_TRUE(p.upper.panelMarks[9].visible);
    EXPECT_EQ(p.upper.panelLabels[9].caption, "0,25");
    p.setPanelGlyph(Chord::Upper, 9, 0.0);
    EXPECT_FALSE(p.upper.panelMarks[9].visible);
    EXPECT_THROW(p.setPanelGlyph(Chord::Upper, 10, 1.0), RunError);
}

TEST(LoadPreview, Highlight)
{
    LoadPreview p;
    p.drawChord(6);
    p.highlightAllPanels();
    for (const auto& segment : p.linPoyas)
        EXPECT_EQ(segment.colour, kColorRed);
    p.highlightChosen(LoadKind::PanelLoad, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.linPoyas[i].colour, i == 4 ? kColorRed : kColorWindowText);
    p.highlightChosen(LoadKind::NodeForce, 6);
    EXPECT_EQ(p.linPoyas[4].colour, kColorWindowText);
    EXPECT_EQ(p.linStart[6].colour, kColorRed);
}

// The load-scheme preview's element arrays and how they are drawn, built,
// shown and hidden.
#include "loadpreview.h"

#include "numtext.h"
#include "runerror.h"

namespace pellidor {

namespace {

constexpr int kArrowWidth = 3;
constexpr int kChordLineWidth = 2;

PreviewLine redLine(int x1, int y1, int x2, int y2)
{
    return {x1, y1, x2, y2, kColorRed, kArrowWidth, false};
}

ChordGlyphs startGlyphs(Chord chord)
{
    ChordGlyphs g;
    if (chord == Chord::Upper) {
        g.arrow = {{{redLine(315, 1365, 315, 525)},
                    {redLine(315, 1365, 390, 1150)},
                    {redLine(315, 1365, 240, 1150)},
                    {redLine(315, 525, 240, 740)},
                    {redLine(315, 525, 390, 740)}}};
        g.nodeLabels = {{420, 480, "0", false}};
        g.panelMarks = {redLine(315, 960, 1785, 960)};
        g.panelLabels = {{420, 1080, "0", false}};
    } else {
        g.arrow = {{{redLine(315, 2205, 315, 1365)},
                    {redLine(315, 2205, 390, 1990)},
                    {redLine(315, 2205, 240, 1990)},
                    {redLine(315, 1365, 240, 1580)},
                    {redLine(315, 1365, 390, 1580)}}};
        g.nodeLabels = {{420, 1920, "0", false}};
        g.panelMarks = {redLine(315, 1680, 1785, 1680)};
        g.panelLabels = {{420, 1440, "0", false}};
    }
    return g;
}

template <class Element>
void keepFirstOnly(std::vector<Element>& elements)
{
    elements.resize(1);
}

template <class Element>
void hideAll(std::vector<Element>& elements)
{
    for (auto& element : elements)
        element.visible = false;
}

void hideAndZero(std::vector<PreviewLabel>& labels)
{
    for (auto& label : labels) {
        label.visible = false;
        label.caption = "0";
    }
}

// Element i of a node array: element 0 moved right by i steps.
PreviewLine nextNodeLine(const PreviewLine& previous, const PreviewLine& first, int step)
{
    PreviewLine line = first;
    line.x1 = previous.x1 + step;
    line.x2 = previous.x2 + step;
    line.visible = false;
    return line;
}

// Element i of a panel line array: one step on from the end of element i - 1.
PreviewLine nextPanelLine(const PreviewLine& previous, const PreviewLine& first, int step)
{
    PreviewLine line = first;
    line.x1 = previous.x2;
    line.x2 = line.x1 + step;
    return line;
}

PreviewLabel nextLabel(const PreviewLabel& previous, int step)
{
    return {previous.left + step, previous.top, "0", false};
}

} // namespace

LoadPreview::LoadPreview()
    : linPoyas{{315, 1365, 9345, 1365, kColorWindowText, kChordLineWidth, true}},
      linStart{{315, 1050, 315, 1680, kColorWindowText, kChordLineWidth, true}},
      upper(startGlyphs(Chord::Upper)),
      lower(startGlyphs(Chord::Lower))
{
}

int LoadPreview::step(int panels)
{
    if (panels < 0)
        raise(ErrNo::InvalidCall);
    return static_cast<int>(roundHalfEven(checkedDiv(kChordWidth, panels)));
}

void LoadPreview::drawChord(int panels)
{
    const int width = step(panels);
    linPoyas[0].x2 = linPoyas[0].x1 + width;
    linPoyas[0].colour = kColorWindowText;
    linStart[0].colour = kColorWindowText;
    keepFirstOnly(linPoyas);
    keepFirstOnly(linStart);
    for (int i = 1; i < panels; ++i) {
        PreviewLine segment = nextPanelLine(linPoyas.back(), linPoyas[0], width);
        segment.visible = true;
        linPoyas.push_back(segment);
    }
    for (int i = 1; i <= panels; ++i) {
        PreviewLine mark = nextNodeLine(linStart.back(), linStart[0], width);
        mark.visible = true;
        linStart.push_back(mark);
    }
}

void LoadPreview::unloadGlyphs()
{
    for (ChordGlyphs* g : {&upper, &lower}) {
        for (auto& lines : g->arrow) {
            keepFirstOnly(lines);
            lines[0].visible = false;
        }
        keepFirstOnly(g->panelMarks);
        g->panelMarks[0].visible = false;
        for (auto* labels : {&g->nodeLabels, &g->panelLabels}) {
            keepFirstOnly(*labels);
            (*labels)[0].visible = false;
            (*labels)[0].caption = "0";
        }
    }
}

void LoadPreview::buildGlyphs(Chord chord, int panels)
{
    const int width = step(panels);
    ChordGlyphs& g = glyphs(chord);
    for (auto& lines : g.arrow)
        keepFirstOnly(lines);
    keepFirstOnly(g.panelMarks);
    keepFirstOnly(g.nodeLabels);
    keepFirstOnly(g.panelLabels);

    g.panelMarks[0].x2 = g.panelMarks[0].x1 + width;
    g.nodeLabels[0].caption = "0";
    g.panelLabels[0].caption = "0";
    for (int i = 1; i < panels; ++i) {
        g.panelMarks.push_back(nextPanelLine(g.panelMarks.back(), g.panelMarks[0], width));
        g.panelMarks.back().visible = false;
        g.panelLabels.push_back(nextLabel(g.panelLabels.back(), width));
    }
    for (int i = 1; i <= panels; ++i) {
        for (auto& lines : g.arrow)
            lines.push_back(nextNodeLine(lines.back(), lines[0], width));
        g.nodeLabels.push_back(nextLabel(g.nodeLabels.back(), width));
    }
}

void LoadPreview::showLoads(Chord chord, bool show, const std::vector<double>& nodeLoads,
                            const std::vector<double>& panelLoads)
{
    ChordGlyphs& g = glyphs(chord);
    for (int i = 0; i < static_cast<int>(nodeLoads.size()); ++i) {
        const double v = nodeLoads[static_cast<std::size_t>(i)];
        if (!show) {
            for (auto& lines : g.arrow)
                at0(lines, i).visible = false;
            at0(g.nodeLabels, i).visible = false;
        } else if (v != 0.0) {
            const int head = v > 0.0 ? 1 : 3;
            at0(g.arrow[0], i).visible = true;
            at0(g.arrow[static_cast<std::size_t>(head)], i).visible = true;
            at0(g.arrow[static_cast<std::size_t>(head + 1)], i).visible = true;
            at0(g.nodeLabels, i).visible = true;
            at0(g.nodeLabels, i).caption = formatNumber(v);
        }
    }
    for (int i = 0; i < static_cast<int>(panelLoads.size()); ++i) {
        const double v = panelLoads[static_cast<std::size_t>(i)];
        if (!show) {
            at0(g.panelMarks, i).visible = false;
            at0(g.panelLabels, i).visible = false;
        } else if (v != 0.0) {
            at0(g.panelMarks, i).visible = true;
            at0(g.panelLabels, i).visible = true;
            at0(g.panelLabels, i).caption = formatNumber(v);
        }
    }
}

void LoadPreview::clearGlyphs()
{
    for (ChordGlyphs* g : {&upper, &lower}) {
        for (auto& lines : g->arrow)
            hideAll(lines);
        hideAll(g->panelMarks);
        hideAndZero(g->nodeLabels);
        hideAndZero(g->panelLabels);
    }
}

void LoadPreview::recolourChord()
{
    for (auto* lines : {&linPoyas, &linStart})
        for (auto& line : *lines)
            line.colour = kColorWindowText;
}

void LoadPreview::highlightChosen(LoadKind kind, int chosen)
{
    recolourChord();
    auto& element = kind == LoadKind::NodeForce ? at0(linStart, chosen) : at0(linPoyas, chosen);
    element.colour = kColorRed;
}

void LoadPreview::highlightAllPanels()
{
    recolourChord();
    for (auto& segment : linPoyas)
        segment.colour = kColorRed;
}

void LoadPreview::setNodeGlyph(Chord chord, int node, double value)
{
    ChordGlyphs& g = glyphs(chord);
    PreviewLabel& label = at0(g.nodeLabels, node);
    for (auto& lines : g.arrow)
        at0(lines, node);
    const bool positive = value > 0.0;
    const bool negative = value < 0.0;
    label.caption = formatNumber(value);
    label.visible = positive || negative;
    g.arrow[0][static_cast<std::size_t>(node)].visible = positive || negative;
    for (std::size_t line : {1u, 2u})
        g.arrow[line][static_cast<std::size_t>(node)].visible = positive;
    for (std::size_t line : {3u, 4u})
        g.arrow[line][static_cast<std::size_t>(node)].visible = negative;
}

void LoadPreview::setPanelGlyph(Chord chord, int panel, double value)
{
    ChordGlyphs& g = glyphs(chord);
    PreviewLabel& label = at0(g.panelLabels, panel);
    PreviewLine& mark = at0(g.panelMarks, panel);
    label.caption = formatNumber(value);
    label.visible = value != 0.0;
    mark.visible = value != 0.0;
}

} // namespace pellidor

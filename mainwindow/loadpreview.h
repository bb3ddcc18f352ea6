// The load-scheme preview as retained line and label elements in twips: the
// active chord divided into equal panels, its node marks, and the load glyphs
// (arrows at nodes, marks along panels, value labels) of both chords. The
// window paints this model scaled to its own size.
#pragma once

#include "loadcase.h"
#include "shapes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pellidor {

struct PreviewLine {
    int x1, y1, x2, y2; // twips
    std::uint32_t colour; // colour value (shapes.h)
    int width; // pixels
    bool visible;
};

struct PreviewLabel {
    int left, top; // twips
    std::string caption;
    bool visible;
};

// The glyph arrays of one chord (linPup1..5, lblPup, linQup, lblQup of the
// upper chord; linPdwn1..5, lblPdwn, linQdwn, lblQdwn of the lower); element i
// of a node array belongs to node i, of a panel array to panel i.
struct ChordGlyphs {
    // Arrow lines 1..5 at [0..4]: the shaft, the head of a positive
    // (downward) load, the head of a negative one.
    std::array<std::vector<PreviewLine>, 5> arrow;
    std::vector<PreviewLabel> nodeLabels;
    std::vector<PreviewLine> panelMarks;
    std::vector<PreviewLabel> panelLabels;
};

class LoadPreview {
public:
    static constexpr int kWidth = 9900;
    static constexpr int kHeight = 2850;
    static constexpr int kChordLeft = 315;
    static constexpr int kChordY = 1365;
    static constexpr int kChordWidth = 9030;

    LoadPreview();

    // Panel width for a chord of the given panels: W / panels, halves to even.
    static int step(int panels);

    // Draws a chord of the given panels in linPoyas and linStart, all in the
    // window-text colour.
    void drawChord(int panels);
    // Removes every created glyph element; elements 0 hidden with caption "0".
    void unloadGlyphs();
    // Creates the glyphs of a chord with the given panels, all hidden.
    void buildGlyphs(Chord chord, int panels);
    // show: the glyphs of the non-zero loads become visible with their
    // values; otherwise every glyph of the loads' indices is hidden.
    void showLoads(Chord chord, bool show, const std::vector<double>& nodeLoads,
                   const std::vector<double>& panelLoads);
    // Hides every glyph of both chords, captions "0", removing nothing.
    void clearGlyphs();

    // The highlight: every segment and mark in the window-text colour, then
    // the chosen node or panel (or every panel) red.
    void highlightChosen(LoadKind kind, int chosen);
    void highlightAllPanels();

    // The add command's update of one changed load.
    void setNodeGlyph(Chord chord, int node, double value);
    void setPanelGlyph(Chord chord, int panel, double value);

    ChordGlyphs& glyphs(Chord chord) { return chord == Chord::Upper ? upper : lower; }
    const ChordGlyphs& glyphs(Chord chord) const { return chord == Chord::Upper ? upper : lower; }

    std::vector<PreviewLine> linPoyas; // one per panel of the chord drawn
    std::vector<PreviewLine> linStart;     // one per node of the chord drawn
    ChordGlyphs upper;
    ChordGlyphs lower;

private:
    void recolourChord();
};

} // namespace pellidor

// The object pictures for the letters O to Z (but for the Umbrella): the octopus, the pencil, the
// queen, the ring, the shoe, the turtle, the vine, the wagon, the xylophone, the yo-yo and the
// zebra. Every step is relative to the Pen, which stands at the top-left corner of the picture's
// 100 x 100 square when the picture starts; an arc step's move is measured from the centre the
// previous step left the Pen at, a drawing step starts where the previous one ended.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

inline constexpr ArtStep OCTOPUS_RECIPE[] = {draw("BM+50,+50")};  // being drawn

// P: a yellow pencil leaning down to the left. The eraser's top is an ellipse painted light red;
// the half-ellipses stacked under it, one pixel lower each and every other one a pixel further
// left, build the eraser's side, its red edge and the grey metal band. The shaft is painted
// yellow inside a brown outline, with a white sharpened tip and a red lead.
inline constexpr ArtStep PENCIL_RECIPE[] = {
    ellipse(66, 8, 5, 4, 0.5),  // eraser, top face
    draw("P12,4"),  // painted light red
    arc(0, 1, 5, 12, 3.141593, 6.283185, 0.5),  // eraser side
    arc(-1, 1, 5, 12, 3.141593, 6.283185, 0.5),
    arc(1, 0, 5, 12, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 12, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 12, 3.141593, 6.283185, 0.5),
    arc(1, 0, 5, 12, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 12, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 4, 3.141593, 6.283185, 0.5),  // eraser edge
    arc(1, 0, 5, 4, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),  // metal band
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),
    arc(1, 0, 5, 7, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),
    arc(1, 0, 5, 7, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 7, 3.141593, 6.283185, 0.5),
    arc(1, 0, 5, 7, 3.141593, 6.283185, 0.5),
    arc(-1, 1, 5, 6, 3.141593, 6.283185, 0.5),  // the shaft's top edge
    draw("C6BM-5,+0M-24,+48R10M+24,-48BM-34,+48M-2,+14M+12,-14BM+19,-40P14,6"),  // shaft; sharpened tip; yellow shaft
    draw("BM-26,+43P15,6"),  // the wood
    draw("C4BM-4,+6M-1,+5M+3,-5L2C6BM+29,-55M-24,+46"),  // the lead; an edge of the shaft
    arc_default_aspect(28, -51, 3.4, 3, 3.5, 4.3),  // shine on the band
};

inline constexpr ArtStep QUEEN_RECIPE[] = {draw("BM+50,+50")};  // being drawn

// R: a gold band seen from the front, five yellow circles one pixel apart, with a white
// faceted diamond on top in a little yellow setting. No paints: the band is thick with circles.
inline constexpr ArtStep RING_RECIPE[] = {
    ellipse_default_aspect(50, 58, 19, 14),  // band, outer edge
    ellipse_default_aspect(0, 0, 18, 14),  // band
    ellipse_default_aspect(0, 1, 18, 14),  // band
    ellipse_default_aspect(0, 0, 17, 14),  // band
    ellipse_default_aspect(0, 1, 17, 14),  // band, inner edge
    draw("C14BM-5,-20M+2,+3R6M+2,-3C15BM-14,-7M+9,+13M+9,-13L18BM+5,+0M+4,+13M+4,-13"),  // the setting; the stone: its girdle and lower facets
    ellipse(-4, -5, 6, 15, 0.4),  // the stone's top face
    draw("BM-6,+0M-3,+5BM+15,-5M+3,+5BM-12,-3M-1,+3BM+7,-3M+1,+3"),  // the crown
};

inline constexpr ArtStep SHOE_RECIPE[] = {draw("BM+50,+50")};  // being drawn

inline constexpr ArtStep TURTLE_RECIPE[] = {draw("BM+50,+50")};  // being drawn

inline constexpr ArtStep VINE_RECIPE[] = {draw("BM+50,+50")};  // being drawn

inline constexpr ArtStep WAGON_RECIPE[] = {draw("BM+50,+50")};  // being drawn

// X: six bars, long to short, lying on two yellow rails that close in towards the right, and a
// mallet with a light magenta head. Each bar is painted in its own colour up to an outline of
// the same colour.
inline constexpr ArtStep XYLOPHONE_RECIPE[] = {
    draw("S4C1BM+58,+25C4BM-48,+3M+80,+7D4M-80,-7U4BM+2,+2P14,4"),  // far rail; painted yellow
    draw("C4BM-2,+26M+80,-7D10L3U6M-74,+7D6L3U10BM+2,+2P14,4"),  // near rail with its feet; painted yellow
    draw("C5BM+3,-32R8D36L8U36BM+4,+18P5,5"),  // bar 1
    draw("C1BM+8,-17R8D34L8U34BM+4,+17P1,1"),  // bar 2
    draw("C9BM+8,-16R8D32L8U32BM+4,+16P9,9"),  // bar 3
    draw("C3BM+8,-15R8D30L8U30BM+4,+15P3,3"),  // bar 4
    draw("C2BM+8,-14R8D28L8U28BM+4,+14P2,2"),  // bar 5
    draw("C7BM+8,-13R8D26L8U26BM+4,+13P7,7"),  // bar 6
    draw("C6BM+11,+36M-22,-14R1M+22,+14"),  // the mallet's stick
    ellipse_default_aspect(-25, -16, 3, 13),  // the mallet's head
    draw("P13,13"),
};

inline constexpr ArtStep YO_YO_RECIPE[] = {draw("BM+50,+50")};  // being drawn

inline constexpr ArtStep ZEBRA_RECIPE[] = {draw("BM+50,+50")};  // being drawn

// clang-format on

}  // namespace toly

// The object pictures for the letters O to Z (but for the Umbrella): the octopus, the pencil, the
// queen, the ring, the shoe, the turtle, the vine, the wagon, the xylophone, the yo-yo and the
// zebra. Every step is relative to the Pen, which stands at the top-left corner of the picture's
// 100 x 100 square when the picture starts; an arc step's move is measured from the centre the
// previous step left the Pen at, a drawing step starts where the previous one ended.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

// O: a light green octopus: a round head with two red eyes and a smile, and eight arms, each
// the crescent between two arcs of one centre, hanging from under the head and curling outwards
// at their tips, four to each side. Each arm is painted on its own up to the green outline.
inline constexpr ArtStep OCTOPUS_RECIPE[] = {
    ellipse(50, 27, 24, 2, 0.85),  // the head
    draw("P10,2"),  // painted light green
    arc(-40, 13, 22, 2, 4.712389, 6.283185, 1.0),  // arm 1, its outer edge
    arc(0, 0, 22, 2, 4.712389, 6.283185, 1.294118),  // its inner edge
    draw("BM+17,+0U8BM+2,+11P10,2"),  // closes its root against the head
    arc(-13, 1, 22, 2, 4.712389, 6.283185, 1.0),  // arm 2, its outer edge
    arc(0, 0, 22, 2, 4.712389, 6.283185, 1.294118),  // its inner edge
    draw("BM+17,+0U3BM+2,+6P10,2"),  // closes its root against the head
    arc(-13, -1, 22, 2, 4.712389, 6.283185, 1.0),  // arm 3, its outer edge
    arc(0, 0, 22, 2, 4.712389, 6.283185, 1.294118),  // its inner edge
    draw("BM+17,+0U2BM+2,+5P10,2"),  // closes its root against the head
    arc(-13, -3, 22, 2, 4.712389, 6.283185, 1.0),  // arm 4, its outer edge
    arc(0, 0, 22, 2, 4.712389, 6.283185, 1.294118),  // its inner edge
    draw("BM+17,+0BM+2,+3P10,2"),  // closes its root against the head
    arc(26, -3, 22, 2, 3.141593, 4.712389, 1.0),  // arm 5, its outer edge
    arc(0, 0, 22, 2, 3.141593, 4.712389, 1.294118),  // its inner edge
    draw("BM-17,+0BM-3,+3P10,2"),  // closes its root against the head
    arc(26, -3, 22, 2, 3.141593, 4.712389, 1.0),  // arm 6, its outer edge
    arc(0, 0, 22, 2, 3.141593, 4.712389, 1.294118),  // its inner edge
    draw("BM-17,+0U2BM-3,+5P10,2"),  // closes its root against the head
    arc(26, -6, 22, 2, 3.141593, 4.712389, 1.0),  // arm 7, its outer edge
    arc(0, 0, 22, 2, 3.141593, 4.712389, 1.294118),  // its inner edge
    draw("BM-17,+0U3BM-3,+6P10,2"),  // closes its root against the head
    arc(26, -7, 22, 2, 3.141593, 4.712389, 1.0),  // arm 8, its outer edge
    arc(0, 0, 22, 2, 3.141593, 4.712389, 1.294118),  // its inner edge
    draw("BM-17,+0U12BM-3,+15P10,2"),  // closes its root against the head
    ellipse_default_aspect(-30, -18, 4, 2),  // eye
    draw("P4,2"),  // painted red
    ellipse(0, 0, 1, 0, 1.0),
    ellipse_default_aspect(18, 0, 4, 2),  // eye
    draw("P4,2"),  // painted red
    ellipse(0, 0, 1, 0, 1.0),
    arc(-9, 12, 5, 2, 3.141593, 6.283185, 0.6),  // smile
};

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
    draw("BM-5,+0M-24,+48R10M+24,-48BM-34,+48M-2,+14M+12,-14BM+19,-40P14,6"),  // shaft; sharpened tip; yellow shaft
    draw("BM-26,+43P15,6"),  // the wood
    draw("C4BM-4,+6M-1,+5M+3,-5L2C6BM+29,-55M-24,+46"),  // the lead; an edge of the shaft
    arc_default_aspect(28, -51, 3.4, 3, 3.5, 4.3),  // shine on the band
};

// Q: a queen seen from the front: a yellow crown with three red jewels on her grey hair, a grey
// face with blue eyes and a red smile, a wide light cyan collar, a light blue gown and a green
// pendant on a white chain. Every outline is bright white.
inline constexpr ArtStep QUEEN_RECIPE[] = {
    ellipse(50, 63, 24, 15, 0.4),  // the collar
    draw("BM-24,+0M-14,+13D8R76U8M-14,-13BM-24,+17P9,15"),  // shoulders and gown; the gown light blue
    draw("BM-19,-17P11,15"),  // the collar light cyan
    draw("BM+15,-16C15D7BM+8,-7D7BM-16,-29M-2,-16M+7,+8M+4,-11M+3,+8M+3,-8M+4,+11M+7,-8M-2,+16L24"),  // the neck; the crown
    ellipse(12, 11, 16, 15, 1.25),  // the hair
    ellipse(0, 2, 10, 15, 1.2),  // the face
    draw("BM+0,-21P14,15"),  // the crown yellow
    draw("BM+0,+7P14,15"),
    draw("BM-11,+16P7,15"),  // the hair and the face light grey
    draw("BM+22,+0P7,15"),
    draw("BM-11,-2P7,15"),
    draw("BM+0,+13P7,15"),
    ellipse(-7, -30, 1, 4, 1.0),  // jewels
    ellipse(7, 0, 1, 4, 1.0),
    ellipse(7, 0, 1, 4, 1.0),
    ellipse(-10, 15, 1, 9, 1.0),  // eyes
    ellipse(6, 0, 1, 9, 1.0),
    arc(-3, 5, 3, 4, 3.6, 5.8, 1.0),  // a smile
    draw("BM-6,+23C15M+6,+8M+6,-8"),  // the chain
    ellipse(-6, 11, 3, 2, 1.2),  // the pendant
    draw("P2,2"),
};

// R: a gold band seen from the front, five yellow circles one pixel apart, with a white
// faceted diamond on top in a little yellow setting. No paints: the band is thick with circles.
inline constexpr ArtStep RING_RECIPE[] = {
    ellipse_default_aspect(50, 58, 19, 14),  // band, outer edge
    ellipse_default_aspect(0, 0, 18, 14),  // band
    ellipse_default_aspect(0, 1, 18, 14),  // band
    ellipse_default_aspect(0, 0, 17, 14),  // band
    ellipse_default_aspect(0, 1, 17, 14),  // band, inner edge
    draw("BM-5,-20M+2,+3R6M+2,-3C15BM-14,-7M+9,+13M+9,-13L18BM+5,+0M+4,+13M+4,-13"),  // the setting; the stone: its girdle and lower facets
    ellipse(-4, -5, 6, 15, 0.4),  // the stone's top face
    draw("BM-6,+0M-3,+5BM+15,-5M+3,+5BM-12,-3M-1,+3BM+7,-3M+1,+3"),  // the crown
};

// S: a brown shoe seen from the side, toe to the right: the upper, a strap with a grey buckle,
// the sole and the heel, each painted brown inside its light grey outline.
inline constexpr ArtStep SHOE_RECIPE[] = {
    draw("BM+24,+37C7M-5,+3M-2,+6M-1,+7M+1,+7R69E3U5H4M-11,-3M-12,-3M-8,-5M-8,+4L14M-8,-4BM+21,+4M+7,+12M+5,-1M-6,-13BM-34,+21D10R13U7R56M+4,-2M-1,-4BM-59,+3D3BM+0,-13P6,7"),  // the upper; the strap; sole and heel; painted brown
    draw("BM+40,+2P6,7"),
    draw("BM-20,-8P6,7"),
    draw("BM-28,+21P6,7"),
    draw("BM+38,-4P6,7"),
    ellipse(-6, -12, 4, 7, 0.4),  // the buckle
};

// T: a turtle walking to the right: a light red domed shell with a scalloped rim and green
// plates, the yellow underside, a cyan head with a red eye and mouth, two cyan legs and a tail.
inline constexpr ArtStep TURTLE_RECIPE[] = {
    arc_default_aspect(46, 54, 30, 10, 0, 3.141593),  // the shell
    arc(-23, 0, 8, 10, 3.141593, 6.283185, 0.4),  // the shell's scalloped rim
    arc(15, 0, 8, 10, 3.141593, 6.283185, 0.4),
    arc(16, 0, 8, 10, 3.141593, 6.283185, 0.4),
    arc(15, 0, 8, 10, 3.141593, 6.283185, 0.4),
    draw("BM-53,+0L1BM+61,+0R1BM-31,-14P12,10"),  // shell painted light red
    arc(0, 16, 28, 10, 3.141593, 6.283185, 0.3),  // the underside
    draw("BM-31,-2M+3,+2BM+59,-2M-3,+2BM-28,+4P14,10"),  // painted yellow
    arc(39, -11, 8, 10, 4.0, 2.5, 0.6),  // the head
    draw("BM-6,-3M-4,+2BM+5,+5M-3,+2BM+8,-6P3,10"),  // the neck; painted cyan
    draw("BM-23,+13C10M-1,+8M+3,+2R4M+3,-2M-1,-11BM-4,+7P3,10"),  // front leg
    draw("BM-42,-6C10M-1,+10M+3,+2R4M+3,-2M-1,-8BM-4,+4P3,10"),  // back leg
    draw("BM-12,-10C10M-7,+4M+9,-2BM+20,-23R16M+6,+8M-6,+7L16M-6,-7M+6,-8M-5,-4BM+21,+4M+5,-4BM+1,+12M+13,+2BM-41,-2M-13,+2BM+19,+5M-1,+4BM+17,-4M+1,+4BM-9,-19U6"),  // tail; the plates of the shell
    ellipse(42, 18, 1, 4, 1.0),  // eye
    arc(1, 5, 2, 4, 3.6, 5.8, 1.0),  // mouth
};

// V: a vine climbing up the square: a brown stem of thick arcs winding left and right, ending
// in a curl at the top, with five pointed light green leaves on alternate sides, each painted in
// two halves on either side of its green middle vein.
inline constexpr ArtStep VINE_RECIPE[] = {
    arc(45, 74, 9, 6, 4.712389, 1.570796, 1.3),  // the stem, winding up
    arc(1, 0, 9, 6, 4.712389, 1.570796, 1.3),
    arc(1, 0, 9, 6, 4.712389, 1.570796, 1.3),
    arc(-2, -18, 9, 6, 1.570796, 4.712389, 1.3),
    arc(1, 0, 9, 6, 1.570796, 4.712389, 1.3),
    arc(1, 0, 9, 6, 1.570796, 4.712389, 1.3),
    arc(-2, -18, 9, 6, 4.712389, 1.570796, 1.3),
    arc(1, 0, 9, 6, 4.712389, 1.570796, 1.3),
    arc(1, 0, 9, 6, 4.712389, 1.570796, 1.3),
    arc(-2, -18, 9, 6, 1.570796, 4.712389, 1.3),
    arc(1, 0, 9, 6, 1.570796, 4.712389, 1.3),
    arc(1, 0, 9, 6, 1.570796, 4.712389, 1.3),
    arc(-6, -9, 5, 6, 0, 3.141593, 0.92),  // the curl at its top
    arc(-2, 0, 3, 6, 3.141593, 6.283185, 0.92),
    arc(1, 0, 2, 6, 0, 3.141593, 0.92),
    arc(28, 78, 20, 2, 0.886715, 2.254878, 1.0),  // a leaf, right of the stem
    arc(0, -31, 20, 2, 4.028308, 5.39647, 1.0),
    draw("BM-12,+15M+24,+0BM-12,-1P10,2"),
    draw("BM+0,+3P10,2"),
    arc(-44, -4, 20, 2, 0.886715, 2.254878, 1.0),  // a leaf, left of the stem
    arc(0, -31, 20, 2, 4.028308, 5.39647, 1.0),
    draw("BM-12,+15M+24,+0BM-12,-1P10,2"),
    draw("BM+0,+3P10,2"),
    arc(44, -4, 20, 2, 0.886715, 2.254878, 1.0),  // a leaf, right of the stem
    arc(0, -31, 20, 2, 4.028308, 5.39647, 1.0),
    draw("BM-12,+15M+24,+0BM-12,-1P10,2"),
    draw("BM+0,+3P10,2"),
    arc(-44, -4, 20, 2, 0.886715, 2.254878, 1.0),  // a leaf, left of the stem
    arc(0, -31, 20, 2, 4.028308, 5.39647, 1.0),
    draw("BM-12,+15M+24,+0BM-12,-1P10,2"),
    draw("BM+0,+3P10,2"),
    arc(40, 5, 20, 2, 0.886715, 2.254878, 1.0),  // a leaf, right of the stem
    arc(0, -31, 20, 2, 4.028308, 5.39647, 1.0),
    draw("BM-12,+15M+24,+0BM-12,-1P10,2"),
    draw("BM+0,+3P10,2"),
};

// W: a red toy wagon seen from the front corner: a box with a light red side, red inside and
// front, outlined in light cyan, on two white wheels with grey tyres and blue hubs, a far wheel
// peeping out under the front, and a yellow handle with a light red grip.
inline constexpr ArtStep WAGON_RECIPE[] = {
    arc(66, 52, 10, 7, 4.8, 1.0, 1.2),  // the far front wheel, peeping out
    arc(0, 0, 9, 7, 4.8, 1.0, 1.2),
    arc(0, 0, 8, 7, 4.8, 1.0, 1.2),
    draw("BM-54,-14C11R54D18L54U18M+10,-8R54D18M-10,+8BM+0,-18M+10,-8BM-36,+17P12,11"),  // the box; its side light red
    draw("BM+4,-13P4,11"),  // inside red
    draw("BM+28,+8P4,11"),  // front red
    ellipse(-50, 18, 10, 7, 1.2),  // rear wheel
    ellipse(0, 0, 9, 7, 1.2),
    ellipse(0, 0, 8, 7, 1.2),
    draw("BM+4,+0P15,7"),  // painted white
    ellipse(-4, 0, 2, 1, 1.2),  // the hub
    draw("P1,1"),
    ellipse(34, 0, 10, 7, 1.2),  // front wheel
    ellipse(0, 0, 9, 7, 1.2),
    ellipse(0, 0, 8, 7, 1.2),
    draw("BM+4,+0P15,7"),  // painted white
    ellipse(-4, 0, 2, 1, 1.2),  // the hub
    draw("P1,1BM+20,-19C4M+14,-10BM-14,+11C14M+14,-10BM-14,+11M+14,-10BM-14,+11C4M+14,-10BM-2,-6C12M+6,+8BM-7,-8M+6,+8"),  // the handle, with its light red grip
};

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

// Y: a yo-yo seen a little from the side, hanging on its string. The front disc shows its light
// green face with a yellow hub; behind it the light blue rims of both discs with the dark groove
// between them, where the string comes out and runs up out of the square.
inline constexpr ArtStep YO_YO_RECIPE[] = {
    arc(51, 55, 27, 7, 4.712389, 1.570796, 1.6),  // back disc, far edge of its rim
    arc(-5, 0, 27, 7, 4.712389, 1.570796, 1.6),  // back disc, near edge of its rim
    draw("BM+0,-27R5BM-5,+54R5BM+14,-27P9,7"),  // top and bottom of the rim; painted light blue
    arc(-26, 0, 27, 7, 4.712389, 1.570796, 1.6),  // front disc, far edge of its rim
    ellipse(-5, 0, 27, 7, 1.6),  // front disc, its face
    draw("BM+0,-27R5BM-5,+54R5BM+14,-27P9,7"),  // top and bottom of the rim; painted light blue
    ellipse(-19, 0, 9, 7, 1.9),  // the hub
    draw("P14,7"),  // painted yellow
    draw("BM-10,+0P10,7"),  // the face painted light green
    draw("BM+19,-25C7U31"),  // the string, up out of the groove
};

// Z: a zebra's head and neck in profile, looking left: a white head with two pointed ears, a
// mane down the back of the neck, a black eye and nostril. The black stripes are long strokes
// across the painted head and neck; where they run out over the edge the grey outline is drawn
// again on top of them.
inline constexpr ArtStep ZEBRA_RECIPE[] = {
    draw("BM+24,+49C7M+12,-16M+11,-13M+4,-5M+2,-10M+6,+8M+4,-7M+3,+10M+5,+6M+8,+12M+8,+18M+4,+32L31M-3,-13M-6,-10M-8,-3M-8,+6M-8,+2M-8,-2H4U6E4M+5,-1BM+42,-33M-2,+6M+8,+12M+8,+18M+4,+32BM-44,-39P15,7"),  // head and neck; the mane; painted white
    draw("BM+45,+15P15,7"),
    draw("C0BM-31,-6M+42,-18BM-42,+19M+42,-18BM-42,+19M+42,-18BM-42,+25M+42,-18BM-42,+19M+42,-18BM-42,+19M+42,-18BM-42,+25M+42,-18BM-42,+19M+42,-18BM-42,+19M+42,-18BM-42,+25M+42,-18BM-42,+19M+42,-18BM-42,+19M+42,-18BM-42,+25M+42,-18BM-42,+19M+42,-18BM-42,+19M+42,-18BM-80,-41M+30,+28BM-29,-28M+30,+28BM-29,-28M+30,+28BM-26,-35M+30,+28BM-29,-28M+30,+28BM-29,-28M+30,+28BM-25,-35M+30,+28BM-29,-28M+30,+28BM-29,-28M+30,+28BM-26,-35M+30,+28BM-29,-28M+30,+28BM-29,-28M+30,+28BM-26,-35M+30,+28BM-29,-28M+30,+28BM-29,-28M+30,+28BM-49,+16C7M+12,-16M+11,-13M+4,-5M+2,-10M+6,+8M+4,-7M+3,+10M+5,+6M+8,+12M+8,+18M+4,+32L31M-3,-13M-6,-10M-8,-3M-8,+6M-8,+2M-8,-2H4U6E4M+5,-1BM+42,-33M-2,+6M+8,+12M+8,+18M+4,+32"),  // the black stripes; the outline again, over the ends of the stripes
    ellipse_default_aspect(-36, -52, 3, 7),  // eye
    draw("P0,7"),
    ellipse(-27, 23, 1, 7, 1.0),  // nostril
    draw("BM-2,+7R7"),  // mouth
};

// clang-format on

}  // namespace toly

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

// Q: a queen in her gown: a yellow crown with red jewels, grey hair with waves in it falling to
// her shoulders on both sides, a grey face with blue eyes, lashes and smiling red lips, a high
// light cyan lace collar standing up close behind her head, a light blue gown with puffed
// sleeves, a narrow waist and a wide skirt, and a green pendant on a white chain. Every outline
// is bright white.
inline constexpr ArtStep QUEEN_RECIPE[] = {
    draw("S4C15"),
    arc(29, 30, 2, 15, 0, 3.141593, 1),  // the high lace collar behind her head: its scalloped top
    arc(4, 0, 2, 15, 0, 3.141593, 1),
    arc(34, 0, 2, 15, 0, 3.141593, 1),
    arc(4, 0, 2, 15, 0, 3.141593, 1),
    draw("BM-44,+0M+1,+10M+2,+10BM+43,-20M-1,+10M-2,+10"),  // its sides, down to her shoulders
    draw("BM-23,-7M-17,+7M-5,+7M+2,+6M+13,+2M-23,+18R66M-23,-18M+13,-2M+2,-6M-5,-7M-17,-7"),  // the gown: shoulders, puffed sleeves, waist and a wide skirt
    draw("BM-23,+7M+3,+12M+7,+3R20M+7,-3M+3,-12BM-23,-7M+3,+9M+3,-9"),  // the sleeves, the waist and the neckline
    draw("BL6U5BM+6,+5U5"),  // the neck
    ellipse(-3, -9, 10, 15, 1.2),  // her face
    draw("BM-9,-12M-4,+4M-2,+6M-1,+6M-1,+6M-1,+6M+3,+4M+3,-1M+3,+2M+2,-3M+1,-5U6BM+15,-19M+4,+4M+2,+6M+1,+6M+1,+6M+1,+6M-3,+4M-3,-1M-3,+2M-2,-3M-1,-5U6"),  // her hair falling to her shoulders on both sides
    draw("BM-15,-19M-1,-10M+5,+5M+5,-8M+5,+8M+5,-5M-1,+10L18BU3R18"),  // the crown
    draw("BM-9,-5P14,15BD7P14,15"),  // painted yellow
    draw("BM-13,+14P7,15BR26P7,15BL13P7,15BD11P7,15BD5P7,15"),  // the hair, the face and the neck light grey
    draw("BM-20,-8P11,15BR40P11,15BM-30,+9P11,15BR19P11,15BM+21,-3"),  // the collar light cyan, and where it shows behind her neck
    draw("BM-30,+28P9,15BU12P9,15BM-22,-3P9,15BR44P9,15"),  // the gown and its sleeves light blue
    arc(-24, -33, 10, 15, 2.6, 3.7, 0.8),  // waves in her hair
    arc(-20, 8, 10, 15, 5.76, 0.52, 0.8),
    arc(20, 8, 10, 15, 2.6, 3.7, 0.8),
    arc(4, -16, 10, 15, 5.76, 0.52, 0.8),
    arc(20, 8, 10, 15, 2.6, 3.7, 0.8),
    arc(-20, 8, 10, 15, 5.76, 0.52, 0.8),
    ellipse(-7, -26, 1, 4, 1),  // jewels on the crown
    ellipse(5, 0, 1, 4, 1),
    ellipse(5, 0, 1, 4, 1),
    ellipse(-5, -6, 1, 4, 1),
    ellipse(-4, 19, 1, 9, 1),  // her blue eyes
    ellipse(0, 0, 0, 0, 1),  // its black middle
    ellipse(8, 0, 1, 9, 1),  // the other eye
    ellipse(0, 0, 0, 0, 1),  // its black middle
    arc(-4, 5, 4, 4, 3.8, 5.6, 0.6),  // her smiling red lips
    arc(0, 1, 3, 4, 3.8, 5.6, 0.6),
    draw("C0BM-6,-8M-1,-1BM+3,+1U1BM+10,+1M+1,-1BM-3,+1U1"),  // her eyelashes
    draw("C15BM-9,+26M+5,+8M+5,-8"),  // the chain
    ellipse(-5, 10, 2, 2, 1.2),  // the pendant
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

// V: a climbing vine: a brown stem, thick at its foot, bending its way up the square and
// curling in at its tip, two tendrils curling off it, and five heart-shaped light green leaves on
// short stalks on alternate sides, each with its green vein.
inline constexpr ArtStep VINE_RECIPE[] = {
    arc(74, 70, 40, 6, 2.75, 3.6, 0.55),  // the stem, thick at the foot, climbing in three bends
    arc(0, 0, 41, 6, 2.75, 3.6, 0.55),
    arc(0, 0, 42, 6, 2.75, 3.6, 0.55),
    arc(-62, -20, 30, 6, 5.68, 0.5, 0.7),
    arc(0, 0, 31, 6, 5.68, 0.5, 0.7),
    arc(54, -6, 28, 6, 1.6, 3, 0.92),
    arc(0, 0, 29, 6, 1.6, 3, 0.92),
    arc(-1, -19, 8, 6, 4.712389, 1.570796, 0.92),  // its tip curls in
    arc(0, 2, 5, 6, 1.570796, 4.712389, 0.92),
    arc(0, -2, 3, 6, 4.712389, 1.570796, 0.92),
    draw("C6BM-23,+33M+8,-1"),  // a tendril
    arc(0, 4, 4, 6, 4.712389, 1.570796, 0.92),  // curling in
    arc(0, 1, 2, 6, 1.570796, 4.712389, 0.92),
    draw("C6BM-12,-21L5"),  // another tendril
    arc(0, 4, 4, 6, 1.570796, 4.712389, 0.92),
    arc(0, 1, 2, 6, 4.712389, 1.570796, 0.92),
    arc(14, 24, 5, 2, 0.5, 3.5, 0.7),  // a leaf on the right: its upper lobe
    arc(0, 4, 5, 2, 2.78, 5.78, 0.7),  // its lower lobe
    draw("C2BM-4,-3D2BM+8,-5M+7,+4M-7,+4BM-2,-4P10,2C2BL4R9BL19R8"),  // closes it at its notch and its tip, paints it light green, its vein and its stalk
    arc(-16, -16, 5, 2, 5.92, 2.64, 0.7),  // a leaf on the left
    arc(0, 4, 5, 2, 3.64, 0.36, 0.7),
    draw("C2BM+4,-3D2BM-8,-5M-7,+4M+7,+4BM+2,-4P10,2C2BR4L9BR18L7"),
    arc(21, -13, 5, 2, 0.5, 3.5, 0.7),  // a leaf on the right
    arc(0, 4, 5, 2, 2.78, 5.78, 0.7),
    draw("C2BM-4,-3D2BM+8,-5M+7,+4M-7,+4BM-2,-4P10,2C2BL4R9BL15R4"),
    arc(-15, -19, 5, 2, 5.92, 2.64, 0.7),  // a leaf on the left
    arc(0, 4, 5, 2, 3.64, 0.36, 0.7),
    draw("C2BM+4,-3D2BM-8,-5M-7,+4M+7,+4BM+2,-4P10,2C2BR4L9BR14L3"),
    arc(10, -17, 5, 2, 5.92, 2.64, 0.7),  // a leaf on the left
    arc(0, 4, 5, 2, 3.64, 0.36, 0.7),
    draw("C2BM+4,-3D2BM-8,-5M-7,+4M+7,+4BM+2,-4P10,2C2BR4L9BM+14,+4M-3,-4"),
};

// W: a red toy wagon seen from the side and a little above: an open box with a light red side
// and a red front end, its light red rim and red inside showing, on two equal white wheels with
// grey tyres and blue hubs (the far front wheel just peeps out behind), and a long yellow pull
// handle from a red coupling to a light red grip.
inline constexpr ArtStep WAGON_RECIPE[] = {
    draw("S4C1"),
    arc(62, 52, 10, 7, 4.9, 0.2, 1.2),  // the far front wheel, peeping out under the box
    arc(0, 0, 9, 7, 4.9, 0.2, 1.2),
    arc(0, 0, 8, 7, 4.9, 0.2, 1.2),
    draw("C11BM-54,-12R52D20L52U20M+12,-12R52M-12,+12BM+12,-12D20M-12,+12"),  // the box: its long side, its front end and the rim of its open top
    draw("BM-47,-22R45M+7,-7L45M-7,+7BM+7,-7D4R42"),  // the inner edge of the rim, and where the far wall meets the floor inside
    draw("BM-32,+15P12,11BM+36,-4P4,11BM-26,-13P4,11BD4P4,11BD2P12,11BU10P12,11"),  // paints the side light red, the front end red, the inside red and the rim light red
    ellipse(-20, 35, 10, 7, 1.2),  // the back wheel: its grey tyre
    ellipse(0, 0, 9, 7, 1.2),
    ellipse(0, 0, 8, 7, 1.2),
    draw("BR4P15,7"),  // painted white
    ellipse(-4, 0, 1, 1, 1.2),  // its blue hub
    draw("P1,1"),
    ellipse(30, 0, 10, 7, 1.2),  // the front wheel, the same
    ellipse(0, 0, 9, 7, 1.2),
    ellipse(0, 0, 8, 7, 1.2),
    draw("BR4P15,7"),
    ellipse(-4, 0, 1, 1, 1.2),
    draw("P1,1C4BM+14,-5R8U2L8C14BM+8,+1M+16,-42BM-15,+42M+16,-42C12BM-6,-2M+11,+4BM-11,-5M+11,+4"),  // the red coupling, the long yellow handle and its light red grip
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

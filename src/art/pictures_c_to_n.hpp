// The object pictures for the letters C to N (but for the JET and the Key): the cat, the duck,
// the elephant, the fish, the globe, the hat, the ice cream, the lock, the mop and the nail.
// Every step is relative to the Pen, which stands at the top-left corner of the picture's
// 100 x 100 square when the picture starts; each arc step moves the Pen to its centre.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

// A seated cat seen from the front: pointed ears, green eyes, pink nose, whiskers
// and a tail curling up at its side; yellow with light grey outlines.
inline constexpr ArtStep CAT_RECIPE[] = {
    draw("S4C7BM+46,+18R8M+10,-11M+2,+17M+2,+6M-2,+8M-6,+5M-10,+2M-10,-2M-6,-5M-2,-8M+2,-6M+2,-17M+10,+11"),  // the head with its two pointed ears
    draw("BM-6,+25M-7,+9M-4,+10M-1,+10M+3,+8R38M+3,-8M-1,-10M-4,-10M-7,-9"),  // the body, sitting, under the chin
    draw("BM+9,+37M+9,-1M+6,-5M+3,-8M-1,-8M-3,-5M-3,+2M+1,+5D6M-3,+5M-6,+1"),  // the tail curling up on the right
    draw("BM-30,-4M+1,+12BM+14,-12M-1,+12BL19U2BM+12,+2U2BF2U2BM+12,+2U2"),  // the front legs and the toes
    draw("BM-13,-48P14,7BD30P14,7BM+34,+6P14,7"),  // paints the head, the body and the tail
    draw("C12BH46M-1,-8F6BM+19,+2M+1,-8G6"),  // the pink insides of the ears
    ellipse_default_aspect(-14, 11, 2.0, 7),  // the left eye
    draw("P10,7C0U1D2"),  // paints it green, with a slit
    ellipse_default_aspect(14, -1, 2.0, 7),  // the right eye
    draw("P10,7C0U1D2"),  // paints it green, with a slit
    draw("C12BM-9,+4R4G1L2F1C7D2NM-3,+2M+3,+2"),  // the nose and the mouth
    arc_default_aspect(10, 65, 84.0, 7, 1.89, 2.06),  // a whisker on the left
    arc_default_aspect(1, -136, 84.0, 7, 4.21, 4.38),  // a whisker on the left
    arc_default_aspect(-27, 136, 84.0, 7, 1.08, 1.25),  // a whisker on the right
    arc_default_aspect(-1, -136, 84.0, 7, 5.04, 5.21),  // a whisker on the right
};

// A duck swimming to the left on blue waves: light grey with a light red bill and
// brown outlines.
inline constexpr ArtStep DUCK_RECIPE[] = {
    draw("S4C6BM+39,+37M+1,-2U4M-1,-2H2M-2,-1M-2,-1L6M-2,+1M-2,+1G2M-1,+2M-7,+1M-4,+2D2M+3,+2M+9,-2M+1,+2F2M+1,+4M-7,+8M-1,+8M+5,+8M+8,+6R42M+10,-6M+4,-8M+2,-8M+4,-8M-10,+6L18M-18,-2H6M-1,-5"),  // the head with its bill, the neck, the body and the tail
    draw("BM-19,-6M+1,+5"),  // where the bill meets the head
    draw("BM+23,+20M+10,-3M+14,+1M+8,+5BM-26,+2M+8,-2M+14,+2BM-40,-32R1D1L1"),  // the wing and the eye
    draw("BM-18,+5P12,6BM+16,+1P7,6BM+30,+28P7,6"),  // paints the bill, the head and the body
    arc(-46, 8, 6.0, 1, 3.14, 6.24, 0.4),  // the first wave of the water
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    arc(12, 0, 6.0, 1, 3.14, 6.24, 0.4),  // a wave
    draw("BL78D10R84U10BM-42,+6P1,1"),  // closes the water under the waves and paints it
    draw("C9BM-36,-1M+6,+1M+6,-1M+6,+1BR24M+6,-1M+6,+1M+6,-1BM-38,+4M+6,-1M+6,+1"),  // ripples on the water
};

// An elephant's head from the front: big ears, a trunk that curls up at its tip,
// two yellow tusks; bright white with light grey outlines.
inline constexpr ArtStep ELEPHANT_RECIPE[] = {
    arc_default_aspect(50, 30, 15.0, 7, 5.1, 4.3),  // the head, open at the bottom for the trunk
    draw("S4C7BM-6,+12D8M+1,+8M+2,+7M+4,+5M+5,+1M+4,-2M+2,-3M-3,-2M-3,+1M-2,-3M-1,-6M+1,-7M+1,-7"),  // the trunk
    arc(-29, -8, 15.0, 7, 0.9, 5.2, 1.15),  // the left ear
    draw("BM+8,-12M+3,+1BM-5,+24M+6,-9"),  // joins the left ear to the head
    arc(36, -4, 15.0, 7, 4.2248, 2.2416, 1.15),  // the right ear
    draw("BM-6,+13M-6,-9BM+4,-16M-3,+1"),  // joins the right ear to the head
    draw("BM-13,+7P15,7BM-30,+4P15,7BR60P15,7"),  // paints the head with the trunk, and the ears
    arc(-52, 2, 10.0, 7, 1.7, 4.4, 1.15),  // the fold of the left ear
    arc(44, 0, 10.0, 7, 5.0, 1.44, 1.15),  // the fold of the right ear
    arc(-23, 12, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    arc(0, 4, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    arc(0, 4, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    arc(1, 4, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    arc(2, 4, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    arc(3, 3, 3.0, 7, 3.6, 5.8, 0.5),  // a ring of the trunk
    draw("C7BM-12,-24M-4,+3M-3,+4M-2,+5M+1,+2M+3,-4M+4,-3E1U6BM-3,+5P14,7C7BM+17,-5M+4,+3M+3,+4M+2,+5M-1,+2M-3,-4M-4,-3H1U6BM+3,+5P14,7"),  // the two tusks, painted yellow
    ellipse_default_aspect(-16, -20, 2.0, 7),  // the left eye
    draw("P3,7"),  // paints it cyan
    ellipse_default_aspect(0, 0, 0.0, 4),  // its red middle
    ellipse_default_aspect(12, 0, 2.0, 7),  // the right eye
    draw("P3,7"),  // paints it cyan
    ellipse_default_aspect(0, 0, 0.0, 4),  // its red middle
};

// A fish swimming to the left, drawn in arcs only: light green and yellow lines,
// fins, a fanned tail, coloured scales, a red mouth and a red eye, bubbles.
inline constexpr ArtStep FISH_RECIPE[] = {
    draw("S4C1"),  // no outline strings: the fish is all arcs
    arc(46, 42, 30.0, 10, 0.22, 2.9, 0.55),  // the back
    arc(0, 0, 30.0, 10, 3.38, 6.06, 0.55),  // the belly
    arc(0, 0, 28.0, 14, 0.3, 2.8, 0.55),  // the yellow line inside the back
    arc(0, 0, 28.0, 14, 3.48, 5.98, 0.55),  // the yellow line inside the belly
    arc(-20, 0, 20.0, 14, 5.5, 0.78, 1.2),  // the gill behind the head
    arc(-7, 0, 7.0, 4, 2.2, 4.1, 0.8),  // the lips
    ellipse_default_aspect(-2, 0, 3.0, 4),  // the round mouth
    arc(84, 11, 30.0, 10, 1.842, 2.622, 1.0),  // the upper edge of the tail
    arc(0, -22, 30.0, 10, 3.661, 4.441, 1.0),  // the lower edge of the tail
    arc(6, 8, 20.0, 10, 2.326, 3.314, 1.0),  // the back edge of the tail, upper half
    arc(0, 6, 20.0, 10, 2.969, 3.958, 1.0),  // the back edge of the tail, lower half
    arc(19, 44, 70.0, 14, 2.109, 2.364, 1.0),  // a ray of the tail
    arc(-17, 13, 70.0, 14, 1.873, 2.059, 1.0),  // a ray of the tail
    arc(3, -118, 70.0, 14, 4.169, 4.329, 1.0),  // a ray of the tail
    arc(17, 14, 70.0, 14, 3.854, 4.087, 1.0),  // a ray of the tail
    arc(-76, 40, 25.0, 10, 1.435, 2.74, 1.2),  // the front edge of the back fin
    arc(20, -26, 20.0, 10, 3.212, 4.021, 1.2),  // the rear edge of the back fin
    arc(-12, 28, 24.0, 14, 1.867, 2.571, 1.2),  // a ray of the back fin
    arc(-5, 12, 20.0, 10, 3.374, 3.889, 1.2),  // the front edge of the belly fin
    arc(-16, -6, 20.0, 10, 4.932, 5.669, 1.2),  // the rear edge of the belly fin
    arc_default_aspect(-5, 11, 15.0, 10, 0.452, 1.471),  // the upper edge of the side fin
    arc_default_aspect(14, -17, 15.0, 10, 3.594, 4.613),  // the lower edge of the side fin
    arc_default_aspect(-6, -9, 3.0, 14, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 14, 5.2, 1.08),  // a scale
    arc_default_aspect(-3, 5, 3.0, 14, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(-21, 5, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(-21, 5, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(-21, 5, 3.0, 7, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 3, 5.2, 1.08),  // a scale
    arc_default_aspect(6, 0, 3.0, 7, 5.2, 1.08),  // a scale
    ellipse_default_aspect(-28, -15, 2.0, 14),  // the eye
    draw("P4,14"),  // paints the eye red
    ellipse_default_aspect(-17, -2, 2.0, 11),  // a bubble
    ellipse_default_aspect(-2, -7, 2.0, 11),  // a bubble
    ellipse_default_aspect(3, -7, 3.0, 11),  // a bubble
};

// A globe on its stand: a blue ball with four green lands, the two Americas, Africa and
// Europe, turning on a tilted axis whose ends poke out of the grey holder at both poles; a grey
// stand on a white foot.
inline constexpr ArtStep GLOBE_RECIPE[] = {
    ellipse_default_aspect(52, 38, 20, 7),  // the ball of the globe
    draw("S4C7BM-15,-8M+4,-4M+6,-2M+5,+1M+1,+3M-3,+2M-2,+3M-2,+3M-2,+1M-2,-3L3M-3,-1M+1,-3BM+9,+10M+4,-1M+4,+2M-1,+4M-3,+4M-2,+4M-1,-4M-2,-5M+1,-4BM+11,-8M+5,-1M+4,+3M+2,+4M-2,+4M-3,+4M-2,+4M-2,-4M-1,-5M-3,-3U3M+2,-3BU4M+3,-3M+5,+1M+2,+3L4M-3,+1M-3,-2"),  // the lands: North and South America, Africa and Europe
    draw("BM-13,+1P2,7BM+5,+14P2,7BM+13,-5P2,7BM-1,-11P2,7BM+8,+5P1,7"),  // paints the lands green and the sea blue
    arc_default_aspect(-17, 6, 25, 7, 4.188791, 1.047198),  // the inner edge of the holder
    arc_default_aspect(0, 0, 28, 7, 4.188791, 1.047198),  // the outer edge of the holder
    draw("C7BM-12,+18M-1,+3BM+25,-39M+1,-3BM-25,+39M+1,-4BM+23,-32M-1,+4"),  // closes the ends of the holder and fixes it to the ball
    draw("BM-13,+37D10L10M-4,+7R32M-4,-7L10U10BM-4,+10R4"),  // the stand and its foot
    draw("BM+24,-33P7,7BM-26,+28P7,7C7BD9P15,7"),  // paints the holder and the stand grey and the foot white
    draw("C7BM+10,-52M+5,-9BM-4,+9M+5,-9BM-26,+39M-5,+9BM+4,-9M-5,+9"),  // the tilted axis, poking out at both poles
};

// A tall blue hat with a wide brim, a yellow band with a brown buckle and a white
// feather.
inline constexpr ArtStep HAT_RECIPE[] = {
    ellipse(50, 22, 15.0, 9, 0.25),  // the rim of the top of the crown
    ellipse(0, 0, 14.0, 9, 0.25),  // the top of the crown
    draw("S4C9BL15D34BM+30,-34D34"),  // the sides of the crown
    arc(-15, -8, 15.0, 9, 3.1416, 6.283, 0.25),  // the top edge of the band
    arc(0, 8, 15.0, 9, 3.1416, 6.283, 0.25),  // the bottom edge of the band, where the crown meets the brim
    arc(0, 2, 38.0, 9, 0.0, 1.2, 0.4),  // the brim behind the crown, right
    arc(0, 0, 38.0, 9, 1.94, 6.283, 0.4),  // the brim, left and in front
    arc(0, 0, 37.0, 9, 0.0, 1.2, 0.4),  // its inner line
    arc(0, 0, 37.0, 9, 1.94, 6.283, 0.4),  // its inner line
    draw("BU36P1,9BD14P1,9BD20P14,9BD12P1,9"),  // paints the top, the crown, the yellow band and the brim
    arc(50, -19, 40.0, 15, 1.955, 3.164, 1.0),  // the front edge of the feather
    arc(-74, -49, 60.0, 15, 5.313, 6.09, 1.0),  // the back edge of the feather
    draw("BM+60,+12M-1,-2BM-25,+40M-2,+1BM+14,-21P15,15"),  // closes the feather at both ends and paints it white
    arc(100, 66, 120.0, 12, 2.414, 2.723, 1.0),  // the quill of the feather
    arc(-113, -58, 9.0, 12, 6.145, 0.695, 1.0),  // a line of the feather
    arc(4, -8, 9.0, 12, 6.145, 0.695, 1.0),  // a line of the feather
    arc(6, -7, 9.0, 12, 6.246, 0.681, 1.0),  // a line of the feather
    arc(7, 19, 9.0, 12, 1.647, 2.255, 1.0),  // a line of the feather
    ellipse(-26, 14, 5.0, 6, 0.8),  // the buckle
    ellipse(0, 0, 3.0, 6, 0.8),  // the hole of the buckle
    draw("BR4P6,6"),  // paints the buckle brown
};

// An ice cream cone: a pink scoop on a white scoop that drips over a brown waffle
// cone; yellow outlines and waffle lines.
inline constexpr ArtStep ICE_CREAM_RECIPE[] = {
    draw("S4C14BM+67,+28M-1,-4M-1,-3H3M-4,-2M-4,-2L8M-4,+2M-4,+2G3M-1,+3M-1,+4M+1,+4M+1,+3F3M+3,+2M+5,+2R8M+4,-2M+4,-2E3M+1,-3M+1,-4"),  // the top scoop
    draw("BM+4,+24M+1,-4U2M-1,-2H4M-3,-1M-2,-1BL24M-2,+1M-3,+1G4M-1,+2D6"),  // the sides of the lower scoop
    arc_default_aspect(5, 0, 5.0, 14, 3.1416, 6.283),  // a drip at the edge of the lower scoop
    arc_default_aspect(11, 0, 5.0, 14, 3.1416, 6.283),  // a drip at the edge of the lower scoop
    arc_default_aspect(11, 0, 5.0, 14, 3.1416, 6.283),  // a drip at the edge of the lower scoop
    arc_default_aspect(11, 0, 5.0, 14, 3.1416, 6.283),  // a drip at the edge of the lower scoop
    draw("C14BM-32,+4M+16,+27M+15,-27"),  // the cone
    draw("BM-15,-28P13,14BD20P15,14BD22P6,14"),  // paints the scoops pink and white and the cone brown
    arc_default_aspect(-38, 32, 47.0, 14, 0.646, 0.746),  // a line of the waffle
    arc_default_aspect(-1, -13, 47.0, 14, 0.433, 0.888),  // a line of the waffle
    arc_default_aspect(-6, -54, 47.0, 14, 5.537, 5.637),  // a line of the waffle
    arc_default_aspect(11, 52, 47.0, 14, 0.496, 0.782),  // a line of the waffle
    arc_default_aspect(-6, -47, 47.0, 14, 5.501, 5.787),  // a line of the waffle
    arc_default_aspect(12, 46, 47.0, 14, 0.646, 0.746),  // a line of the waffle
    arc_default_aspect(-6, -43, 47.0, 14, 5.396, 5.851),  // a line of the waffle
    arc_default_aspect(-1, 8, 47.0, 14, 5.537, 5.637),  // a line of the waffle
    ellipse_default_aspect(35, -40, 3.0, 4),  // a cherry on the top
    draw("P4,4C6BM+1,-3M+2,-3M+3,-1"),  // paints it red, with its brown stalk
};

// A padlock seen from a little to the side: a blue front with a round bottom and a
// keyhole, a brown side, a magenta top and a light red shackle; yellow outlines.
inline constexpr ArtStep LOCK_RECIPE[] = {
    arc_default_aspect(43, 58, 19.0, 14, 3.1416, 6.283),  // the round bottom of the lock's front
    arc_default_aspect(9, -6, 19.0, 14, 5.12, 6.283),  // the round bottom of the side
    draw("S4C14BM-28,+6U16R38D16BM-38,-16M+9,-6R38M-9,+6BM+9,-6D16BM-12,+15L1"),  // the front, the top and the side of the lock
    arc_default_aspect(-11, -43, 14.0, 12, 0.0, 3.14),  // the outside of the shackle
    arc_default_aspect(0, 0, 9.0, 12, 0.0, 3.1),  // the inside of the shackle
    draw("C12BR14D11L5U11BL23D11R5U11"),  // the posts of the shackle
    draw("BM+5,+26P1,14BM+23,+4P6,14BM-23,-15P5,14BM+4,-25P12,12"),  // paints the front blue, the side brown, the top magenta and the shackle light red
    ellipse_default_aspect(-4, 40, 4.0, 14),  // the keyhole
    draw("C14BM-2,+3M-1,+9R6M-1,-9BM-2,-3P0,14"),  // the slot of the keyhole, painted black
};

// A mop standing on its head of strands in a blue puddle: a long grey handle with a knob, a
// brown clamp, the strands fanning out white with grey partings and one yellow strand. A smaller
// grey bucket of water stands further back.
inline constexpr ArtStep MOP_RECIPE[] = {
    draw("S4C7"),
    ellipse(80, 46, 13, 7, 0.3),  // the bucket behind the mop: its rim
    ellipse(0, 0, 12, 7, 0.3),
    draw("BL13M+3,+12BM+23,-12M-3,+12"),  // its sides
    arc(-10, 0, 10, 7, 3.1416, 6.283, 0.3),  // its bottom
    draw("BU5P7,7BU7P9,7"),  // painted grey, its water light blue
    arc(0, 0, 8, 5, 0.3, 2.8, 0.3),  // a ripple on the water
    ellipse(-30, 27, 38, 1, 0.3),  // the puddle
    draw("P1,1"),
    arc(0, 0, 30, 9, 3.5, 4.4, 0.3),  // its shine
    draw("C7BM-7,-20M-7,+7M-10,+8M-6,+7M+3,+4M+4,-3M+4,+4M+4,-3M+4,+4M+4,-3M+4,+3M+4,-3M+4,+3M+4,-3M+4,+3M+4,-4M+4,+3M+4,-4M+3,+3M+3,-4M-7,-7M-10,-8M-7,-7L14"),  // the head of strands
    draw("BM+7,+7P15,7C7BM-6,-7M-13,+11M-7,+11BM+22,-22M-11,+12M-4,+12BM+17,-24M-8,+13M-1,+12BM+11,-25M-5,+13M+2,+12C14BM+5,-25M+4,+13M-1,+12C7BM-1,-25M+7,+13M+2,+12BM-7,-25M+11,+12M+5,+12"),  // painted white, the strands in grey
    draw("C6BM-30,-24R16M-2,-7L12M-2,+7BM+8,-3P6,6"),  // the brown clamp
    draw("C7BM-2,-4M+13,-37R3M-12,+37L4BM+7,-16P7,7"),  // the long handle, painted grey
    ellipse_default_aspect(7, -22, 3, 7),  // the knob on its end
    ellipse_default_aspect(0, 0, 1, 15),  // its shine
};

// A nail standing on its point: a flat round head, three grip rings right under it, then a
// long smooth shank that tapers to a sharp point; light grey with light cyan outlines and a
// white shine.
inline constexpr ArtStep NAIL_RECIPE[] = {
    draw("S4C11"),
    ellipse(50, 9, 6, 11, 0.5),  // the flat round top of the head
    arc(0, 1, 6, 11, 3.1416, 6.283, 0.5),  // the edge of the head
    arc(0, 1, 6, 11, 3.1416, 6.283, 0.5),  // the underside of the head
    draw("BM-6,-2D2BM+12,-2D2"),  // the sides of the head
    draw("BM-9,+3D59F1D3F1D3F1D2BM+3,-70D59G1D3G1D3G1D2BM+3,-70"),  // the long smooth shank and the sharp point
    draw("BM-2,-5P7,11BD31P7,11"),  // paints the head and the shank light grey
    arc(-1, -25, 3, 11, 3.1416, 6.283, 0.5),  // three grip rings under the head
    arc(0, 2, 3, 11, 3.1416, 6.283, 0.5),
    arc(0, 2, 3, 11, 3.1416, 6.283, 0.5),
    draw("C15BM-2,+5D46BM-1,-62R3"),  // the shine on the shank and on the head
};

// clang-format on

}  // namespace toly

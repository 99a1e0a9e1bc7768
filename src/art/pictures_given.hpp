// The five object pictures whose artwork is fixed: the apple, the ball, the jet, the key and the
// umbrella. Every step is relative to the Pen, which stands at the top-left corner of the
// picture's 100 x 100 square when the picture starts; an arc step's move is measured from the
// centre the previous arc step left the Pen at.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

// A: six light red arcs outline the fruit; the strings draw and paint the brown stem, close the
// notch at the top, paint the body and add a yellow highlight.
inline constexpr ArtStep APPLE_RECIPE[] = {
    arc(40, 45, 15, 12, 1.047198, 3.141593, 0.85),  // top-left lobe
    arc(20, 0, 15, 12, 0, 2.094395, 0.85),  // top-right lobe
    arc(0, 0, 39, 12, 3.141593, 4.076057, 1.1),  // left flank
    arc(-20, 0, 39, 12, 5.397, 6.283, 1.1),  // right flank
    arc(3, 22, 10, 12, 4.05059, 5.235988, 1),  // bottom-left lobe
    arc(12, 1, 10, 12, 4.014258, 5.497788, 1),  // bottom-right lobe
    draw("c6bU34BL2U2M+1,-2M+2,-5M+4,-2M-3,-3L2M-2,+4M-1,+4M-2,+4M-2,+4BU1M+2,+1R3M+2,-2BL3P6,6"),  // stem, painted brown
    draw("bl5c12d3r6e4bd10br4p12,12C14D3BR1BU1U5BD1BR1D5"),  // closes the top notch, paints the body, yellow highlight
};

// B: a blue circle and five arcs around one centre, the lower parts of ellipses, cross it as
// curved band borders; the string walks down the middle and paints a band at each stop. The
// radius-18 border spans a little more than its neighbours and the radius-50 border reaches a
// little further on its right, so that their end pixels touch the outline and each paint stays
// in its own band.
inline constexpr ArtStep BALL_RECIPE[] = {
    arc(50, 50, 24, 1, 0, 6.283, 1),  // the ball
    arc(0, -36, 57, 1, 4.276057, 5.148722, 0.8),
    arc(0, 0, 18, 1, 4.256057, 5.168722, 0.9),
    arc(0, 0, 30, 1, 4.126057, 5.348722, 0.8),
    arc(0, 0, 50, 1, 4.226057, 5.198722, 0.67),
    arc(0, 0, 55, 1, 4.276057, 5.148722, 1.2),
    draw("BD14p12,1BD9P2,1BD5P14,1BD10P7,1BD10P13,1BD9P12,1"),  // six paints at x = Pen + 50, y = Pen + 28, 37, 42, 52, 62, 71
};

// J: the reward jet. Drawn from the screen centre at start-up it lies within Pen + (10, 40) to
// Pen + (90, 72), the rectangle kept as the flying image.
inline constexpr ArtStep JET_RECIPE[] = {
    arc(18, 55, 4, 7, 0, 6.28, 3.3),
    arc(0, 0, 1, 7, 0, 6.28, 1.8),
    draw("BM+14,-6M+25,-0"),
    arc(-44, 0, 75, 7, 5.38, 6.16, 0.17),
    draw("BM+66,-1M+10,+2"),
    arc(-20, 0, 10, 7, 0.28, 3.148, 0.6),
    arc(-1, 5, 4, 7, 2.08, 4.148, 0.6),
    arc(1, -12, 14, 7, 3.78, 5.648, 0.6),
    draw("BM-12,+12M-34,+14BM+34,-14M-34,+2L4BR4M-8,+13M+8,+0bM-2,-19M-4,-11M+8,-0M+9,+11m-12,+0BM+26,+9M+13,-1"),
    draw("BM-15,-11M-17,-7M-2,+0bm-9,+10m+2,-1bd10m-2,-1br15p9,7BU13p9,7BD7p13,7BM-10,-5p13,7c15bm-7,+5m-6,+1d2m+6,+1"),  // paints light blue and light magenta, canopy line in bright white
};

// K: a red outline only. The string has no colour command, so the shaft and bit take the red of
// the ellipse before it.
inline constexpr ArtStep KEY_RECIPE[] = {
    draw("S4C1"),
    ellipse(71, 50, 12, 4, 1.2),  // bow, outer
    ellipse(0, 0, 8, 4, 1.2),  // bow, inner
    draw("bm-10,-2l40m-1,+1d2m+1,+1r3d9r2u2r2u4r4d4r2d2r2u9l12r37"),  // shaft and bit
};

// U: a light green canopy with its seams, scallops, shaft and hook; four panels painted.
inline constexpr ArtStep UMBRELLA_RECIPE[] = {
    draw("S4C1"),
    arc(51, 52, 30, 10, 0.28, 2.89, 1),  // canopy top
    arc(0, 4, 34, 10, 0.28, 2.89, 2.2),  // canopy seams
    draw("BU40D60R1U25"),  // tip and shaft
    arc(20, -5, 8, 10, 3.62, 0.28, 0.4),  // scallop
    arc(-15, 2, 8, 10, 3.62, 6.28, 0.4),  // scallop
    arc(-13, 0, 8, 10, 3.42, 5.9, 0.4),  // scallop
    arc(-13, -2, 8, 10, 3.22, 5.7, 0.4),  // scallop
    arc(16, 32, 5, 10, 2.82, 0.2, 1),  // hook, outer
    arc(-1, 0, 5, 10, 2.82, 0.2, 1),  // hook, inner
    draw("bm-19,-30p4,10br18p11,10br15p13,10br15p9,10"),  // paints the four panels
};

// clang-format on

}  // namespace toly

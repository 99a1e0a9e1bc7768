// The letter glyphs: 26 capitals and 26 small letters as solid blue shapes about 68 pixels high,
// the three ruled writing strips they stand on, and the question-mark sign.
//
// Every glyph is drawn around its reference point, the Pen when the glyph starts. Capitals reach
// from 51 pixels above it to 16 below, and from at most 25 left to 21 right of it. A small letter's
// body spans 18 above to 16 below; ascenders reach 51 above, descenders up to 51 below.
//
// Each recipe first draws the closed outline of the letter's strokes in colour 1 (straight edges
// as drawing commands, curved strokes as an outer and an inner arc around one centre), then steps
// inside every closed part and paints it with "P1,1".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "art/art_step.hpp"
#include "media/screen.hpp"

namespace toly {

namespace glyph_recipes {

// clang-format off

// Capitals, A to Z.
inline constexpr ArtStep CAPITAL_A[] = {
    draw("S4C1Bm-22,+16M+17,-67R5M+17,+67L5M-15,-60BR1M-15,+60L5BU26BR10P1,1R18U5L18BL2P1,1BR12BD2P1,1"),
};
// Offsets in these notes are from the reference point, with right and down positive. The top edge
// ends at (-1, -51) and BD16 drops the Pen to (-1, -35), so the half ring of radius 16 starts
// exactly on that edge and comes back at (-1, -19). A new radius needs both BD16 moves changed
// with it. The lower bowl is a larger half ring centred at (3, -3).
inline constexpr ArtStep CAPITAL_B[] = {
    draw("S4C1Bm-21,+16U67R5R15BD16"),
    arc(0, 0, 16, 1, 4.71239, 1.570796, 1),
    arc(0, 0, 11, 1, 4.71239, 1.570796, 1),
    draw("BD16L15D35L5BU40BR5R16BU22L16D22BM-2,+2P1,1BM+3,+3BR18BD16"),
    arc(0, 0, 19, 1, 4.71239, 1.570796, 1.3),
    arc(0, 0, 14, 1, 4.71239, 1.570796, 1.3),
    draw("BU14M-1,-1U1BD35L18BU5R18BD2P1,1"),
};
// Both arcs leave a quarter turn open on the right, from 315 round to 45 degrees. The two short
// diagonals close the ends of the ring; without them the paint would run out through the gap.
inline constexpr ArtStep CAPITAL_C[] = {
    arc(0, -17, 33, 1, 0.7853982, 5.497788, 1.35),
    arc(0, 0, 27, 1, 0.7853982, 5.497788, 1.35),
    draw("BU22BR19M-4,+4BD38M+3,+3BL2P1,1"),
};
inline constexpr ArtStep CAPITAL_D[] = {
    arc(-7, -17, 34, 1, 4.886922, 1.396264, 1.5),
    arc(0, 0, 28, 1, 4.886922, 1.396264, 1.5),
    draw("BU34BR3L7M-2,+2U2L5D67R5U2M+2,+2R7BU5L9U56R9BU2P1,1"),
};
// Three closed parts, each with its own paint: the stem with the foot, the top bar and the middle
// bar. The stem's right edge is a wall between them, so one paint could not reach all three.
inline constexpr ArtStep CAPITAL_E[] = {
    draw("S4C1Bm-18,+16U67R5D62R29D5L34BM+2,-2P1,1BU65BR3R29D5L29BM+2,-2P1,1BM-2,+2BD21BD2R26D5L26BM+2,-2P1,1"),
};
// Unlike the E, this is one unbroken outline, so a single paint fills stem and bars.
inline constexpr ArtStep CAPITAL_F[] = {
    draw("S4C1BM-18,+16U66R34D5L29D23R20D5L20D33L5BM+2,-2P1,1"),
};
// The inner arc ends at 330 degrees, about 16 right of the centre and 13 below it, which is where
// BR16BD13 puts the Pen to start the crossbar.
inline constexpr ArtStep CAPITAL_G[] = {
    arc(-2, -17, 33, 1, 0.7853982, 5.759587, 1.5),
    arc(0, 0, 27, 1, 0.7853982, 5.759587, 1.5),
    draw("BR16BD13L6U5R10D24L5U6BR2P1,1BU45BL4M+4,-4BL3P1,1"),
};
// The left post is closed and painted alone. The right post's inner edge is left out between 19
// and 15 above the reference point, so the crossbar opens into it and the second paint fills both.
inline constexpr ArtStep CAPITAL_H[] = {
    draw("S4C1BM-15,+16U67L5D67R5BU31BL1P1,1BR1R24D31R5U67L5D32L24BD2BR2P1,1"),
};
inline constexpr ArtStep CAPITAL_I[] = {
    draw("S4C1BM-0,+16R4U5L4U57R4U5L13D5R4D57L4D5R9BU1P1,1"),
};
inline constexpr ArtStep CAPITAL_J[] = {
    arc(-8, -3, 18, 1, 3.316126, 6.283, 1.2),
    arc(0, 0, 11, 1, 3.316126, 6.283, 1.2),
    draw("BR10BL1U42L13U6R32D6L13D42BM-24,+2L6BM+2,+2P1,1"),
};
// Painted in three parts: the post, the short bridge beside it, and the two diagonal arms, which
// share one outline.
inline constexpr ArtStep CAPITAL_K[] = {
    draw("S4C1BM-20,+15U65R6D65L6BU36BR1P1,1BR5BD5D1R5U7L5BR5BM-1,+1P1,1BM+1,-1M+20,-29R5D3M-20,+29D2M+20,+30D2L5M-20,-30BR3P1,1"),
};
inline constexpr ArtStep CAPITAL_L[] = {
    draw("S4C1BM-19,+16U67R5D62R29D5L34BM+2,-2P1,1"),
};
inline constexpr ArtStep CAPITAL_M[] = {
    draw("S4C1BM-22,+16U67R5M+15,+31M+15,-31R5D67L5U57M-15,+30M-15,-30D57L5BM+2,-2P1,1"),
};
inline constexpr ArtStep CAPITAL_N[] = {
    draw("S4C1BM-20,+16U67R5M+24,+62U62R5D67L7M-22,-55D55L5BM+2,-1P1,1"),
};
// An aspect above 1 makes the radius the half height, so the half widths are 33 / 1.5 = 22 and 27
// / 1.5 = 18. BR20 from the centre therefore lands inside the ring; a paint at the centre would
// fill the hole instead.
inline constexpr ArtStep CAPITAL_O[] = {
    arc(-3, -17, 33, 1, 0, 6.283, 1.5),
    arc(0, 0, 27, 1, 0, 6.283, 1.5),
    draw("BR20P1,1"),
};
inline constexpr ArtStep CAPITAL_P[] = {
    draw("S4C1BM-20,+16U67R5R15BD16"),
    arc(0, 0, 16, 1, 4.71239, 1.570796, 1),
    arc(0, 0, 11, 1, 4.71239, 1.570796, 1),
    draw("BD16L15D35L5BU35BU5BR5R16BU22L16D22BM-2,+2P1,1"),
};
// The ring is painted before the tail is drawn across it, which cuts the tail in two. Hence two
// paints follow: one at (16, 13) outside the ring, one at (6, 1) inside it.
inline constexpr ArtStep CAPITAL_Q[] = {
    arc(-3, -17, 33, 1, 0, 6.283, 1.5),
    arc(0, 0, 27, 1, 0, 6.283, 1.5),
    draw("BR20P1,1BD33BU1U3M-12,-15L3D3M+12,+15R4BM-2,-2P1,1BM-10,-12P1,1"),
};
inline constexpr ArtStep CAPITAL_R[] = {
    draw("S4C1BM-20,+16U67R5R15BD16"),
    arc(0, 0, 16, 1, 4.71239, 1.570796, 1),
    arc(0, 0, 11, 1, 4.71239, 1.570796, 1),
    draw("BD16L15D35L5BU40BR5R16BU22L16D22BM-2,+2P1,1BM+3,+3BR14M+12,+35R5M-12,-35BD2P1,1"),
};
// Each arc's offset counts from the previous centre, so the errors of an edited step carry on to
// the end. The upper curve is centred at (-7, -33), and the step (6, 31) puts the lower one at
// (-1, -2). The two small ellipses, at (-17, 2) and (8, -42), round off the ends of the stroke.
inline constexpr ArtStep CAPITAL_S[] = {
    arc(-7, -33, 17, 1, 1.270796, 4.71239, 1.2),
    arc(0, 0, 11, 1, 1.570796, 4.71239, 1.3),
    arc(6, 31, 18, 1, 4.090659, 1.570796, 1.15),
    arc(0, 0, 11, 1, 4.090659, 1.570796, 1.15),
    draw("BL8BD3"),
    arc(0, 0, 11, 1, 3.090659, 4.570796, 1.15),
    draw("BU5BR4"),
    arc(0, 0, 11, 1, 3.590659, 4.570796, 1.15),
    ellipse(-12, 6, 3, 1, 1.15),
    draw("P1,1BU15BR16M-5,-3BU6BL2M+6,+1BL1"),
    arc(0, 0, 28, 1, 0.990659, 1.570796, 1.15),
    arc(-3, 5, 28, 1, 0.990659, 1.570796, 1.15),
    draw("BR14BU26"),
    ellipse(0, 0, 3, 1, 1.15),
    draw("P1,1BU4BL5P1,1"),
};
inline constexpr ArtStep CAPITAL_T[] = {
    draw("S4C1BM-5,+15U59L15U6R36D6L15D59L6BR3BU3P1,1"),
};
inline constexpr ArtStep CAPITAL_U[] = {
    arc(-2, -18, 34, 1, 3.752458, 5.659587, 1.5),
    arc(0, 0, 28, 1, 3.752458, 5.659587, 1.5),
    draw("BL14BD18U50L5D51M+1,+1BR32BU2U50R5D51BM-2,-2P1,1"),
};
inline constexpr ArtStep CAPITAL_V[] = {
    draw("S4C1BM-22,-51M+17,+67R6M+17,-67L6M-16,+60BR3M-14,-60L6BM+2,+2P1,1"),
};
inline constexpr ArtStep CAPITAL_W[] = {
    draw("S4C1BM-25,-51M+12,+67R5M+6,-36M+6,+36R5M+12,-67L6M-9,+54M-5,-30L6m-5,+30M-9,-54L6BM+2,+2P1,1"),
};
// The crossing outlines cut the letter into four arms and a middle diamond, so it takes five
// paints.
inline constexpr ArtStep CAPITAL_X[] = {
    draw("S4C1BM-19,-51R5M+29,+67L5M-29,-67BD67M+29,-67R5M-29,+67L5BM+2,-1P1,1BU65P1,1BR29BD1P1,1BD63P1,1BU34BL14P1,1"),
};
inline constexpr ArtStep CAPITAL_Y[] = {
    draw("S4C1BM-20,-51M+15,+33D33R5U33M+14,-33L5M-12,+26M-12,-26L5BM+2,+2P1,1"),
};
inline constexpr ArtStep CAPITAL_Z[] = {
    draw("S4C1BM-17,-51R32D8M-29,+53R29D6L34U8M+29,-53L28U6BM+2,+2P1,1"),
};

// Small letters, a to z.
inline constexpr ArtStep SMALL_A[] = {
    arc(-4, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BR17U17L5D6BD22D6R5U18BL1P1,1BL3P1,1"),
};
// The stem's right edge is skipped for 22 pixels (BD22) where the ring passes through it. The
// first paint, at x = -16, fills the stem outside the ring; the second, at x = -13, falls between
// the ring's half widths of about 15 and 11.
inline constexpr ArtStep SMALL_B[] = {
    arc(0, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BL17U50R5D40BD22D5L5U17BR1P1,1BR3P1,1"),
};
inline constexpr ArtStep SMALL_C[] = {
    arc(-1, -1, 17, 1, 0.7853982, 5.497788, 1.1),
    arc(0, 0, 12, 1, 0.7853982, 5.497788, 1.1),
    draw("BE8E3BD22H3BD1P1,1"),
};
inline constexpr ArtStep SMALL_D[] = {
    arc(-3, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BR17U50L5D40BD20D7R5U18BL1P1,1BL3P1,1"),
};
inline constexpr ArtStep SMALL_E[] = {
    arc(-3, -1, 17, 1, 0.174533, 4.95, 1.1),
    arc(0, 0, 12, 1, 0.174533, 4.95, 1.1),
    draw("BU1BL12R27U1BL3U2L24BF2P1,1BF15BE4BD3BL6R5U1BM+3,+1"),
    arc(0, 0, 2, 1, 5.497788, 2.530728, 1),
    draw("BD3G1L2D1L3BU2P1,1"),
};
// The hook's centre stands at x = 4, so its half rings of radius 9 and 4 come down at 4 - 9 = -5
// and 4 - 4 = 0, the two edges of the stem.
inline constexpr ArtStep SMALL_F[] = {
    draw("c1Bu3D19L5U31L10U5R10U11BR5D11R8D5L8D19BU33BR4BU9"),
    arc(0, -4, 4, 1, 0, 3.141593, 1),
    arc(0, 0, 9, 1, 0, 3.141593, 1),
    draw("bl4d11bl5u11br13r5bh2p1,1"),
};
// The tail is centred 37 below the reference point, and its outer radius of 14 gives the full
// descender depth of 51. The little arc of radius 2 caps its open left end so that the paint stays
// in.
inline constexpr ArtStep SMALL_G[] = {
    arc(-3, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BR17U17L5D5BD24D26BL10"),
    arc(0, 0, 9, 1, 3.141593, 6.283, 1),
    arc(0, 0, 14, 1, 3.141593, 6.283, 1),
    arc(-12, 0, 2, 1, 0, 3.141593, 1),
    draw("BR27U40P1,1L1BL3P1,1BE3P1,1BD20P1,1"),
};
inline constexpr ArtStep SMALL_H[] = {
    arc(-2, -1, 17, 1, 0, 3.141593, 1.1),
    arc(0, 0, 12, 1, 0, 3.141593, 1.1),
    draw("BR16BU4D21L5U17BL26D17R5U17U4BD4BL5U50R5D45BL1P1,1BE5BU1P1,1BH6P1,1"),
};
inline constexpr ArtStep SMALL_I[] = {
    draw("S4C1bu1D17L5U34R5D17BL2P1,1BU27"),
    ellipse(0, 0, 3, 1, 1),
    draw("P1,1"),
};
inline constexpr ArtStep SMALL_J[] = {
    draw("S4C1bu1U17L5D51BL8"),
    arc(0, 0, 8, 1, 3.141593, 6.283, 1),
    arc(0, 0, 13, 1, 3.141593, 6.283, 1),
    arc(-10, 0, 2, 1, 0, 3.141593, 1),
    draw("BR23U34BL2P1,1BU30"),
    ellipse(0, 0, 3, 1, 1),
    draw("P1,1"),
};
inline constexpr ArtStep SMALL_K[] = {
    draw("S4C1BM-11,+16U67L5D67R5BH3P1,1BF3BU15M+23,-15U4L3M-20,+13BR2P1,1BD1BM+11,-2M+10,+22L5M-10,-22BF3P1,1"),
};
inline constexpr ArtStep SMALL_L[] = {
    draw("S4C1BD16U67L5D67R5BH3P1,1"),
};
// The second arch is centred at x = 6: radii 11 and 6 reach back to -5 and 0, the edges of the
// middle post, so both arches share that post.
inline constexpr ArtStep SMALL_M[] = {
    arc(-11, -6, 12, 1, 0, 3.141593, 1.1),
    arc(0, 0, 7, 1, 0, 3.141593, 1.1),
    draw("BR11BU1D23L5U22BL18D22R5U26BD4BL5U12R5D2BL1P1,1BD5P1,1BD4BR25"),
    arc(0, 0, 6, 1, 0, 3.141593, 1),
    arc(0, 0, 11, 1, 0, 3.141593, 1),
    draw("BR6D23R5U23BL2P1,1"),
};
inline constexpr ArtStep SMALL_N[] = {
    arc(0, -1, 17, 1, 0, 3.141593, 1.1),
    arc(0, 0, 12, 1, 0, 3.141593, 1.1),
    draw("BR15BU4D21L5U20BL25D20R5U24BD4BL5U14R5D4BL1P1,1BD5P1,1"),
};
inline constexpr ArtStep SMALL_O[] = {
    arc(-2, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BR13P1,1"),
};
inline constexpr ArtStep SMALL_P[] = {
    arc(-1, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BL17D50R5U40BU22U5L5D18BR1P1,1BR3P1,1"),
};
// The tail hooks to the right, away from the ring: its lower half rings are centred at x = 17, and
// the outer one begins at 17 - 8 = 9, the stem's left edge.
inline constexpr ArtStep SMALL_Q[] = {
    arc(-3, -1, 17, 1, 0, 6.283, 1.1),
    arc(0, 0, 12, 1, 0, 6.283, 1.1),
    draw("BR17U17L5D6BD22D30BR8"),
    arc(0, 0, 8, 1, 3.141593, 6.283, 1),
    arc(0, 0, 2, 1, 3.141593, 6.283, 1),
    arc(5, 0, 2, 1, 0, 3.141593, 1),
    draw("BL8U40BL1P1,1BL3P1,1"),
};
inline constexpr ArtStep SMALL_R[] = {
    draw("S4C1bm-8,-1D17L5U34R5D17BL2P1,1BE8BR4BD1"),
    arc(0, 0, 10, 1, 0.7853982, 2.617994, 1),
    arc(0, 5, 10, 1, 0.8726647, 2.617994, 1),
    draw("BE5BU2BU2BR2BD1U3BL1P1,1"),
};
// Built from arcs alone, with no straight edges. The ellipses of radius 2 at (-13, 9) and (5, -13)
// close the two ends of the stroke, so they must come before the paints.
inline constexpr ArtStep SMALL_S[] = {
    arc(-2, -1, 12, 1, 1.0003983, 2.11239, 1),
    arc(0, 0, 17, 1, 1.0003983, 2.11239, 1),
    arc(0, 0, 12, 1, 4.01239, 5.23139, 1),
    arc(0, 0, 17, 1, 4.01239, 5.23239, 1),
    arc(5, 7, 8, 1, 5.03139, 1.53139, 1),
    arc(-1, 0, 4, 1, 5.03139, 1.43139, 1),
    arc(-6, -15, 4, 1, 1.43139, 5.03139, 1),
    arc(-2, -1, 8, 1, 1.43139, 4.03139, 1),
    arc(3, -8, 17, 1, 4.21239, 4.54, 1),
    arc(5, 2, 17, 1, 4.21239, 4.54, 1),
    arc(4, -6, 19, 1, 4.21239, 4.54, 1),
    arc(-1, 5, 19, 1, 4.01, 4.54, 1),
    ellipse_default_aspect(-18, 26, 2, 1),
    draw("P1,1"),
    ellipse_default_aspect(18, -22, 2, 1),
    draw("P1,1BL3P1,1"),
};
inline constexpr ArtStep SMALL_T[] = {
    draw("S4C1BD3D13L5U31L11U5R11U14R5D14R11D5L11D18BL2P1,1"),
};
inline constexpr ArtStep SMALL_U[] = {
    arc(-2, -1, 17, 1, 3.141593, 6.283, 1.1),
    arc(0, 0, 12, 1, 3.141593, 6.283, 1.1),
    draw("BR15U17L5D17D3BL20U20L5D18BR30BD6D10L5U5BF2P1,1BU8P1,1"),
};
inline constexpr ArtStep SMALL_V[] = {
    draw("S4C1Bm-19,-17M+17,+34M+18,-35L5M-15,+29BR2BU4M-11,-23M-1,-2L5BF2BR1P1,1BR28P1,1"),
};
inline constexpr ArtStep SMALL_W[] = {
    draw("S4C1Bm-23,-18M+11,+36M+11,-34BL2M+11,+34M+11,-36L5M-6,+21M-6,-21L8M-6,+21M-6,-21L4BF3P1,1"),
};
inline constexpr ArtStep SMALL_X[] = {
    draw("S4C1Bm-18,-14F30R3U4H30L3D4bm+3,+30E30U4L3G30D4R3BM+1,-3P1,1BE12P1,1BE8P1,1BL14P1,1BF16P1,1"),
};
inline constexpr ArtStep SMALL_Y[] = {
    draw("S4C1BM-20,-17M+17,+40M+17,-40U1L6D1M-11,+25M-11,-24M-1,-2L6BF2BR1P1,1BR28P1,1Bm+1,+35BL12BU1M-12,+24L6M+12,-24M+10,-20BD15BG10P1,1"),
};
inline constexpr ArtStep SMALL_Z[] = {
    draw("S4C1BM-17,-18R31D6M-22,+22R23D6L32U6M+22,-22L22U6BF2P1,1"),
};

// clang-format on

}  // namespace glyph_recipes

// Indexed by LetterNumber - 1.
inline constexpr std::array<Recipe, 26> CAPITAL_GLYPHS = {
    glyph_recipes::CAPITAL_A, glyph_recipes::CAPITAL_B, glyph_recipes::CAPITAL_C,
    glyph_recipes::CAPITAL_D, glyph_recipes::CAPITAL_E, glyph_recipes::CAPITAL_F,
    glyph_recipes::CAPITAL_G, glyph_recipes::CAPITAL_H, glyph_recipes::CAPITAL_I,
    glyph_recipes::CAPITAL_J, glyph_recipes::CAPITAL_K, glyph_recipes::CAPITAL_L,
    glyph_recipes::CAPITAL_M, glyph_recipes::CAPITAL_N, glyph_recipes::CAPITAL_O,
    glyph_recipes::CAPITAL_P, glyph_recipes::CAPITAL_Q, glyph_recipes::CAPITAL_R,
    glyph_recipes::CAPITAL_S, glyph_recipes::CAPITAL_T, glyph_recipes::CAPITAL_U,
    glyph_recipes::CAPITAL_V, glyph_recipes::CAPITAL_W, glyph_recipes::CAPITAL_X,
    glyph_recipes::CAPITAL_Y, glyph_recipes::CAPITAL_Z};
// Each entry is a span over its recipe array, not a copy. The position alone decides which letter
// is drawn, so the order must stay alphabetical.
inline constexpr std::array<Recipe, 26> SMALL_GLYPHS = {
    glyph_recipes::SMALL_A, glyph_recipes::SMALL_B, glyph_recipes::SMALL_C, glyph_recipes::SMALL_D,
    glyph_recipes::SMALL_E, glyph_recipes::SMALL_F, glyph_recipes::SMALL_G, glyph_recipes::SMALL_H,
    glyph_recipes::SMALL_I, glyph_recipes::SMALL_J, glyph_recipes::SMALL_K, glyph_recipes::SMALL_L,
    glyph_recipes::SMALL_M, glyph_recipes::SMALL_N, glyph_recipes::SMALL_O, glyph_recipes::SMALL_P,
    glyph_recipes::SMALL_Q, glyph_recipes::SMALL_R, glyph_recipes::SMALL_S, glyph_recipes::SMALL_T,
    glyph_recipes::SMALL_U, glyph_recipes::SMALL_V, glyph_recipes::SMALL_W, glyph_recipes::SMALL_X,
    glyph_recipes::SMALL_Y, glyph_recipes::SMALL_Z};

// The writing strips, in light grey: top line 52 pixels above the reference point, dashed middle
// line 18 above, base line 17 below.
inline constexpr std::string_view LETTER_STRIP =
    "S4C7BM-25,+17R45BU35L5BL3L5BL3L5BL3L5BL3L5BL3L5BU34R40R5";

namespace strip_text {

inline constexpr std::string_view DASH = "R5BR3";  // one dash of the middle line and its gap
inline constexpr std::string_view LAST_DASH = "R5";
// The top line is at -52, the base line at -52 + 69 = 17, and BU35 ends at -18, at the left end of
// the middle line, ready for the dashes.
inline constexpr std::string_view MEDIUM_LINES = "S4BM-79,-52C7R152BD69L152BU35";
inline constexpr std::string_view WIDE_LINES = "S4BM-159,-52C7R318BD69L318BU35";
inline constexpr std::size_t MEDIUM_DASHES = 18;  // and then LAST_DASH, 19 dashes in all
// Each DASH advances 5 + 3 = 8 pixels, so the last of 40 starts 312 along and ends at 317, just
// within the 318 pixel line.
inline constexpr std::size_t WIDE_DASHES = 40;

// The lines string followed by `dashes` copies of DASH and then `tail`, built at compile time.
template <std::size_t Length>
struct Text {
  // Holds exactly Length characters with no terminating zero, so it must be read through view(),
  // which points into this object and is valid only as long as it lives.
  std::array<char, Length> characters{};
  constexpr std::string_view view() const { return {characters.data(), characters.size()}; }
};
// Length must equal the joined size of all the parts. Too small, and the write past the array
// stops compilation; too large, and zero characters are left at the end of the view.
template <std::size_t Length>
consteval Text<Length> lines_and_dashes(std::string_view lines, std::size_t dashes,
                                        std::string_view tail) {
  Text<Length> text;
  std::size_t at = 0;
  // Captures `at` by reference, so each part continues where the one before it stopped.
  const auto append = [&](std::string_view part) {
    for (const char character : part) text.characters[at++] = character;
  };
  // The lines go first because they set scale and colour and leave the Pen where the first dash
  // begins.
  append(lines);
  for (std::size_t dash = 0; dash < dashes; ++dash) append(DASH);
  append(tail);
  return text;
}

// The length works out as 29 + 18 * 5 + 2 = 121 characters.
inline constexpr auto MEDIUM =
    lines_and_dashes<MEDIUM_LINES.size() + MEDIUM_DASHES * DASH.size() + LAST_DASH.size()>(
        MEDIUM_LINES, MEDIUM_DASHES, LAST_DASH);
// No LAST_DASH is counted here, so the string ends with the gap of its fortieth DASH.
inline constexpr auto WIDE =
    lines_and_dashes<WIDE_LINES.size() + WIDE_DASHES * DASH.size()>(WIDE_LINES, WIDE_DASHES, "");

}  // namespace strip_text

// The views stay valid for the whole program, since MEDIUM and WIDE are namespace-scope constants.
inline constexpr std::string_view MEDIUM_STRIP = strip_text::MEDIUM.view();
inline constexpr std::string_view WIDE_STRIP = strip_text::WIDE.view();

// The question-mark sign SHAPES shows for a key that is not a letter: drawn from the top-left
// corner of its 100 x 100 frame, a red outline filled yellow.
// clang-format off
inline constexpr ArtStep QUESTION_MARK_RECIPE[] = {
    draw("bm+55,+67"),                                   // into the frame
    draw("S4C4"),
    arc(-3, -32, 13, 4, 4.888791, 2.547198, 1),          // hook, inner
    arc(0, 0, 19, 4, 4.888791, 2.547198, 1),             // hook, outer
    draw("C4BM+5,+19M-2,+2D15G2L3H2U15M+1,-2U1M+2,-2M+3,-2BM-14,-20G1L3H2U2E2BR3P14,4"),  // stem, hook ends, paint
    ellipse(13, 56, 4, 4, 1),                            // the dot
    draw("P14,4"),                                       // fills the dot
};
// clang-format on

// Letters that are not a whole number from 1 to 26 draw nothing.
void draw_capital_glyph(Screen& screen, double letter);
// Takes the same numbers as the capitals, so 1 draws the small a. The Pen is not put back: after
// the small o, for example, it stands at (11, -1), where the ring was painted.
void draw_small_glyph(Screen& screen, double letter);

// Each strip is drawn around the Pen, and leaves colour 7 current and the Pen where its string
// ends: callers move the Pen back to the reference point before they draw the letter.
void draw_letter_strip(Screen& screen);
// Ends 70 right of the reference point and 18 above it: -79 + 18 * 8 + 5 = 70.
void draw_medium_strip(Screen& screen);
// Ends 161 right of the reference point and 18 above it: -159 + 40 * 8 = 161.
void draw_wide_strip(Screen& screen);

// Expects the Pen at the frame's corner, not at a letter's reference point, and leaves it on the
// dot's centre, 52 right of that corner and 80 below.
void draw_question_mark(Screen& screen);

}  // namespace toly

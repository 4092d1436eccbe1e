/*
 * Checks the simulation of colour vision deficiencies against a second calculation kept in the
 * test itself. Expected decodes a colour to linear light, applies a 3x3 matrix and encodes the
 * result, and SimulateVision must agree with it to the byte on chosen colours and on a grid
 * through the cube. Known results guard against both calculations sharing a mistake. The pixel
 * version is then held against the single colour version, which ties it to the same reference, and
 * the names of the vision types are checked last.
 */
#include "color/VisionSimulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The simulation worked out here on its own, with the transfer function computed
// directly and the matrices as printed by Machado, Oliveira and Fernandes (2009).
TRGB Expected(TRGB In, const double (&Matrix)[3][3])
{
    // The sRGB curve from a byte to linear light. The straight piece near black ends between bytes
    // 10 (0.0392) and 11 (0.0431).
    auto Decode = [](std::uint8_t Byte) {
        const double V = Byte / 255.0;
        return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
    };
    // Clamping comes first because the matrices have negative entries: a negative value must not
    // reach the byte cast, and neither may one above 1. Pure red under Protan gives 0.152286,
    // 0.114503 and -0.003882, which encode to 109, 95 and 0.
    auto Encode = [](double V) {
        V = std::clamp(V, 0.0, 1.0);
        const double E = V <= 0.0031308 ? 12.92 * V : 1.055 * std::pow(V, 1 / 2.4) - 0.055;
        return static_cast<std::uint8_t>(std::lround(E * 255));
    };
    // All three channels are decoded before any is mixed, since each output channel draws on all
    // of them.
    const double Linear[3] = {Decode(In.R), Decode(In.G), Decode(In.B)};
    std::uint8_t Out[3];
    for (int Row = 0; Row < 3; ++Row) {
        Out[Row] =
            Encode(Matrix[Row][0] * Linear[0] + Matrix[Row][1] * Linear[1] + Matrix[Row][2] * Linear[2]);
    }
    return MakeRGB(Out[0], Out[1], Out[2]);
}

// Rows give the output red, green and blue; columns weigh the linear input red, green and blue.
constexpr double Protan[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double Deutan[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double Tritan[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};
// Three equal rows give three equal channels, so the result is a grey. The weights are those of
// relative luminance: pure green becomes 0.7152, which encodes to 220.
constexpr double Achroma[3][3] = {
    {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}};

TEST(VisionSimulationTest, ColoursMatchTheMatricesAppliedInLinearLight)
{
    struct TVisionRow
    {
        const char *Name;
        TVisionType Vision;
        // A reference to the whole array keeps its 3x3 type, which Expected asks for, and copies
        // nothing.
        const double (&Matrix)[3][3];
    };
    const TVisionRow Visions[] = {
        {"Protanopia", TVisionType::Protanopia, Protan},
        {"Deuteranopia", TVisionType::Deuteranopia, Deutan},
        {"Tritanopia", TVisionType::Tritanopia, Tritan},
        {"Achromatopsia", TVisionType::Achromatopsia, Achroma},
    };
    const TRGB Colours[] = {MakeRGB(255, 0, 0),     MakeRGB(0, 255, 0),     MakeRGB(0, 0, 255),
                            MakeRGB(255, 128, 0),   MakeRGB(128, 0, 128),   MakeRGB(18, 52, 86),
                            MakeRGB(200, 220, 240), MakeRGB(1, 2, 3),       MakeRGB(0, 0, 0),
                            MakeRGB(255, 255, 255), MakeRGB(119, 119, 119), MakeRGB(240, 10, 200)};
    for (const TVisionRow &Vision : Visions) {
        SCOPED_TRACE(Vision.Name);
        for (const TRGB In : Colours) {
            SCOPED_TRACE(testing::Message() << int(In.R) << "," << int(In.G) << "," << int(In.B));
            EXPECT_EQ(SplitColor(SimulateVision(JoinColor(In), Vision.Vision)), Expected(In, Vision.Matrix));
        }
        // And a grid through the whole cube, dark channels close together, where the
        // transfer function is steepest.
        for (int R = 0; R < 256; R += R < 16 ? 1 : 17) {
            // Each channel has its own step below 16, then 17 above it, which keeps the grid at 31
            // * 20 * 18 = 11,160 colours per vision type. The steps pass over 255, so full
            // channels are covered by the list of colours above.
            for (int G = 0; G < 256; G += G < 16 ? 3 : 17) {
                for (int B = 0; B < 256; B += B < 16 ? 5 : 17) {
                    const TRGB In = MakeRGB(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B));
                    // ASSERT stops at the first mismatch, as one wrong constant would otherwise
                    // report thousands of colours.
                    ASSERT_EQ(SplitColor(SimulateVision(JoinColor(In), Vision.Vision)),
                              Expected(In, Vision.Matrix))
                        << R << "," << G << "," << B;
                }
            }
        }
    }
}

TEST(VisionSimulationTest, KnownColoursAsEachReaderSeesThem)
{
    // Results are written out as plain bytes here, so they don't lean on the matrices or on
    // Expected.
    struct TCase
    {
        const char *Name;
        TVisionType Vision;
        TRGB In, Out;
    };
    // Whites and greys stay put (each matrix row sums to one); red loses its redness.
    const TCase Cases[] = {
        {"WhiteStaysWhite", TVisionType::Deuteranopia, MakeRGB(255, 255, 255), MakeRGB(255, 255, 255)},
        {"GreyStaysGreyForProtan", TVisionType::Protanopia, MakeRGB(128, 128, 128), MakeRGB(128, 128, 128)},
        {"PureRedForProtanIsDarkOlive", TVisionType::Protanopia, MakeRGB(255, 0, 0), MakeRGB(109, 95, 0)},
        {"PureGreenWithoutColourIsLightGrey", TVisionType::Achromatopsia, MakeRGB(0, 255, 0),
         MakeRGB(220, 220, 220)},
        {"NormalVisionChangesNothing", TVisionType::Normal, MakeRGB(12, 34, 56), MakeRGB(12, 34, 56)},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(SplitColor(SimulateVision(JoinColor(Row.In), Row.Vision)), Row.Out);
    }
}

TEST(VisionSimulationTest, PixelsInPlaceMatchSingleColoursAndKeepAlpha)
{
    std::vector<std::uint32_t> Pixels;
    for (std::uint32_t Index = 0; Index < 4096; ++Index) {
        // The product wraps at 32 bits and scatters the index over all four bytes. Setting the top
        // bit keeps alpha at 128 or more while it still varies from pixel to pixel, so a lost or
        // altered alpha shows.
        Pixels.push_back((Index * 2654435761U) | 0x80000000U);
    }
    Pixels.push_back(Pixels.back()); // a run of one colour
    // The simulation overwrites its buffer, so it works on a copy and Pixels keeps the input for
    // comparison.
    std::vector<std::uint32_t> Seen = Pixels;
    SimulateVisionPixels(Seen.data(), Seen.size(), TVisionType::Tritanopia);
    for (std::size_t Index = 0; Index < Pixels.size(); ++Index) {
        const std::uint32_t In = Pixels[Index];
        const TColor Single = SimulateVision(
            JoinColor(MakeRGB(std::uint8_t(In >> 16), std::uint8_t(In >> 8), std::uint8_t(In))),
            TVisionType::Tritanopia);
        const TRGB Out = SplitColor(Single);
        // Pixels hold alpha, red, green and blue from the high byte down, the reverse of the
        // channel order in TColor. Alpha is taken from the input untouched; the name hides the
        // function Expected in this loop.
        const std::uint32_t Expected =
            (In & 0xFF000000U) | (std::uint32_t(Out.R) << 16) | (std::uint32_t(Out.G) << 8) | Out.B;
        ASSERT_EQ(Seen[Index], Expected) << Index;
    }
}

TEST(VisionSimulationTest, NamesReadOnlyTheCommandLineWords)
{
    EXPECT_EQ(VisionTypeFromName("protan"), TVisionType::Protanopia);
    EXPECT_EQ(VisionTypeFromName("deutan"), TVisionType::Deuteranopia);
    EXPECT_EQ(VisionTypeFromName("tritan"), TVisionType::Tritanopia);
    EXPECT_EQ(VisionTypeFromName("achroma"), TVisionType::Achromatopsia);
    // The match is case-sensitive, and an unknown word gives no value instead of falling back to
    // normal vision.
    EXPECT_EQ(VisionTypeFromName("Protan"), std::nullopt);
    EXPECT_EQ(VisionTypeFromName(""), std::nullopt);
}

} // namespace

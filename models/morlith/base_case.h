// The base case of QX_MORLITH over the 53 pseudo-components, in element
// order, and the lump vectors. A value marked integer goes to the host as a
// whole number; every other value, whole or not, as a real.
#pragma once

#include "protocol/assignments.h"

namespace morlith::base_case {

using protocol::integer;
using protocol::real;

// The start values of the running sums of sulfur and basic nitrogen:
// 0.00 to 0.52, one hundredth apart.
inline constexpr auto kRunningSumStarts = protocol::hundredths<53>();
// The sulfur running-sum starts are a reference to the shared `kRunningSumStarts.values` array,
// not a copy of it, so they always hold exactly the same 53 values as the basic nitrogen starts.
inline constexpr const auto& kBaseSulfurCum = kRunningSumStarts.values;
// The basic nitrogen starts bind to the same array as the sulfur starts. Changing
// `kRunningSumStarts` changes both together, and giving one of them its own values means replacing
// this reference with a separate array.
inline constexpr const auto& kBaseBnCum = kRunningSumStarts.values;

// All 53 entries are marked real, and they rise from 0.199386 to 14.81208. The step between
// neighbours grows along the grid: about 0.0214 between the first entries, then 0.0429, and the
// last entry is almost three times the 5.415 before it.
inline constexpr protocol::Datum kBaseSulfur[53] = {
    real(0.199386), real(0.22083), real(0.242273), real(0.263716), real(0.306602), real(0.349489),
    real(0.392375), real(0.435261), real(0.478148), real(0.521034), real(0.56392), real(0.606807),
    real(0.649693), real(0.69258), real(0.735466), real(0.778352), real(0.821239), real(0.864125),
    real(0.907011), real(0.949898), real(0.992784), real(1.035671), real(1.078557), real(1.112106),
    real(1.136318), real(1.160529), real(1.184741), real(1.208953), real(1.233165), real(1.257377),
    real(1.281588), real(1.3058), real(1.330012), real(1.354224), real(1.378435), real(1.402647),
    real(1.426859), real(1.491439), real(1.636756), real(1.782074), real(1.927391), real(1.974188),
    real(2.143833), real(2.436), real(2.726635), real(3.017269), real(3.307903), real(3.598537),
    real(3.889171), real(4.179805), real(4.688415), real(5.415), real(14.81208),
};

// The integer marker, not the value, decides how an entry reaches the host. The three leading
// zeros, 1900 and 3940 go as whole numbers; every other entry goes as a real. The values rise by
// about 2.62 per point up to 59.02, then by about 99.5 per point, then by about 199 per point
// after 1900.
inline constexpr protocol::Datum kBaseBn[53] = {
    integer(0), integer(0), integer(0), real(1.31), real(3.93), real(6.56), real(9.18), real(11.8),
    real(14.43), real(17.05), real(19.67), real(22.3), real(24.92), real(27.54), real(30.17),
    real(32.79), real(35.41), real(38.04), real(40.66), real(43.28), real(45.91), real(48.53),
    real(51.15), real(53.78), real(56.4), real(59.02), real(158.54), real(258.05), real(357.56),
    real(457.07), real(556.59), real(656.1), real(755.61), real(855.12), real(954.63), real(1054.15),
    real(1153.66), real(1253.17), real(1352.68), real(1452.2), real(1551.71), real(1651.22),
    real(1750.73), integer(1900), real(2099.02), real(2298.05), real(2497.07), real(2696.1),
    real(2895.12), real(3094.15), real(3442.44), integer(3940), real(5183.9),
};

// All entries are real and rise from 0.6583 to 1.6561. The rise can be tiny, as from 0.9118 to
// 0.9119 at the 36th and 37th entries, and values pass 1.0 from 1.009 onward.
inline constexpr protocol::Datum kBaseSg[53] = {
    real(0.6583), real(0.663), real(0.6677), real(0.6724), real(0.6818), real(0.6912), real(0.7006),
    real(0.71), real(0.7194), real(0.7288), real(0.7382), real(0.7476), real(0.7569), real(0.7663),
    real(0.7757), real(0.7851), real(0.7945), real(0.8039), real(0.8411), real(0.8456), real(0.8492),
    real(0.8521), real(0.8545), real(0.8578), real(0.8623), real(0.8668), real(0.8713), real(0.8758),
    real(0.8803), real(0.8848), real(0.8893), real(0.8938), real(0.8983), real(0.9028), real(0.9073),
    real(0.9118), real(0.9119), real(0.9255), real(0.944), real(0.9625), real(0.9684), real(0.9875),
    real(1.009), real(1.0457), real(1.0827), real(1.1197), real(1.1567), real(1.1937), real(1.2307),
    real(1.2677), real(1.3324), real(1.4249), real(1.6561),
};
// These values are signed, so nothing may take logarithms or ratios of them as if they were
// positive. The second entry, -1.5152, is lower than the first, -1.5107; after that the values
// rise and cross zero between -0.077 and 0.0197.
inline constexpr protocol::Datum kBaseVisc38[53] = {
    real(-1.5107), real(-1.5152), real(-1.4964), real(-1.4495), real(-1.3842), real(-1.3078),
    real(-1.2255), real(-1.1408), real(-1.056), real(-0.9725), real(-0.8912), real(-0.8126),
    real(-0.7372), real(-0.6649), real(-0.5942), real(-0.486), real(-0.3803), real(-0.2769),
    real(-0.1758), real(-0.077), real(0.0197), real(0.1142), real(0.2067), real(0.2971), real(0.3854),
    real(0.4718), real(0.5563), real(0.6389), real(0.7197), real(0.7987), real(0.876), real(0.9517),
    real(1.0258), real(1.0984), real(1.1695), real(1.2393), real(1.3078), real(1.375), real(1.4411),
    real(1.5062), real(1.5702), real(1.6332), real(1.6954), real(1.7871), real(1.9068), real(2.024),
    real(2.1391), real(2.2523), real(2.364), real(2.4374), real(2.5396), real(2.6913), real(2.9754),
};
// This array rises from -1.6412 to 2.7633 and crosses zero between -0.1096 and 0.0022. At both
// ends it lies below the 38 array at the same index.
inline constexpr protocol::Datum kBaseVisc50[53] = {
    real(-1.6412), real(-1.6341), real(-1.605), real(-1.5606), real(-1.5035), real(-1.4363),
    real(-1.3617), real(-1.282), real(-1.1995), real(-1.1158), real(-1.0324), real(-0.9501),
    real(-0.8697), real(-0.7709), real(-0.6738), real(-0.5796), real(-0.4894), real(-0.4036),
    real(-0.3224), real(-0.2458), real(-0.1096), real(0.0022), real(0.1072), real(0.2059), real(0.2989),
    real(0.3866), real(0.4695), real(0.5478), real(0.6221), real(0.6924), real(0.7592), real(0.8228),
    real(0.8832), real(0.9408), real(0.9958), real(1.0484), real(1.1221), real(1.1959), real(1.265),
    real(1.33), real(1.3913), real(1.4493), real(1.5042), real(1.5783), real(1.7215), real(1.8471),
    real(1.9588), real(2.0593), real(2.1506), real(2.2574), real(2.3615), real(2.5824), real(2.7633),
};
// This array runs from -1.768 to 2.6019 and changes sign between -0.0654 and 0.0357. At both ends
// it lies below the 50 array.
inline constexpr protocol::Datum kBaseVisc60[53] = {
    real(-1.768), real(-1.7624), real(-1.7357), real(-1.6924), real(-1.6348), real(-1.5659),
    real(-1.4886), real(-1.4057), real(-1.3196), real(-1.232), real(-1.1445), real(-1.0582),
    real(-0.9739), real(-0.8697), real(-0.7784), real(-0.6914), real(-0.6082), real(-0.5285),
    real(-0.4521), real(-0.3786), real(-0.2868), real(-0.1727), real(-0.0654), real(0.0357),
    real(0.1311), real(0.2212), real(0.3066), real(0.3874), real(0.4641), real(0.537), real(0.6063),
    real(0.6722), real(0.735), real(0.7949), real(0.8522), real(0.9069), real(0.9823), real(1.0554),
    real(1.1241), real(1.1888), real(1.2501), real(1.308), real(1.3631), real(1.4381), real(1.5757),
    real(1.6971), real(1.8055), real(1.9035), real(1.9927), real(2.1004), real(2.2034), real(2.4224),
    real(2.6019),
};
// This is the lowest of the four viscosity arrays at both ends, running from -2.622 to 2.3903. It
// crosses zero between -0.0245 and 0.0495, later on the grid than the other three.
inline constexpr protocol::Datum kBaseVisc100[53] = {
    real(-2.622), real(-2.6066), real(-2.5348), real(-2.4274), real(-2.3026), real(-2.1719),
    real(-2.0421), real(-1.9165), real(-1.7969), real(-1.6836), real(-1.5768), real(-1.4762),
    real(-1.3813), real(-1.2919), real(-1.2069), real(-1.1119), real(-1.0188), real(-0.9275),
    real(-0.8378), real(-0.7499), real(-0.6635), real(-0.5786), real(-0.4953), real(-0.4134),
    real(-0.333), real(-0.2539), real(-0.1762), real(-0.0997), real(-0.0245), real(0.0495),
    real(0.1223), real(0.194), real(0.2646), real(0.3341), real(0.4025), real(0.47), real(0.5365),
    real(0.602), real(0.6666), real(0.7303), real(0.7931), real(0.855), real(0.916), real(1.0061),
    real(1.1233), real(1.2374), real(1.3486), real(1.457), real(1.5628), real(1.6661), real(1.8414),
    real(2.0807), real(2.3903),
};
// Every weight is above zero. The weights grow by about 0.000133 per point at the start, stay near
// 0.0083 and then 0.0107 in the middle, and jump to 0.055199 at the 44th entry.
inline constexpr protocol::Datum kBaseDelump[53] = {
    real(0.003402), real(0.003535), real(0.003669), real(0.003802), real(0.003935), real(0.004068),
    real(0.004201), real(0.004334), real(0.004467), real(0.004601), real(0.004734), real(0.004867),
    real(0.005), real(0.005133), real(0.005999), real(0.007479), real(0.008242), real(0.00881),
    real(0.008983), real(0.008299), real(0.008283), real(0.008264), real(0.008249), real(0.008294),
    real(0.008286), real(0.008276), real(0.008268), real(0.007919), real(0.007959), real(0.008244),
    real(0.008719), real(0.009882), real(0.010652), real(0.010949), real(0.010782), real(0.010697),
    real(0.010694), real(0.010697), real(0.010696), real(0.010695), real(0.010569), real(0.010693),
    real(0.010828), real(0.055199), real(0.053261), real(0.025547), real(0.025552), real(0.048736),
    real(0.029852), real(0.070114), real(0.091868), real(0.115898), real(0.125752),
};
// Each entry is the previous entry plus the weight at the same index in `kBaseDelump`, rounded to
// six places. For example, 0.326156 + 0.055199 = 0.381355, and 0.003402 + 0.003535 gives the
// stored 0.006938. Nothing in this file derives one array from the other, so editing a weight
// means redoing every running sum after it. The last sum is 0.967933, not 1.
inline constexpr protocol::Datum kBaseDelumpCum[53] = {
    real(0.003402), real(0.006938), real(0.010606), real(0.014408), real(0.018343), real(0.022411),
    real(0.026612), real(0.030947), real(0.035414), real(0.040015), real(0.044748), real(0.049615),
    real(0.054615), real(0.059748), real(0.065747), real(0.073227), real(0.081468), real(0.090278),
    real(0.099261), real(0.10756), real(0.115844), real(0.124108), real(0.132357), real(0.140651),
    real(0.148937), real(0.157213), real(0.165481), real(0.1734), real(0.18136), real(0.189604),
    real(0.198323), real(0.208205), real(0.218857), real(0.229806), real(0.240588), real(0.251284),
    real(0.261978), real(0.272675), real(0.283372), real(0.294066), real(0.304635), real(0.315328),
    real(0.326156), real(0.381355), real(0.434615), real(0.460163), real(0.485714), real(0.53445),
    real(0.564302), real(0.634416), real(0.726284), real(0.842181), real(0.967933),
};
// The values are strictly rising, so no two neighbouring temperatures are equal. They step by 18
// from 104 to 860, then by 36 up to 1112, then by 90 to 1202 and 1292, and finally by 300 to 1592.
inline constexpr protocol::Datum kBaseTemp[53] = {
    real(104.0), real(122.0), real(140.0), real(158.0), real(176.0), real(194.0), real(212.0),
    real(230.0), real(248.0), real(266.0), real(284.0), real(302.0), real(320.0), real(338.0),
    real(356.0), real(374.0), real(392.0), real(410.0), real(428.0), real(446.0), real(464.0),
    real(482.0), real(500.0), real(518.0), real(536.0), real(554.0), real(572.0), real(590.0),
    real(608.0), real(626.0), real(644.0), real(662.0), real(680.0), real(698.0), real(716.0),
    real(734.0), real(752.0), real(770.0), real(788.0), real(806.0), real(824.0), real(842.0),
    real(860.0), real(896.0), real(932.0), real(968.0), real(1004.0), real(1040.0), real(1076.0),
    real(1112.0), real(1202.0), real(1292.0), real(1592.0),
};
// There are 35 kinetic lumps, not 53 grid points, so this array is indexed on its own and not
// along the grid. All entries are marked real and are above zero.
inline constexpr protocol::Datum kKineticLumps[35] = {
    real(0.003), real(0.027), real(0.019932), real(0.000068), real(0.038677), real(0.000114),
    real(0.004205), real(0.001203), real(0.005498), real(0.00003), real(0.000272), real(0.023663),
    real(0.001425), real(0.018835), real(0.003109), real(0.016502), real(0.034394), real(0.000308),
    real(0.001758), real(0.003753), real(0.004019), real(0.012235), real(0.114276), real(0.001894),
    real(0.159714), real(0.024107), real(0.065202), real(0.100905), real(0.160553), real(0.000596),
    real(0.001182), real(0.00221), real(0.00344), real(0.048221), real(0.097699),
};
// The first factor is 0.0 but still goes to the host as a real. Entries 11 to 14 repeat 0.012152.
// The fifteen factors add up to 1.000044, and nothing here keeps that sum at 1 when a factor is
// edited.
inline constexpr protocol::Datum kLightEndsFactors[15] = {
    real(0.0), real(0.003972), real(0.012462), real(0.37208), real(0.018988), real(0.215735),
    real(0.058863), real(0.16316), real(0.02627), real(0.06819), real(0.012152), real(0.012152),
    real(0.012152), real(0.012152), real(0.011716),
};

}  // namespace morlith::base_case

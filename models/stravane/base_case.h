// Element defaults of the base-case and calibration arrays, in index order.
// A value written without a decimal point goes to the host as a whole number.
#pragma once

#include "protocol/assignments.h"

namespace stravane::base_case {

using protocol::integer;
using protocol::real;

// The start values of the running sums of sulfur and basic nitrogen:
// 0.00 to 0.52, one hundredth apart.
inline constexpr auto kRunningSumStarts = protocol::hundredths<53>();
// kBaseSulfurCum and kBaseBnCum both refer to the one kRunningSumStarts.values array. The two
// running sums therefore start from the same 53 values, 0.00 to 0.52, and changing the generator
// changes both.
inline constexpr const auto& kBaseSulfurCum = kRunningSumStarts.values;
// A reference, not a copy: it shares storage with kBaseSulfurCum.
inline constexpr const auto& kBaseBnCum = kRunningSumStarts.values;

// Has 53 entries, like every curve array in this file. The largest are 0.052229304 at the 22nd
// entry and 0.045475776 at the 9th, and the tail falls toward 4.2e-8.
inline constexpr protocol::Datum kBaseDelump[53] = {
    real(0.0001636416), real(0.0031825008), real(0.0036400608), real(0.0041167152),
    real(0.004767012), real(0.0057813264), real(0.007574472), real(0.012029256), real(0.045475776),
    real(0.017115192), real(0.008760384), real(0.0063465624), real(0.0051180192),
    real(0.0043462944), real(0.0038088432), real(0.0034187904), real(0.0031118544),
    real(0.0068307696), real(0.014482368), real(0.017035056), real(0.024989184), real(0.052229304),
    real(0.033909552), real(0.01822284), real(0.01296), real(0.010290816), real(0.008650296),
    real(0.007534512), real(0.01255032), real(0.015686712), real(0.012294648), real(0.0168624),
    real(0.027467352), real(0.036368856), real(0.042172488), real(0.044075232), real(0.042050016),
    real(0.03683916), real(0.029717136), real(0.022099968), real(0.015159672), real(0.00959256),
    real(0.0055967616), real(0.0030069936), real(0.0014835744), real(0.00066873816),
    real(0.00027311184), real(0.0000997812), real(0.000032017392), real(0.000008789976),
    real(0.0000019871136), real(0.0000003483792), real(0.000000042442056),
};
// Steps 18 apart from 104 at the first entry to 860 at the 43rd, then 36 apart to 1112 at the
// 50th. The last three entries are 1202, 1292 and 1592.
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
// Starts with integer(0), which goes to the host as a whole number. It rises at every entry to
// 0.585016, and the last step is one millionth.
inline constexpr protocol::Datum kBaseDelumpCum[53] = {
    integer(0), real(0.00385906), real(0.0113834), real(0.0188964), real(0.0272666),
    real(0.0372542), real(0.0488594), real(0.0605746), real(0.0736511), real(0.0909736),
    real(0.106357), real(0.12102), real(0.136634), real(0.152599), real(0.168558), real(0.18424),
    real(0.199701), real(0.215124), real(0.231112), real(0.247888), real(0.265064), real(0.282782),
    real(0.301382), real(0.320998), real(0.341385), real(0.360857), real(0.379312), real(0.396996),
    real(0.414062), real(0.430592), real(0.446618), real(0.462022), real(0.476589), real(0.490028),
    real(0.502194), real(0.513029), real(0.522463), real(0.530506), real(0.537411), real(0.543304),
    real(0.549244), real(0.550476), real(0.558287), real(0.564513), real(0.56945), real(0.573364),
    real(0.576344), real(0.578676), real(0.579163), real(0.582703), real(0.583581), real(0.585015),
    real(0.585016),
};
// Starts with integer(0) and ends at 3.353786595. It is not monotonic: the largest entry is
// 3.6525536725 at the 30th.
inline constexpr protocol::Datum kBaseSulfur[53] = {
    integer(0), real(0.0806), real(0.8058758), real(1.53116402), real(1.94805568), real(2.16869502),
    real(2.38933436), real(2.3994531), real(1.86221836), real(1.35132356), real(1.2882079),
    real(1.21870592), real(1.13916828), real(1.06254808), real(0.98993422), real(0.9663531),
    real(0.91312966), real(0.8133254), real(1.61150898), real(2.65679404), real(2.031345),
    real(1.7649923), real(2.06293386), real(1.93624798), real(1.66362302), real(1.68644422),
    real(2.16739298), real(3.36825642), real(3.51040504625), real(3.6525536725), real(2.245498285),
    real(2.63967609), real(2.85426936), real(2.56754516), real(2.088006555), real(1.968444185),
    real(2.20885805), real(2.44927192), real(2.613950195), real(2.74949939), real(2.88504859),
    real(2.94020511), real(2.99063265), real(3.06795488), real(3.126506855), real(3.17693438),
    real(3.22456038), real(3.24977413), real(3.27498788), real(3.295158885), real(3.320000055),
    real(3.32844669), real(3.353786595),
};

// Every entry is integer(), so all 53 go to the host as whole numbers. They never decrease, from 4
// over the first seven entries to 816 at the last.
inline constexpr protocol::Datum kBaseBn[53] = {
    integer(4), integer(4), integer(4), integer(4), integer(4), integer(4), integer(4), integer(6),
    integer(13), integer(20), integer(20), integer(20), integer(20), integer(20), integer(20),
    integer(20), integer(20), integer(20), integer(25), integer(30), integer(34), integer(38),
    integer(42), integer(46), integer(50), integer(54), integer(58), integer(62), integer(66),
    integer(70), integer(74), integer(82), integer(94), integer(106), integer(120), integer(136),
    integer(154), integer(174), integer(194), integer(216), integer(240), integer(266),
    integer(294), integer(336), integer(382), integer(428), integer(476), integer(526),
    integer(578), integer(632), integer(688), integer(756), integer(816),
};

// Rises from 0.74513261 to 1.109301703 at the 32nd entry and dips to 1.056103618 at the 36th. It
// then climbs to 1.309857982 at the last.
inline constexpr protocol::Datum kBaseSg[53] = {
    real(0.74513261), real(0.746478344), real(0.747892049), real(0.749134097), real(0.750215749),
    real(0.751147379), real(0.75193856), real(0.759408049), real(0.78527269), real(0.810952182),
    real(0.81324173), real(0.81546756), real(0.817672874), real(0.819881423), real(0.822150011),
    real(0.826471934), real(0.830898609), real(0.835554996), real(0.839066235), real(0.841993683),
    real(0.843402072), real(0.844743338), real(0.846030668), real(0.847272), real(0.850139798),
    real(0.882729476), real(0.917425783), real(0.954451711), real(0.993868579), real(1.036024427),
    real(1.081043075), real(1.109301703), real(1.106883469), real(1.087903804), real(1.063701708),
    real(1.056103618), real(1.064166066), real(1.072218534), real(1.083573209), real(1.096307597),
    real(1.109731408), real(1.11392673), real(1.119877818), real(1.129969851), real(1.139884766),
    real(1.149630134), real(1.159213023), real(1.16864004), real(1.174455539), real(1.189312357),
    real(1.210380629), real(1.245321294), real(1.309857982),
};
// The first three entries repeat 0.876, and the fifth, 0.8825, sits below the fourth. From there
// the values rise at every entry to 1.2012.
inline constexpr protocol::Datum kBaseAromSg[53] = {
    real(0.876), real(0.876), real(0.876), real(0.8903), real(0.8825), real(0.9021), real(0.9137),
    real(0.9222), real(0.9291), real(0.9347), real(0.94), real(0.9427), real(0.9489), real(0.9528),
    real(0.9563), real(0.9609), real(0.9638), real(0.9663), real(0.9685), real(0.969), real(0.9712),
    real(0.9732), real(0.9756), real(0.9776), real(0.9799), real(0.9823), real(0.9849),
    real(0.9873), real(0.9899), real(0.9926), real(0.9956), real(0.9988), real(1.0021),
    real(1.0058), real(1.0098), real(1.0141), real(1.0186), real(1.0225), real(1.0254),
    real(1.0284), real(1.0316), real(1.0341), real(1.0368), real(1.0772), real(1.0832), real(1.089),
    real(1.0945), real(1.1), real(1.1042), real(1.1099), real(1.1195), real(1.1526), real(1.2012),
};
// Rises at every entry, from 0.7681 to 0.8433.
inline constexpr protocol::Datum kBaseNaphSg[53] = {
    real(0.7681), real(0.771), real(0.7739), real(0.7767), real(0.7794), real(0.7821), real(0.7846),
    real(0.7871), real(0.7896), real(0.792), real(0.7942), real(0.7965), real(0.7986), real(0.8007),
    real(0.8028), real(0.8047), real(0.8066), real(0.8085), real(0.8103), real(0.812), real(0.8136),
    real(0.8152), real(0.8168), real(0.8182), real(0.8197), real(0.821), real(0.8224), real(0.8236),
    real(0.8248), real(0.826), real(0.8271), real(0.8282), real(0.8292), real(0.8301), real(0.8311),
    real(0.8319), real(0.8328), real(0.8336), real(0.8343), real(0.835), real(0.8357), real(0.8363),
    real(0.8369), real(0.838), real(0.8389), real(0.8398), real(0.8405), real(0.8411), real(0.8416),
    real(0.842), real(0.8427), real(0.8431), real(0.8433),
};
// Rises at every entry, from 0.6709 to 0.9701.
inline constexpr protocol::Datum kBaseOleSg[53] = {
    real(0.6709), real(0.6789), real(0.6867), real(0.6942), real(0.7015), real(0.7086),
    real(0.7156), real(0.7223), real(0.7289), real(0.7352), real(0.7415), real(0.7476),
    real(0.7535), real(0.7593), real(0.765), real(0.7706), real(0.776), real(0.7813), real(0.7866),
    real(0.7917), real(0.7967), real(0.8016), real(0.8064), real(0.8111), real(0.8158),
    real(0.8204), real(0.8248), real(0.8292), real(0.8336), real(0.8378), real(0.842), real(0.8461),
    real(0.8502), real(0.8542), real(0.8581), real(0.862), real(0.8658), real(0.8695), real(0.8732),
    real(0.8769), real(0.8805), real(0.884), real(0.8875), real(0.8944), real(0.901), real(0.9075),
    real(0.9139), real(0.9201), real(0.9261), real(0.932), real(0.9462), real(0.9596), real(0.9701),
};
// Six of the first ten entries are 0.01. The last entry is integer(100), sent as a whole number,
// and the entries before it climb 97.42, 98.93, 99.48, 99.79, 99.98.
inline constexpr protocol::Datum kBaseArom[53] = {
    real(0.01), real(0.01), real(0.01), real(0.01), real(9.14), real(6.41), real(0.01), real(16.78),
    real(44.94), real(0.01), real(77.76), real(64.52), real(62.15), real(87.82), real(74.83),
    real(83.1), real(81.09), real(85.54), real(86.52), real(81.46), real(65.83), real(79.09),
    real(80.92), real(82.24), real(82.73), real(77.3), real(85.68), real(78.48), real(76.8),
    real(80.9), real(73.96), real(71.21), real(72.27), real(74.89), real(80.74), real(78.53),
    real(80.08), real(82.97), real(85.39), real(86.17), real(86.16), real(85.79), real(85.85),
    real(87.56), real(89.54), real(91.35), real(93.73), real(97.42), real(98.93), real(99.48),
    real(99.79), real(99.98), integer(100),
};
// The eleventh entry is integer(5), sent as a whole number. The values run from 0.01 at both ends
// up to 49.42 at the fifth entry.
inline constexpr protocol::Datum kBaseNaph[53] = {
    real(0.01), real(0.02), real(0.03), real(0.05), real(49.42), real(5.33), real(39.64),
    real(17.51), real(10.5), real(39.97), integer(5), real(20.03), real(13.95), real(1.43),
    real(5.36), real(2.06), real(0.88), real(2.13), real(0.55), real(6.44), real(6.75), real(11.05),
    real(8.05), real(12.79), real(9.68), real(14.21), real(9.28), real(10.3), real(10.77),
    real(12.06), real(12.48), real(13.62), real(13.13), real(12.63), real(14.2), real(13.31),
    real(12.86), real(11.91), real(10.82), real(11.07), real(11.86), real(12.34), real(12.51),
    real(11.48), real(8.72), real(8.47), real(6.09), real(2.52), real(1.07), real(0.52), real(0.21),
    real(0.02), real(0.01),
};
// Every entry is real. The largest is 49.9948557955 at the first entry, and the smallest is
// 16.4876 at the 26th.
inline constexpr protocol::Datum kBaseOlef[53] = {
    real(49.9948557955), real(49.9898120455), real(49.9847683455), real(49.9746808955),
    real(24.982089), real(47.2472715), real(30.0065994955), real(40.999804), real(44.2524335),
    real(28.8338488885), real(44.76671), real(35.50056), real(38.06739), real(43.338705),
    real(40.66299), real(41.24454), real(41.304095), real(38.923835), real(39.0152125),
    real(33.90775), real(34.8029), real(36.9076), real(44.026), real(23.2532), real(31.6289),
    real(16.4876), real(31.6191), real(31.3904), real(31.0414), real(25.7197), real(28.4798),
    real(27.5588), real(29.3589), real(30.171), real(24.3256), real(28.4356), real(29.324),
    real(30.11), real(31.0033), real(30.55364), real(29.97392), real(29.63178), real(29.37786),
    real(29.5935), real(31.83114), real(30.9937), real(32.4943), real(34.66844), real(35.544344),
    real(35.891096), real(36.086562), real(36.2063344), real(36.20631726),
};
// Never decreases: 0.01 for the first seven entries, then up to 2.81 at the last.
inline constexpr protocol::Datum kBaseCcr[53] = {
    real(0.01), real(0.01), real(0.01), real(0.01), real(0.01), real(0.01), real(0.01), real(0.015),
    real(0.033), real(0.05), real(0.05), real(0.05), real(0.05), real(0.05), real(0.05), real(0.05),
    real(0.05), real(0.05), real(0.0717), real(0.1), real(0.1), real(0.1), real(0.1), real(0.1),
    real(0.1), real(0.1), real(0.1), real(0.1), real(0.1), real(0.1), real(0.1), real(0.1233),
    real(0.1833), real(0.2325), real(0.2775), real(0.318), real(0.354), real(0.39), real(0.426),
    real(0.462), real(0.498), real(0.534), real(0.57), real(0.642), real(0.7093), real(0.7573),
    real(0.804), real(0.84), real(0.876), real(0.912), real(1.01), real(1.46), real(2.81),
};
// Falls from 101.6662 to 90.7791 at the eighth entry and stays between 90 and 92 up to the
// eighteenth. It then falls to 76.4286, which holds from the 25th entry (kBaseTemp 536) to the
// end.
inline constexpr protocol::Datum kBaseRon[53] = {
    real(101.6662), real(100.0323), real(98.3985), real(96.7647), real(95.1308), real(93.497),
    real(91.8631), real(90.7791), real(91.1249), real(91.4591), real(91.5962), real(91.7276),
    real(91.8501), real(91.5887), real(91.1923), real(91.0105), real(90.6633), real(90.0563),
    real(89.1508), real(88.05), real(85.5805), real(83.1798), real(80.8869), real(78.5941),
    real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286),
    real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286),
    real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286),
    real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286),
    real(76.4286), real(76.4286), real(76.4286), real(76.4286), real(76.4286),
};
// Has the same shape as kBaseRon: 87.55 down to 77.9 at the eighth entry, then up to 80.78 at the
// 13th. It then falls to 66.06, which holds from the 25th entry to the end.
inline constexpr protocol::Datum kBaseMon[53] = {
    real(87.55), real(86.09), real(84.64), real(83.18), real(81.72), real(80.27), real(78.81),
    real(77.9), real(78.41), real(78.93), real(79.61), real(80.23), real(80.78), real(80.68),
    real(80.34), real(80.08), real(79.68), real(79.06), real(78.46), real(77.76), real(75.39),
    real(73.01), real(70.61), real(68.26), real(66.06), real(66.06), real(66.06), real(66.06),
    real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06),
    real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06),
    real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06), real(66.06),
    real(66.06), real(66.06), real(66.06), real(66.06),
};
// Starts with integer(0), followed by 33.1 and 32.3. From there the values rise at every entry to
// 76.83.
inline constexpr protocol::Datum kBaseCi[53] = {
    integer(0), real(33.1), real(32.3), real(35.01), real(36.47), real(37.2), real(37.99),
    real(38.87), real(39.83), real(40.88), real(42.01), real(43.22), real(44.48), real(45.77),
    real(47.09), real(48.41), real(49.72), real(50.98), real(52.18), real(53.3), real(54.32),
    real(54.73), real(54.87), real(54.96), real(55.02), real(55.07), real(55.11), real(55.17),
    real(55.25), real(55.41), real(55.9), real(56.46), real(57.06), real(57.7), real(58.39),
    real(59.1), real(59.85), real(60.62), real(61.4), real(62.19), real(62.99), real(63.51),
    real(63.91), real(64.45), real(65.1), real(65.68), real(66.21), real(66.7), real(67.17),
    real(67.63), real(68.79), real(70.22), real(76.83),
};
// Falls from 3623310.6639 at the first entry to a least value of 0.7621 at the 48th. It then rises
// again to 1.8547 at the last.
inline constexpr protocol::Datum kBaseFpi[53] = {
    real(3623310.6639), real(1943943.1171), real(1093287.1574), real(629008.5606),
    real(399483.5424), real(138748.8959), real(52777.4344), real(21774.964), real(9663.2606),
    real(4579.1689), real(2302.4215), real(1221.5039), real(680.4272), real(396.2389),
    real(240.2953), real(151.2356), real(98.4806), real(66.1669), real(45.7563), real(32.495),
    real(23.6517), real(17.6117), real(13.3941), real(10.3884), real(8.2056), real(6.5927),
    real(5.3815), real(4.4584), real(3.7452), real(3.1871), real(2.7454), real(2.3921),
    real(2.1067), real(1.8741), real(1.6831), real(1.5251), real(1.3936), real(1.2836),
    real(1.1912), real(1.1133), real(1.0475), real(0.9919), real(0.9448), real(0.8878),
    real(0.8321), real(0.7948), real(0.7722), real(0.7621), real(0.7627), real(0.7731),
    real(0.8349), real(0.9583), real(1.8547),
};
// The second entry, 0.1729, exceeds both its neighbours. From the third entry the values rise to
// 30.5105 at the 45th, then fall unevenly to 11.488.
inline constexpr protocol::Datum kBasePpi[53] = {
    real(0.0023), real(0.1729), real(0.0666), real(0.073), real(0.0852), real(0.0994), real(0.1159),
    real(0.1351), real(0.1573), real(0.183), real(0.2129), real(0.2477), real(0.288), real(0.3349),
    real(0.3895), real(0.4531), real(0.5272), real(0.6137), real(0.7147), real(0.8329),
    real(0.9723), real(1.136), real(1.3282), real(1.554), real(1.8197), real(2.1326), real(2.5013),
    real(2.9373), real(3.4822), real(4.1278), real(4.8886), real(5.7789), real(6.8128),
    real(8.0031), real(9.3594), real(10.8466), real(12.3836), real(14.0424), real(15.8152),
    real(17.6909), real(19.6545), real(21.6879), real(23.769), real(26.9247), real(30.5105),
    real(24.4501), real(20.0982), real(17.0323), real(14.5779), real(12.8634), real(10.5059),
    real(11.6634), real(11.488),
};
// Has 35 entries rather than the 53 of the curve arrays. Some values repeat in runs, such as
// 0.037487093 three times and both 0.001213707 and 0.000134856 four times each.
inline constexpr protocol::Datum kKineticLumps[35] = {
    real(0.01), real(0.1), real(0.144342), real(0.001458), real(0.0443867), real(0.00044835),
    real(0.0854), real(0.0249795), real(0.0249795), real(0.0027755), real(0.0027755),
    real(0.054006827), real(0.006000759), real(0.084716593), real(0.037487093), real(0.037487093),
    real(0.037487093), real(0.004165233), real(0.004165233), real(0.004165233), real(0.041652325),
    real(0.041652325), real(0.002098272), real(0.000233141), real(0.003291407), real(0.001213707),
    real(0.001213707), real(0.001213707), real(0.001213707), real(0.000134856), real(0.000134856),
    real(0.000134856), real(0.000134856), real(0.001348563), real(0.001348563),
};
// Has 15 entries. The first is 0.0, and the list ends with 0.012152 four times, then 0.011716.
inline constexpr protocol::Datum kLightEndsFactors[15] = {
    real(0.0), real(0.003972), real(0.012462), real(0.37208), real(0.018988), real(0.215735),
    real(0.058863), real(0.16316), real(0.02627), real(0.06819), real(0.012152), real(0.012152),
    real(0.012152), real(0.012152), real(0.011716),
};
// Four equal quarters, which sum to 1.0.
inline constexpr protocol::Datum kC5Frac[4] = {
    real(0.25), real(0.25), real(0.25), real(0.25),
};

}  // namespace stravane::base_case

// Generated from the model's relations, equation by equation (see
// written_registrations.h for the form); do not edit by hand.
#include "written_registrations.h"

namespace morlith_written {

const std::vector<Statement>& statements() {
  static const std::vector<Statement> table = {
    // Base-curve cumulatives and product lumps.
    {1, 0, 0, 1, {}, {
        eqn(1, 0, "#20 BASE_DELUMP_CUM(1) BASE_DELUMP(1)"),
    }},
    {2, 0, 0, 1, {}, {
        eqn(2, 0, "#20 BASE_SULFUR_CUM(1) #21 BASE_SULFUR(1) BASE_DELUMP(1)"),
    }},
    {3, 0, 0, 1, {}, {
        eqn(3, 0, "#20 BASE_BN_CUM(1) #21 BASE_BN(1) BASE_DELUMP(1)"),
    }},
    {4, 0, 0, 1, {}, {
        eqn(4, 0, "#20 BASE_SG_INV(1) #22 1.0 BASE_SG(1)"),
    }},
    {5, 0, 0, 1, {}, {
        eqn(5, 0, "#20 BASE_SG_INV_CUM(1) #21 BASE_SG_INV(1) BASE_DELUMP(1)"),
    }},
    {6, 2, 53, 5, {}, {
        eqn(6, 0, "#20 BASE_SG_INV(i) #22 1.0 BASE_SG(i)"),
        eqn(7, 1, "#20 BASE_DELUMP_CUM(i) #19 BASE_DELUMP_CUM(i-1) BASE_DELUMP(i)"),
        eqn(8, 2, "#20 BASE_SG_INV_CUM(i) #19 BASE_SG_INV_CUM(i-1) #21 BASE_SG_INV(i) BASE_DELUMP(i)"),
        cond(1, 1, 1, 2, "#9 BASE_DELUMP(i) 0.0"),
        eqn(9, 1, "#20 BASE_DELUMP_CUM(i) #19 1e-06 BASE_DELUMP_CUM(i-1)"),
        eqn(10, 2, "#20 BASE_SG_INV_CUM(i) #19 BASE_SG_INV_CUM(i-1) #21 1e-06 BASE_SG_INV(i)"),
        eqn(11, 3, "#20 BASE_SULFUR_CUM(i) #19 BASE_SULFUR_CUM(i-1) #21 BASE_SULFUR(i) BASE_DELUMP(i)"),
        cond(2, 1, 3, 3, "#5 #9 BASE_SULFUR(i) 0.0 #9 BASE_DELUMP(i) 0.0"),
        eqn(12, 3, "#20 BASE_SULFUR_CUM(i) #19 BASE_SULFUR_CUM(i-1) #21 1e-06 BASE_SULFUR(i)"),
        eqn(13, 4, "#20 BASE_BN_CUM(i) #19 BASE_BN_CUM(i-1) #21 BASE_BN(i) BASE_DELUMP(i)"),
        cond(3, 1, 4, 4, "#5 #9 BASE_BN(i) 0.0 #9 BASE_DELUMP(i) 0.0"),
        eqn(14, 4, "#20 BASE_BN_CUM(i) #19 BASE_BN_CUM(i-1) #21 1e-06 BASE_BN(i)"),
    }},
    {7, 0, 0, 1, {}, {
        eqn(15, 0, "#20 G_RUMP #21 #20 int:1 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4)"),
    }},
    {8, 0, 0, 1, {}, {
        eqn(16, 0, "#20 L_LUMP #19 #19 KINETIC_LUMPS(5) KINETIC_LUMPS(6) #19 #19 KINETIC_LUMPS(7) KINETIC_LUMPS(8) "
            "#19 #19 KINETIC_LUMPS(9) KINETIC_LUMPS(10) KINETIC_LUMPS(11)"),
    }},
    {9, 0, 0, 1, {}, {
        eqn(17, 0, "#20 H_LUMP #19 #19 KINETIC_LUMPS(12) KINETIC_LUMPS(13) #19 #19 KINETIC_LUMPS(14) "
            "KINETIC_LUMPS(15) #19 #19 KINETIC_LUMPS(16) KINETIC_LUMPS(17) #19 #19 KINETIC_LUMPS(18) KINETIC_LUMPS(19) "
            "#19 #19 KINETIC_LUMPS(20) KINETIC_LUMPS(21) KINETIC_LUMPS(22)"),
    }},
    {10, 0, 0, 1, {}, {
        eqn(18, 0, "#20 R_LUMP #19 #19 KINETIC_LUMPS(23) KINETIC_LUMPS(24) #19 #19 KINETIC_LUMPS(25) "
            "KINETIC_LUMPS(26) #19 #19 KINETIC_LUMPS(27) KINETIC_LUMPS(28) #19 #19 KINETIC_LUMPS(29) KINETIC_LUMPS(30) "
            "#19 #19 KINETIC_LUMPS(31) KINETIC_LUMPS(32) #19 #19 KINETIC_LUMPS(33) KINETIC_LUMPS(34) KINETIC_LUMPS(35)"),
    }},
    // Delumping curve.
    {11, 1, 53, 1, {}, {
        eqn(19, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X1"),
        cond(4, 1, 0, 0, "#10 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(20, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #19 #21 0.05 #21 X2 #20 BASE_TEMP(i) NAPHTHA_CUT_PT #21 "
            "0.05 #21 X1 #20 #19 20.0 NAPHTHA_CUT_PT BASE_TEMP(i)"),
        cond(5, 2, 0, 0, "#10 BASE_TEMP(i) #19 20.0 NAPHTHA_CUT_PT"),
        eqn(21, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X2"),
        cond(6, 3, 0, 0, "#10 BASE_TEMP(i) #19 -20.0 LCO_CUT_PT"),
        eqn(22, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #19 #21 0.025 #21 X3 #20 BASE_TEMP(i) #19 -20.0 "
            "LCO_CUT_PT #21 0.025 #21 X2 #20 #19 20.0 LCO_CUT_PT BASE_TEMP(i)"),
        cond(7, 4, 0, 0, "#10 BASE_TEMP(i) #19 20.0 LCO_CUT_PT"),
        eqn(23, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X3"),
        cond(8, 5, 0, 0, "#10 BASE_TEMP(i) #19 -20.0 HCO_CUT_PT"),
        eqn(24, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #19 #21 0.025 #21 X4 #20 BASE_TEMP(i) #19 -20.0 "
            "HCO_CUT_PT #21 0.025 #21 X3 #20 #19 20.0 HCO_CUT_PT BASE_TEMP(i)"),
        cond(9, 6, 0, 0, "#10 BASE_TEMP(i) #19 20.0 HCO_CUT_PT"),
        eqn(25, 0, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X4"),
    }},
    // Lump mass split by cut points.
    {12, 0, 0, 1, {}, {
        eqn(26, 0, "#20 N_LUMP_CUM(1) DELUMPCURVE(1)"),
    }},
    {13, 0, 0, 1, {}, {
        eqn(27, 0, "#1 L_LUMP_CUM(1)"),
    }},
    {14, 0, 0, 1, {}, {
        eqn(28, 0, "#1 H_LUMP_CUM(1)"),
    }},
    {15, 0, 0, 1, {}, {
        eqn(29, 0, "#1 R_LUMP_CUM(1)"),
    }},
    {16, 0, 0, 1, {}, {
        eqn(30, 0, "#20 N_LUMP_NONCUM(1) N_LUMP_CUM(1)"),
    }},
    {17, 0, 0, 1, {}, {
        eqn(31, 0, "#20 L_LUMP_NONCUM(1) L_LUMP_CUM(1)"),
    }},
    {18, 0, 0, 1, {}, {
        eqn(32, 0, "#20 H_LUMP_NONCUM(1) H_LUMP_CUM(1)"),
    }},
    {19, 0, 0, 1, {}, {
        eqn(33, 0, "#20 R_LUMP_NONCUM(1) R_LUMP_CUM(1)"),
    }},
    {20, 2, 53, 8, {}, {
        eqn(34, 0, "#20 N_LUMP_CUM(i) #19 N_LUMP_CUM(i-1) DELUMPCURVE(i)"),
        cond(10, 1, 0, 0, "#10 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(35, 0, "#20 N_LUMP_CUM(i) #19 N_LUMP_CUM(i-1) #21 #22 #20 NAPHTHA_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(11, 2, 0, 0, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(36, 0, "#20 N_LUMP_CUM(i) N_LUMP_CUM(i-1)"),
        eqn(37, 1, "#19 N_LUMP_NONCUM(i) #20 N_LUMP_CUM(i-1) N_LUMP_CUM(i)"),
        eqn(38, 2, "#20 L_LUMP_CUM(i) #19 L_LUMP_CUM(i-1) #21 #22 #20 BASE_TEMP(i) NAPHTHA_CUT_PT #20 BASE_TEMP(i) "
            "BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(13, 2, 2, 2, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(39, 2, "#20 L_LUMP_CUM(i) #19 L_LUMP_CUM(i-1) DELUMPCURVE(i)"),
        cond(12, 1, 2, 2, "#5 #10 BASE_TEMP(i) LCO_CUT_PT #9 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(40, 2, "#20 L_LUMP_CUM(i) #19 L_LUMP_CUM(i-1) #21 #22 #20 LCO_CUT_PT BASE_TEMP(i-1) #20 BASE_TEMP(i) "
            "BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(14, 2, 2, 2, "#5 #9 BASE_TEMP(i) LCO_CUT_PT #10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(41, 2, "#20 L_LUMP_CUM(i) L_LUMP_CUM(i-1)"),
        eqn(42, 3, "#19 L_LUMP_NONCUM(i) #20 L_LUMP_CUM(i-1) L_LUMP_CUM(i)"),
        eqn(43, 4, "#20 H_LUMP_CUM(i) #19 H_LUMP_CUM(i-1) #21 #22 #20 BASE_TEMP(i) LCO_CUT_PT #20 BASE_TEMP(i) "
            "BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(16, 2, 4, 4, "#10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(44, 4, "#20 H_LUMP_CUM(i) #19 H_LUMP_CUM(i-1) DELUMPCURVE(i)"),
        cond(15, 1, 4, 4, "#5 #10 BASE_TEMP(i) HCO_CUT_PT #9 BASE_TEMP(i) LCO_CUT_PT"),
        eqn(45, 4, "#20 H_LUMP_CUM(i) #19 H_LUMP_CUM(i-1) #21 #22 #20 HCO_CUT_PT BASE_TEMP(i-1) #20 BASE_TEMP(i) "
            "BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(17, 2, 4, 4, "#5 #9 BASE_TEMP(i) HCO_CUT_PT #10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(46, 4, "#20 H_LUMP_CUM(i) H_LUMP_CUM(i-1)"),
        eqn(47, 5, "#19 H_LUMP_NONCUM(i) #20 H_LUMP_CUM(i-1) H_LUMP_CUM(i)"),
        eqn(48, 6, "#20 R_LUMP_CUM(i) #19 R_LUMP_CUM(i-1) #21 #22 #20 BASE_TEMP(i) HCO_CUT_PT #20 BASE_TEMP(i) "
            "BASE_TEMP(i-1) DELUMPCURVE(i)"),
        cond(19, 2, 6, 6, "#10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(49, 6, "#20 R_LUMP_CUM(i) #19 R_LUMP_CUM(i-1) DELUMPCURVE(i)"),
        cond(18, 1, 6, 6, "#9 BASE_TEMP(i) HCO_CUT_PT"),
        eqn(50, 6, "#20 R_LUMP_CUM(i) R_LUMP_CUM(i-1)"),
        eqn(51, 7, "#19 R_LUMP_NONCUM(i) #20 R_LUMP_CUM(i-1) R_LUMP_CUM(i)"),
    }},
    // Lump calculated values and biases.
    {21, 0, 0, 1, {}, {
        eqn(52, 0, "#20 G_RUMP_CALC N_LUMP_CUM(53)"),
    }},
    {22, 0, 0, 1, {}, {
        eqn(53, 0, "#20 L_LUMP_CALC L_LUMP_CUM(53)"),
    }},
    {23, 0, 0, 1, {}, {
        eqn(54, 0, "#20 H_LUMP_CALC H_LUMP_CUM(53)"),
    }},
    {24, 0, 0, 1, {}, {
        eqn(55, 0, "#20 R_LUMP_CALC R_LUMP_CUM(53)"),
    }},
    {25, 0, 0, 1, {}, {
        eqn(56, 0, "#19 G_RUMP_BIAS #20 G_RUMP_CALC G_RUMP"),
    }},
    {26, 0, 0, 1, {}, {
        eqn(57, 0, "#19 L_LUMP_BIAS #20 L_LUMP_CALC L_LUMP"),
    }},
    {27, 0, 0, 1, {}, {
        eqn(58, 0, "#19 H_LUMP_BIAS #20 H_LUMP_CALC H_LUMP"),
    }},
    {28, 0, 0, 1, {}, {
        eqn(59, 0, "#19 R_LUMP_BIAS #20 R_LUMP_CALC R_LUMP"),
    }},
    // Measured-value correlations.
    {29, 0, 0, 1, {}, {
        eqn(60, 0, "#20 N_SULFUR_MEAS #21 #21 VBFEEDSULFUR N_SULF_C #19 N_SUL_SUL_MULT #21 N_SUL_CONV_MULT #20 "
            "VBCONV BASECONV"),
    }},
    {30, 0, 0, 1, {}, {
        eqn(61, 0, "#20 L_SULFUR_MEAS #21 #21 VBFEEDSULFUR L_SULF_C #19 L_SUL_SUL_MULT #21 L_SUL_CONV_MULT #20 "
            "VBCONV BASECONV"),
    }},
    {31, 0, 0, 1, {}, {
        eqn(62, 0, "#20 H_SULFUR_MEAS #21 #21 VBFEEDSULFUR H_SULF_C #19 H_SUL_SUL_MULT #21 H_SUL_CONV_MULT #20 "
            "VBCONV BASECONV"),
    }},
    {32, 0, 0, 1, {}, {
        eqn(63, 0, "#20 R_SULFUR_MEAS #22 #20 #20 #20 #20 VBFEEDSULFUR #21 94.1177 KINETIC_LUMPS(1) #21 G_RUMP "
            "N_SULFUR_MEAS #21 L_LUMP L_SULFUR_MEAS #21 H_LUMP H_SULFUR_MEAS R_LUMP"),
    }},
    {33, 0, 0, 1, {}, {
        eqn(64, 0, "#20 N_NIT_MEAS #21 #21 VBFEEDNIT N_NIT_C N_NIT_NIT_MULT"),
    }},
    {34, 0, 0, 1, {}, {
        eqn(65, 0, "#20 L_NIT_MEAS #21 #21 VBFEEDNIT L_NIT_C L_NIT_NIT_MULT"),
    }},
    {35, 0, 0, 1, {}, {
        eqn(66, 0, "#20 H_NIT_MEAS #21 #21 VBFEEDNIT H_NIT_C H_NIT_NIT_MULT"),
    }},
    {36, 0, 0, 1, {}, {
        eqn(67, 0, "#20 R_NIT_MEAS #22 #20 #20 #20 VBFEEDNIT #21 G_RUMP N_NIT_MEAS #21 L_LUMP L_NIT_MEAS #21 H_LUMP "
            "H_NIT_MEAS R_LUMP"),
    }},
    {37, 0, 0, 1, {}, {
        eqn(68, 0, "#20 N_SG_MEAS #19 0.7178 #19 #19 N_SG_C #21 N_SG_CONV_MULT #20 VBCONV BASECONV #19 #21 "
            "N_SG_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_SG_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {38, 0, 0, 1, {}, {
        eqn(69, 0, "#20 L_SG_MEAS #19 0.8556 #19 #19 L_SG_C #21 L_SG_CONV_MULT #20 VBCONV BASECONV #19 #21 "
            "L_SG_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 L_SG_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {39, 0, 0, 1, {}, {
        eqn(70, 0, "#20 H_SG_MEAS #19 0.9193 #19 #19 H_SG_C #21 H_SG_CONV_MULT #20 VBCONV BASECONV #19 #21 "
            "H_SG_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 H_SG_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {40, 0, 0, 1, {}, {
        eqn(71, 0, "#20 R_SG_MEAS #19 1.0457 #19 #19 R_SG_C #21 R_SG_CONV_MULT #20 VBCONV BASECONV #19 #21 "
            "R_SG_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 R_SG_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {41, 0, 0, 1, {}, {
        eqn(72, 0, "#20 N_VISC38_MEAS #19 -1.0988 #19 #19 N_VISC38_C #21 N_VISC38_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 N_VISC38_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_VISC38_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {42, 0, 0, 1, {}, {
        eqn(73, 0, "#20 L_VISC38_MEAS #19 0.2024 #19 #19 L_VISC38_C #21 L_VISC38_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 L_VISC38_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 L_VISC38_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {43, 0, 0, 1, {}, {
        eqn(74, 0, "#20 H_VISC38_MEAS #19 1.6166 #19 #19 H_VISC38_C #21 H_VISC38_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 H_VISC38_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 H_VISC38_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {44, 0, 0, 1, {}, {
        eqn(75, 0, "#20 R_VISC38_MEAS #19 2.5751 #19 #19 R_VISC38_C #21 R_VISC38_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 R_VISC38_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 R_VISC38_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {45, 0, 0, 1, {}, {
        eqn(76, 0, "#20 N_VISC50_MEAS #19 -1.2245 #19 #19 N_VISC50_C #21 N_VISC50_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 N_VISC50_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_VISC50_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {46, 0, 0, 1, {}, {
        eqn(77, 0, "#20 L_VISC50_MEAS #19 0.09303 #19 #19 L_VISC50_C #21 L_VISC50_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 L_VISC50_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 L_VISC50_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {47, 0, 0, 1, {}, {
        eqn(78, 0, "#20 H_VISC50_MEAS #19 1.438 #19 #19 H_VISC50_C #21 H_VISC50_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 H_VISC50_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 H_VISC50_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {48, 0, 0, 1, {}, {
        eqn(79, 0, "#20 R_VISC50_MEAS #19 2.4009 #19 #19 R_VISC50_C #21 R_VISC50_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 R_VISC50_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 R_VISC50_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {49, 0, 0, 1, {}, {
        eqn(80, 0, "#20 N_VISC60_MEAS #19 -1.3434 #19 #19 N_VISC60_C #21 N_VISC60_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 N_VISC60_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_VISC60_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {50, 0, 0, 1, {}, {
        eqn(81, 0, "#20 L_VISC60_MEAS #19 -0.0573 #19 #19 L_VISC60_C #21 L_VISC60_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 L_VISC60_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 L_VISC60_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {51, 0, 0, 1, {}, {
        eqn(82, 0, "#20 H_VISC60_MEAS #19 1.2931 #19 #19 H_VISC60_C #21 H_VISC60_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 H_VISC60_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 H_VISC60_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {52, 0, 0, 1, {}, {
        eqn(83, 0, "#20 R_VISC60_MEAS #19 2.2425 #19 #19 R_VISC60_C #21 R_VISC60_CONV_MULT #20 VBCONV BASECONV #19 "
            "#21 R_VISC60_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 R_VISC60_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {53, 0, 0, 1, {}, {
        eqn(84, 0, "#20 N_VISC100_MEAS #19 -1.90646 #19 #19 N_VISC100_C #21 N_VISC100_CONV_MULT #20 VBCONV BASECONV "
            "#19 #21 N_VISC100_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_VISC100_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {54, 0, 0, 1, {}, {
        eqn(85, 0, "#20 L_VISC100_MEAS #19 -0.4946 #19 #19 L_VISC100_C #21 L_VISC100_CONV_MULT #20 VBCONV BASECONV "
            "#19 #21 L_VISC100_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 L_VISC100_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {55, 0, 0, 1, {}, {
        eqn(86, 0, "#20 H_VISC100_MEAS #19 0.8397 #19 #19 H_VISC100_C #21 H_VISC100_CONV_MULT #20 VBCONV BASECONV "
            "#19 #21 H_VISC100_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 H_VISC100_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    {56, 0, 0, 1, {}, {
        eqn(87, 0, "#20 R_VISC100_MEAS #19 1.8846 #19 #19 R_VISC100_C #21 R_VISC100_CONV_MULT #20 VBCONV BASECONV "
            "#19 #21 R_VISC100_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 R_VISC100_SUL_MULT #20 VBFEEDSULFUR BASEFEEDSULFUR"),
    }},
    // Delumped property curves.
    {57, 1, 53, 8, {}, {
        eqn(88, 0, "#20 DELUMPSULFUR(i) #21 BASE_SULFUR(i) S_X1"),
        eqn(89, 1, "#20 DELUMPBN(i) #21 BASE_BN(i) N_X1"),
        eqn(90, 2, "#20 DELUMPINVSG(i) #21 BASE_SG_INV(i) SG_X1"),
        eqn(91, 3, "#20 DELUMPVISC38(i) #21 BASE_VISC38(i) VISC38_X1"),
        eqn(92, 4, "#20 DELUMPVISC50(i) #21 BASE_VISC50(i) VISC50_X1"),
        eqn(93, 5, "#20 DELUMPVISC60(i) #21 BASE_VISC60(i) VISC60_X1"),
        eqn(94, 6, "#20 DELUMPVISC100(i) #21 BASE_VISC100(i) VISC100_X1"),
        cond(20, 1, 0, 6, "#10 BASE_TEMP(i) 220.0"),
        eqn(95, 0, "#20 DELUMPSULFUR(i) #21 #19 S_X1 #21 0.0035714285714285713 #21 #20 S_X2 S_X1 #19 -220.0 "
            "BASE_TEMP(i) BASE_SULFUR(i)"),
        eqn(96, 1, "#20 DELUMPBN(i) #21 #19 N_X1 #21 0.0035714285714285713 #21 #20 N_X2 N_X1 #19 -220.0 "
            "BASE_TEMP(i) BASE_BN(i)"),
        eqn(97, 2, "#20 DELUMPINVSG(i) #21 #19 SG_X1 #21 0.0035714285714285713 #21 #20 SG_X2 SG_X1 #19 -220.0 "
            "BASE_TEMP(i) BASE_SG_INV(i)"),
        eqn(98, 3, "#20 DELUMPVISC38(i) #21 #19 VISC38_X1 #21 0.0035714285714285713 #21 #20 VISC38_X2 VISC38_X1 #19 "
            "-220.0 BASE_TEMP(i) BASE_VISC38(i)"),
        eqn(99, 4, "#20 DELUMPVISC50(i) #21 #19 VISC50_X1 #21 0.0035714285714285713 #21 #20 VISC50_X2 VISC50_X1 #19 "
            "-220.0 BASE_TEMP(i) BASE_VISC50(i)"),
        eqn(100, 5, "#20 DELUMPVISC60(i) #21 #19 VISC60_X1 #21 0.0035714285714285713 #21 #20 VISC60_X2 VISC60_X1 "
            "#19 -220.0 BASE_TEMP(i) BASE_VISC60(i)"),
        eqn(101, 6, "#20 DELUMPVISC100(i) #21 #19 VISC100_X1 #21 0.0035714285714285713 #21 #20 VISC100_X2 "
            "VISC100_X1 #19 -220.0 BASE_TEMP(i) BASE_VISC100(i)"),
        cond(21, 2, 0, 6, "#10 BASE_TEMP(i) 500.0"),
        eqn(102, 0, "#20 DELUMPSULFUR(i) #21 #19 S_X2 #21 0.0033333333333333335 #21 #20 S_X3 S_X2 #19 -500.0 "
            "BASE_TEMP(i) BASE_SULFUR(i)"),
        eqn(103, 1, "#20 DELUMPBN(i) #21 #19 N_X2 #21 0.0033333333333333335 #21 #20 N_X3 N_X2 #19 -500.0 "
            "BASE_TEMP(i) BASE_BN(i)"),
        eqn(104, 2, "#20 DELUMPINVSG(i) #21 #19 SG_X2 #21 0.0033333333333333335 #21 #20 SG_X3 SG_X2 #19 -500.0 "
            "BASE_TEMP(i) BASE_SG_INV(i)"),
        eqn(105, 3, "#20 DELUMPVISC38(i) #21 #19 VISC38_X2 #21 0.0033333333333333335 #21 #20 VISC38_X3 VISC38_X2 "
            "#19 -500.0 BASE_TEMP(i) BASE_VISC38(i)"),
        eqn(106, 4, "#20 DELUMPVISC50(i) #21 #19 VISC50_X2 #21 0.0033333333333333335 #21 #20 VISC50_X3 VISC50_X2 "
            "#19 -500.0 BASE_TEMP(i) BASE_VISC50(i)"),
        eqn(107, 5, "#20 DELUMPVISC60(i) #21 #19 VISC60_X2 #21 0.0033333333333333335 #21 #20 VISC60_X3 VISC60_X2 "
            "#19 -500.0 BASE_TEMP(i) BASE_VISC60(i)"),
        eqn(108, 6, "#20 DELUMPVISC100(i) #21 #19 VISC100_X2 #21 0.0033333333333333335 #21 #20 VISC100_X3 "
            "VISC100_X2 #19 -500.0 BASE_TEMP(i) BASE_VISC100(i)"),
        cond(22, 3, 0, 6, "#10 BASE_TEMP(i) 800.0"),
        eqn(109, 0, "#20 DELUMPSULFUR(i) #21 #19 S_X3 #21 0.005 #21 #20 S_X4 S_X3 #19 -800.0 BASE_TEMP(i) "
            "BASE_SULFUR(i)"),
        eqn(110, 1, "#20 DELUMPBN(i) #21 #19 N_X3 #21 0.005 #21 #20 N_X4 N_X3 #19 -800.0 BASE_TEMP(i) BASE_BN(i)"),
        eqn(111, 2, "#20 DELUMPINVSG(i) #21 #19 SG_X3 #21 0.005 #21 #20 SG_X4 SG_X3 #19 -800.0 BASE_TEMP(i) "
            "BASE_SG_INV(i)"),
        eqn(112, 3, "#20 DELUMPVISC38(i) #21 #19 VISC38_X3 #21 0.005 #21 #20 VISC38_X4 VISC38_X3 #19 -800.0 "
            "BASE_TEMP(i) BASE_VISC38(i)"),
        eqn(113, 4, "#20 DELUMPVISC50(i) #21 #19 VISC50_X3 #21 0.005 #21 #20 VISC50_X4 VISC50_X3 #19 -800.0 "
            "BASE_TEMP(i) BASE_VISC50(i)"),
        eqn(114, 5, "#20 DELUMPVISC60(i) #21 #19 VISC60_X3 #21 0.005 #21 #20 VISC60_X4 VISC60_X3 #19 -800.0 "
            "BASE_TEMP(i) BASE_VISC60(i)"),
        eqn(115, 6, "#20 DELUMPVISC100(i) #21 #19 VISC100_X3 #21 0.005 #21 #20 VISC100_X4 VISC100_X3 #19 -800.0 "
            "BASE_TEMP(i) BASE_VISC100(i)"),
        cond(23, 4, 0, 6, "#10 BASE_TEMP(i) 1000.0"),
        eqn(116, 0, "#20 DELUMPSULFUR(i) #21 BASE_SULFUR(i) S_X4"),
        eqn(117, 1, "#20 DELUMPBN(i) #21 BASE_BN(i) N_X4"),
        eqn(118, 2, "#20 DELUMPINVSG(i) #21 BASE_SG_INV(i) SG_X4"),
        eqn(119, 3, "#20 DELUMPVISC38(i) #21 BASE_VISC38(i) VISC38_X4"),
        eqn(120, 4, "#20 DELUMPVISC50(i) #21 BASE_VISC50(i) VISC50_X4"),
        eqn(121, 5, "#20 DELUMPVISC60(i) #21 BASE_VISC60(i) VISC60_X4"),
        eqn(122, 6, "#20 DELUMPVISC100(i) #21 BASE_VISC100(i) VISC100_X4"),
        eqn(123, 7, "#20 DELUMPSG(i) #22 1.0 DELUMPINVSG(i)"),
    }},
    // Twu molecular weight.
    {58, 1, 53, 135, {2, 20, 18, 6}, {
        eqn(124, 0, "#20 MW_TWU_TBR(i) #19 459.67 BASE_TEMP(i)"),
        eqn(125, 1, "#19 MW_TWU_XT(i) #19 -1.0 #21 0.0005 #39 #19 -2400.0 #21 2.0 MW_TWU_TBR(i)"),
        eqn(126, 2, "#19 MW_TWU_FTB(i) #20 #21 0.153607 #24 MW_TWU_XT(i) 6.0 #19 #21 -0.155926 #21 MW_TWU_XT(i) "
            "MW_TWU_XT(i) #21 0.361925 #21 #21 MW_TWU_XT(i) MW_TWU_XT(i) MW_TWU_XT(i)"),
        eqn(127, 3, "#20 MW_TWU_TBR2(i) #21 MW_TWU_TBR(i) #19 1.0 #21 0.5 #19 MW_TWU_FTB(i) #39 MW_TWU_FTB(i)"),
        eqn(128, 4, "#19 -4.698970004 MW_TWU_MW0(i)"),
        cond(24, 1, 4, 4, "#9 MW_TWU_TBR2(i) 2000.0"),
        eqn(129, 4, "#20 MW_TWU_MW0(i) #37 #22 MW_TWU_TBR2(i) #20 10.44 #21 0.0052 MW_TWU_TBR2(i)"),
        eqn(130, 5, "#20 MW_TWU_SQTBR(i) #35 MW_TWU_TBR2(i)"),
        eqn(131, 6, "#20 MW_TWU_SPGR(i) #99 #21 1.0020161567089139 DELUMPSG(i) 1.394"),
        eqn(132, 7, "#20 MW_TWU_TBTC(i) #19 #20 #19 0.533272 #19 #21 0.000191017 MW_TWU_TBR2(i) #21 7.79681e-08 #21 "
            "MW_TWU_TBR2(i) MW_TWU_TBR2(i) #21 2.84376e-11 #21 #21 MW_TWU_TBR2(i) MW_TWU_TBR2(i) MW_TWU_TBR2(i) #21 "
            "95.9468 #24 #22 100.0 MW_TWU_TBR2(i) 13.0"),
        eqn(133, 8, "#20 MW_TWU_ALPHA(i) #98 #20 1.0 MW_TWU_TBTC(i) 0.0001"),
        eqn(134, 9, "#19 #19 #21 #19 3.36159 #21 13749.5 #24 MW_TWU_ALPHA(i) 9.0 #24 MW_TWU_ALPHA(i) 3.0 "
            "MW_TWU_SGPAR(i) #19 -0.843593 #21 0.128624 MW_TWU_ALPHA(i)"),
        eqn(135, 10, "#20 MW_TWU_DELG(i) #19 -1.0 #36 #21 5.0 #20 MW_TWU_SGPAR(i) MW_TWU_SPGR(i)"),
        eqn(136, 11, "#20 MW_TWU_FUNM(i) #40 #22 #19 1.0 #21 2.0 #19 #21 MW_TWU_DELG(i) #39 #20 0.012342 #22 "
            "0.328086 MW_TWU_SQTBR(i) #21 MW_TWU_DELG(i) #19 -0.0175691 #22 0.193168 MW_TWU_SQTBR(i) #20 1.0 #21 2.0 "
            "#19 #21 MW_TWU_DELG(i) #39 #20 0.012342 #22 0.328086 MW_TWU_SQTBR(i) #21 MW_TWU_DELG(i) #19 -0.0175691 #22 "
            "0.193168 MW_TWU_SQTBR(i)"),
        eqn(137, 12, "#20 MW_TWU_MW01(i,1) MW_TWU_MW0(i)"),
        eqn(138, 13, "#20 MW_TWU_MW02(i,1) #21 MW_TWU_MW01(i,1) MW_TWU_MW01(i,1)"),
        eqn(139, 14, "#20 MW_TWU_TERM1(i,1) #36 #20 #20 #20 #19 5.71419 #21 2.71579 MW_TWU_MW01(i,1) #21 0.28659 "
            "MW_TWU_MW02(i,1) #22 39.8544 MW_TWU_MW01(i,1) #22 0.122488 MW_TWU_MW02(i,1)"),
        eqn(140, 15, "#19 MW_TWU_FUN(i,1) #20 MW_TWU_TBR2(i) #19 #20 MW_TWU_TERM1(i,1) #21 24.7522 MW_TWU_MW01(i,1) "
            "#21 35.3155 MW_TWU_MW02(i,1)"),
        eqn(141, 16, "#1 MW_TWU_DFUN(i,1)"),
        // Step 1 within the tolerance keeps its starting value, MW_TWU_MW(i,1) = MW_TWU_MW0(i),
        // as the residual and the nonzeros of the row have it.
        eqn(142, 17, "#20 MW_TWU_MW(i,1) MW_TWU_MW0(i)"),
        cond(25, 1, 16, 17, "#10 #39 MW_TWU_FUN(i,1) 0.0001"),
        eqn(143, 16, "#20 MW_TWU_DFUN(i,1) #19 -24.7522 #19 #21 MW_TWU_TERM1(i,1) #19 #19 #20 2.71579 #21 0.57318 "
            "MW_TWU_MW01(i,1) #22 39.8544 MW_TWU_MW02(i,1) #22 #22 0.061244 MW_TWU_MW02(i,1) MW_TWU_MW01(i,1) #21 "
            "70.631 MW_TWU_MW01(i,1)"),
        eqn(144, 17, "#19 MW_TWU_MW(i,1) #20 #22 MW_TWU_FUN(i,1) MW_TWU_DFUN(i,1) MW_TWU_MW01(i,1)"),
        step(145, 0, "#20 MW_TWU_MW01(i,j) MW_TWU_MW(i,j-1)"),
        step(146, 1, "#20 MW_TWU_MW02(i,j) #21 MW_TWU_MW01(i,j) MW_TWU_MW01(i,j)"),
        step(147, 2, "#20 MW_TWU_TERM1(i,j) #36 #20 #20 #20 #19 5.71419 #21 2.71579 MW_TWU_MW01(i,j) #21 0.28659 "
            "MW_TWU_MW02(i,j) #22 39.8544 MW_TWU_MW01(i,j) #22 0.122488 MW_TWU_MW02(i,j)"),
        step(148, 3, "#19 MW_TWU_FUN(i,j) #20 MW_TWU_TBR2(i) #19 #20 MW_TWU_TERM1(i,j) #21 24.7522 MW_TWU_MW01(i,j) "
            "#21 35.3155 MW_TWU_MW02(i,j)"),
        step(149, 4, "#1 MW_TWU_DFUN(i,j)"),
        step(150, 5, "#20 MW_TWU_MW(i,j) MW_TWU_MW(i,j-1)"),
        stepCond(26, 1, 4, 5, "#6 #10 #39 MW_TWU_FUN(i,j) 0.0001 #10 #39 MW_TWU_FUN(i,j-1) 0.0001"),
        step(151, 4, "#20 MW_TWU_DFUN(i,j) #19 -24.7522 #19 #21 MW_TWU_TERM1(i,j) #19 #19 #20 2.71579 #21 0.57318 "
            "MW_TWU_MW01(i,j) #22 39.8544 MW_TWU_MW02(i,j) #22 #22 0.061244 MW_TWU_MW02(i,j) MW_TWU_MW01(i,j) #21 "
            "70.631 MW_TWU_MW01(i,j)"),
        step(152, 5, "#19 MW_TWU_MW(i,j) #20 #22 MW_TWU_FUN(i,j) MW_TWU_DFUN(i,j) MW_TWU_MW01(i,j)"),
        eqn(153, 132, "#20 DELUMPMW(i) #36 #21 MW_TWU_FUNM(i) MW_TWU_MW(i,20)"),
        eqn(154, 133, "#20 DELUMPOVERMW(i) #22 DELUMPCURVE(i) DELUMPMW(i)"),
        atFirst(155, 134, "#20 MEANMW_CUM(i) DELUMPOVERMW(i)"),
        afterFirst(156, 134, "#20 MEANMW_CUM(i) #19 MEANMW_CUM(i-1) DELUMPOVERMW(i)"),
    }},
    // Mole curve and lump mole split.
    {59, 1, 53, 1, {}, {
        eqn(157, 0, "#20 DELUMPMOLECURVE(i) #22 DELUMPOVERMW(i) MEANMW_CUM(53)"),
    }},
    {60, 0, 0, 1, {}, {
        eqn(158, 0, "#20 N_LUMP_MOLE_CUM(1) DELUMPMOLECURVE(1)"),
    }},
    {61, 0, 0, 1, {}, {
        eqn(159, 0, "#1 L_LUMP_MOLE_CUM(1)"),
    }},
    {62, 0, 0, 1, {}, {
        eqn(160, 0, "#1 H_LUMP_MOLE_CUM(1)"),
    }},
    {63, 0, 0, 1, {}, {
        eqn(161, 0, "#1 R_LUMP_MOLE_CUM(1)"),
    }},
    {64, 0, 0, 1, {}, {
        eqn(162, 0, "#20 N_LUMP_MOLE(1) N_LUMP_MOLE_CUM(1)"),
    }},
    {65, 0, 0, 1, {}, {
        eqn(163, 0, "#20 L_LUMP_MOLE(1) L_LUMP_MOLE_CUM(1)"),
    }},
    {66, 0, 0, 1, {}, {
        eqn(164, 0, "#20 H_LUMP_MOLE(1) H_LUMP_MOLE_CUM(1)"),
    }},
    {67, 0, 0, 1, {}, {
        eqn(165, 0, "#20 R_LUMP_MOLE(1) R_LUMP_MOLE_CUM(1)"),
    }},
    {68, 2, 53, 8, {}, {
        eqn(166, 0, "#20 N_LUMP_MOLE_CUM(i) #19 N_LUMP_MOLE_CUM(i-1) DELUMPMOLECURVE(i)"),
        cond(28, 1, 0, 0, "#10 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(167, 0, "#20 N_LUMP_MOLE_CUM(i) #19 N_LUMP_MOLE_CUM(i-1) #21 #22 #20 NAPHTHA_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(29, 2, 0, 0, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(168, 0, "#20 N_LUMP_MOLE_CUM(i) N_LUMP_MOLE_CUM(i-1)"),
        eqn(169, 1, "#19 N_LUMP_MOLE(i) #20 N_LUMP_MOLE_CUM(i-1) N_LUMP_MOLE_CUM(i)"),
        eqn(170, 2, "#20 L_LUMP_MOLE_CUM(i) #19 L_LUMP_MOLE_CUM(i-1) #21 #22 #20 BASE_TEMP(i) NAPHTHA_CUT_PT #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(31, 2, 2, 2, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(171, 2, "#20 L_LUMP_MOLE_CUM(i) #19 L_LUMP_MOLE_CUM(i-1) DELUMPMOLECURVE(i)"),
        cond(30, 1, 2, 2, "#5 #10 BASE_TEMP(i) LCO_CUT_PT #9 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(172, 2, "#20 L_LUMP_MOLE_CUM(i) #19 L_LUMP_MOLE_CUM(i-1) #21 #22 #20 LCO_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(32, 2, 2, 2, "#5 #9 BASE_TEMP(i) LCO_CUT_PT #10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(173, 2, "#20 L_LUMP_MOLE_CUM(i) L_LUMP_MOLE_CUM(i-1)"),
        eqn(174, 3, "#19 L_LUMP_MOLE(i) #20 L_LUMP_MOLE_CUM(i-1) L_LUMP_MOLE_CUM(i)"),
        eqn(175, 4, "#20 H_LUMP_MOLE_CUM(i) #19 H_LUMP_MOLE_CUM(i-1) #21 #22 #20 BASE_TEMP(i) LCO_CUT_PT #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(34, 2, 4, 4, "#10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(176, 4, "#20 H_LUMP_MOLE_CUM(i) #19 H_LUMP_MOLE_CUM(i-1) DELUMPMOLECURVE(i)"),
        cond(33, 1, 4, 4, "#5 #10 BASE_TEMP(i) HCO_CUT_PT #9 BASE_TEMP(i) LCO_CUT_PT"),
        eqn(177, 4, "#20 H_LUMP_MOLE_CUM(i) #19 H_LUMP_MOLE_CUM(i-1) #21 #22 #20 HCO_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(35, 2, 4, 4, "#5 #9 BASE_TEMP(i) HCO_CUT_PT #10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(178, 4, "#20 H_LUMP_MOLE_CUM(i) H_LUMP_MOLE_CUM(i-1)"),
        eqn(179, 5, "#19 H_LUMP_MOLE(i) #20 H_LUMP_MOLE_CUM(i-1) H_LUMP_MOLE_CUM(i)"),
        eqn(180, 6, "#20 R_LUMP_MOLE_CUM(i) #19 R_LUMP_MOLE_CUM(i-1) #21 #22 #20 BASE_TEMP(i) HCO_CUT_PT #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPMOLECURVE(i)"),
        cond(37, 2, 6, 6, "#10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(181, 6, "#20 R_LUMP_MOLE_CUM(i) #19 R_LUMP_MOLE_CUM(i-1) DELUMPMOLECURVE(i)"),
        cond(36, 1, 6, 6, "#9 BASE_TEMP(i) HCO_CUT_PT"),
        eqn(182, 6, "#20 R_LUMP_MOLE_CUM(i) R_LUMP_MOLE_CUM(i-1)"),
        eqn(183, 7, "#19 R_LUMP_MOLE(i) #20 R_LUMP_MOLE_CUM(i-1) R_LUMP_MOLE_CUM(i)"),
    }},
    // Lump molar volumes.
    {69, 0, 0, 1, {}, {
        eqn(184, 0, "#20 N_LUMP_MOLEVOL(1) #22 #21 N_LUMP_MOLE(1) DELUMPMW(1) #21 998.9993 DELUMPSG(1)"),
    }},
    {70, 0, 0, 1, {}, {
        eqn(185, 0, "#20 L_LUMP_MOLEVOL(1) #22 #21 L_LUMP_MOLE(1) DELUMPMW(1) #21 998.9993 DELUMPSG(1)"),
    }},
    {71, 0, 0, 1, {}, {
        eqn(186, 0, "#20 H_LUMP_MOLEVOL(1) #22 #21 H_LUMP_MOLE(1) DELUMPMW(1) #21 998.9993 DELUMPSG(1)"),
    }},
    {72, 0, 0, 1, {}, {
        eqn(187, 0, "#20 R_LUMP_MOLEVOL(1) #22 #21 R_LUMP_MOLE(1) DELUMPMW(1) #21 998.9993 DELUMPSG(1)"),
    }},
    {73, 0, 0, 1, {}, {
        eqn(188, 0, "#20 N_MEANMOLEVOL_CUM(1) N_LUMP_MOLEVOL(1)"),
    }},
    {74, 0, 0, 1, {}, {
        eqn(189, 0, "#20 L_MEANMOLEVOL_CUM(1) L_LUMP_MOLEVOL(1)"),
    }},
    {75, 0, 0, 1, {}, {
        eqn(190, 0, "#20 H_MEANMOLEVOL_CUM(1) H_LUMP_MOLEVOL(1)"),
    }},
    {76, 0, 0, 1, {}, {
        eqn(191, 0, "#20 R_MEANMOLEVOL_CUM(1) R_LUMP_MOLEVOL(1)"),
    }},
    {77, 2, 53, 8, {}, {
        eqn(192, 0, "#20 N_LUMP_MOLEVOL(i) #22 #21 N_LUMP_MOLE(i) DELUMPMW(i) #21 998.9993 DELUMPSG(i)"),
        eqn(193, 1, "#20 L_LUMP_MOLEVOL(i) #22 #21 L_LUMP_MOLE(i) DELUMPMW(i) #21 998.9993 DELUMPSG(i)"),
        eqn(194, 2, "#20 H_LUMP_MOLEVOL(i) #22 #21 H_LUMP_MOLE(i) DELUMPMW(i) #21 998.9993 DELUMPSG(i)"),
        eqn(195, 3, "#20 R_LUMP_MOLEVOL(i) #22 #21 R_LUMP_MOLE(i) DELUMPMW(i) #21 998.9993 DELUMPSG(i)"),
        eqn(196, 4, "#20 N_MEANMOLEVOL_CUM(i) #19 N_MEANMOLEVOL_CUM(i-1) N_LUMP_MOLEVOL(i)"),
        eqn(197, 5, "#20 L_MEANMOLEVOL_CUM(i) #19 L_MEANMOLEVOL_CUM(i-1) L_LUMP_MOLEVOL(i)"),
        eqn(198, 6, "#20 H_MEANMOLEVOL_CUM(i) #19 H_MEANMOLEVOL_CUM(i-1) H_LUMP_MOLEVOL(i)"),
        eqn(199, 7, "#20 R_MEANMOLEVOL_CUM(i) #19 R_MEANMOLEVOL_CUM(i-1) R_LUMP_MOLEVOL(i)"),
    }},
    {78, 1, 53, 4, {}, {
        eqn(200, 0, "#20 N_LUMP_MOLEVOLFRAC(i) #22 N_LUMP_MOLEVOL(i) N_MEANMOLEVOL_CUM(53)"),
        eqn(201, 1, "#20 L_LUMP_MOLEVOLFRAC(i) #22 L_LUMP_MOLEVOL(i) L_MEANMOLEVOL_CUM(53)"),
        eqn(202, 2, "#20 H_LUMP_MOLEVOLFRAC(i) #22 H_LUMP_MOLEVOL(i) H_MEANMOLEVOL_CUM(53)"),
        eqn(203, 3, "#20 R_LUMP_MOLEVOLFRAC(i) #22 R_LUMP_MOLEVOL(i) R_MEANMOLEVOL_CUM(53)"),
    }},
    // Lump property cumulatives.
    {79, 0, 0, 1, {}, {
        eqn(204, 0, "#20 N_SULFUR_CUM(1) #21 DELUMPSULFUR(1) N_LUMP_NONCUM(1)"),
    }},
    {80, 0, 0, 1, {}, {
        eqn(205, 0, "#20 L_SULFUR_CUM(1) #21 DELUMPSULFUR(1) L_LUMP_NONCUM(1)"),
    }},
    {81, 0, 0, 1, {}, {
        eqn(206, 0, "#20 H_SULFUR_CUM(1) #21 DELUMPSULFUR(1) H_LUMP_NONCUM(1)"),
    }},
    {82, 0, 0, 1, {}, {
        eqn(207, 0, "#20 R_SULFUR_CUM(1) #21 DELUMPSULFUR(1) R_LUMP_NONCUM(1)"),
    }},
    {83, 0, 0, 1, {}, {
        eqn(208, 0, "#20 N_NIT_CUM(1) #21 DELUMPBN(1) N_LUMP_NONCUM(1)"),
    }},
    {84, 0, 0, 1, {}, {
        eqn(209, 0, "#20 L_NIT_CUM(1) #21 DELUMPBN(1) L_LUMP_NONCUM(1)"),
    }},
    {85, 0, 0, 1, {}, {
        eqn(210, 0, "#20 H_NIT_CUM(1) #21 DELUMPBN(1) H_LUMP_NONCUM(1)"),
    }},
    {86, 0, 0, 1, {}, {
        eqn(211, 0, "#20 R_NIT_CUM(1) #21 DELUMPBN(1) R_LUMP_NONCUM(1)"),
    }},
    {87, 0, 0, 1, {}, {
        eqn(212, 0, "#20 N_INVSG_CUM(1) #21 DELUMPINVSG(1) N_LUMP_NONCUM(1)"),
    }},
    {88, 0, 0, 1, {}, {
        eqn(213, 0, "#20 L_INVSG_CUM(1) #21 DELUMPINVSG(1) L_LUMP_NONCUM(1)"),
    }},
    {89, 0, 0, 1, {}, {
        eqn(214, 0, "#20 H_INVSG_CUM(1) #21 DELUMPINVSG(1) H_LUMP_NONCUM(1)"),
    }},
    {90, 0, 0, 1, {}, {
        eqn(215, 0, "#20 R_INVSG_CUM(1) #21 DELUMPINVSG(1) R_LUMP_NONCUM(1)"),
    }},
    {91, 0, 0, 1, {}, {
        eqn(216, 0, "#20 N_VBI38_CUM(1) #21 DELUMPVISC38(1) N_LUMP_MOLEVOLFRAC(1)"),
    }},
    {92, 0, 0, 1, {}, {
        eqn(217, 0, "#20 L_VBI38_CUM(1) #21 DELUMPVISC38(1) L_LUMP_MOLEVOLFRAC(1)"),
    }},
    {93, 0, 0, 1, {}, {
        eqn(218, 0, "#20 H_VBI38_CUM(1) #21 DELUMPVISC38(1) H_LUMP_MOLEVOLFRAC(1)"),
    }},
    {94, 0, 0, 1, {}, {
        eqn(219, 0, "#20 R_VBI38_CUM(1) #21 DELUMPVISC38(1) R_LUMP_MOLEVOLFRAC(1)"),
    }},
    {95, 0, 0, 1, {}, {
        eqn(220, 0, "#20 N_VBI50_CUM(1) #21 DELUMPVISC50(1) N_LUMP_MOLEVOLFRAC(1)"),
    }},
    {96, 0, 0, 1, {}, {
        eqn(221, 0, "#20 L_VBI50_CUM(1) #21 DELUMPVISC50(1) L_LUMP_MOLEVOLFRAC(1)"),
    }},
    {97, 0, 0, 1, {}, {
        eqn(222, 0, "#20 H_VBI50_CUM(1) #21 DELUMPVISC50(1) H_LUMP_MOLEVOLFRAC(1)"),
    }},
    {98, 0, 0, 1, {}, {
        eqn(223, 0, "#20 R_VBI50_CUM(1) #21 DELUMPVISC50(1) R_LUMP_MOLEVOLFRAC(1)"),
    }},
    {99, 0, 0, 1, {}, {
        eqn(224, 0, "#20 N_VBI60_CUM(1) #21 DELUMPVISC60(1) N_LUMP_MOLEVOLFRAC(1)"),
    }},
    {100, 0, 0, 1, {}, {
        eqn(225, 0, "#20 L_VBI60_CUM(1) #21 DELUMPVISC60(1) L_LUMP_MOLEVOLFRAC(1)"),
    }},
    {101, 0, 0, 1, {}, {
        eqn(226, 0, "#20 H_VBI60_CUM(1) #21 DELUMPVISC60(1) H_LUMP_MOLEVOLFRAC(1)"),
    }},
    {102, 0, 0, 1, {}, {
        eqn(227, 0, "#20 R_VBI60_CUM(1) #21 DELUMPVISC60(1) R_LUMP_MOLEVOLFRAC(1)"),
    }},
    {103, 0, 0, 1, {}, {
        eqn(228, 0, "#20 N_VBI100_CUM(1) #21 DELUMPVISC100(1) N_LUMP_MOLEVOLFRAC(1)"),
    }},
    {104, 0, 0, 1, {}, {
        eqn(229, 0, "#20 L_VBI100_CUM(1) #21 DELUMPVISC100(1) L_LUMP_MOLEVOLFRAC(1)"),
    }},
    {105, 0, 0, 1, {}, {
        eqn(230, 0, "#20 H_VBI100_CUM(1) #21 DELUMPVISC100(1) H_LUMP_MOLEVOLFRAC(1)"),
    }},
    {106, 0, 0, 1, {}, {
        eqn(231, 0, "#20 R_VBI100_CUM(1) #21 DELUMPVISC100(1) R_LUMP_MOLEVOLFRAC(1)"),
    }},
    {107, 2, 53, 28, {}, {
        eqn(232, 0, "#20 N_SULFUR_CUM(i) #19 N_SULFUR_CUM(i-1) #21 DELUMPSULFUR(i) N_LUMP_NONCUM(i)"),
        eqn(233, 1, "#20 L_SULFUR_CUM(i) #19 L_SULFUR_CUM(i-1) #21 DELUMPSULFUR(i) L_LUMP_NONCUM(i)"),
        eqn(234, 2, "#20 H_SULFUR_CUM(i) #19 H_SULFUR_CUM(i-1) #21 DELUMPSULFUR(i) H_LUMP_NONCUM(i)"),
        eqn(235, 3, "#20 R_SULFUR_CUM(i) #19 R_SULFUR_CUM(i-1) #21 DELUMPSULFUR(i) R_LUMP_NONCUM(i)"),
        eqn(236, 4, "#20 N_NIT_CUM(i) #19 N_NIT_CUM(i-1) #21 DELUMPBN(i) N_LUMP_NONCUM(i)"),
        eqn(237, 5, "#20 L_NIT_CUM(i) #19 L_NIT_CUM(i-1) #21 DELUMPBN(i) L_LUMP_NONCUM(i)"),
        eqn(238, 6, "#20 H_NIT_CUM(i) #19 H_NIT_CUM(i-1) #21 DELUMPBN(i) H_LUMP_NONCUM(i)"),
        eqn(239, 7, "#20 R_NIT_CUM(i) #19 R_NIT_CUM(i-1) #21 DELUMPBN(i) R_LUMP_NONCUM(i)"),
        eqn(240, 8, "#20 N_INVSG_CUM(i) #19 N_INVSG_CUM(i-1) #21 DELUMPINVSG(i) N_LUMP_NONCUM(i)"),
        eqn(241, 9, "#20 L_INVSG_CUM(i) #19 L_INVSG_CUM(i-1) #21 DELUMPINVSG(i) L_LUMP_NONCUM(i)"),
        eqn(242, 10, "#20 H_INVSG_CUM(i) #19 H_INVSG_CUM(i-1) #21 DELUMPINVSG(i) H_LUMP_NONCUM(i)"),
        eqn(243, 11, "#20 R_INVSG_CUM(i) #19 R_INVSG_CUM(i-1) #21 DELUMPINVSG(i) R_LUMP_NONCUM(i)"),
        eqn(244, 12, "#20 N_VBI38_CUM(i) #19 N_VBI38_CUM(i-1) #21 DELUMPVISC38(i) N_LUMP_MOLEVOLFRAC(i)"),
        eqn(245, 13, "#20 L_VBI38_CUM(i) #19 L_VBI38_CUM(i-1) #21 DELUMPVISC38(i) L_LUMP_MOLEVOLFRAC(i)"),
        eqn(246, 14, "#20 H_VBI38_CUM(i) #19 H_VBI38_CUM(i-1) #21 DELUMPVISC38(i) H_LUMP_MOLEVOLFRAC(i)"),
        eqn(247, 15, "#20 R_VBI38_CUM(i) #19 R_VBI38_CUM(i-1) #21 DELUMPVISC38(i) R_LUMP_MOLEVOLFRAC(i)"),
        eqn(248, 16, "#20 N_VBI50_CUM(i) #19 N_VBI50_CUM(i-1) #21 DELUMPVISC50(i) N_LUMP_MOLEVOLFRAC(i)"),
        eqn(249, 17, "#20 L_VBI50_CUM(i) #19 L_VBI50_CUM(i-1) #21 DELUMPVISC50(i) L_LUMP_MOLEVOLFRAC(i)"),
        eqn(250, 18, "#20 H_VBI50_CUM(i) #19 H_VBI50_CUM(i-1) #21 DELUMPVISC50(i) H_LUMP_MOLEVOLFRAC(i)"),
        eqn(251, 19, "#20 R_VBI50_CUM(i) #19 R_VBI50_CUM(i-1) #21 DELUMPVISC50(i) R_LUMP_MOLEVOLFRAC(i)"),
        eqn(252, 20, "#20 N_VBI60_CUM(i) #19 N_VBI60_CUM(i-1) #21 DELUMPVISC60(i) N_LUMP_MOLEVOLFRAC(i)"),
        eqn(253, 21, "#20 L_VBI60_CUM(i) #19 L_VBI60_CUM(i-1) #21 DELUMPVISC60(i) L_LUMP_MOLEVOLFRAC(i)"),
        eqn(254, 22, "#20 H_VBI60_CUM(i) #19 H_VBI60_CUM(i-1) #21 DELUMPVISC60(i) H_LUMP_MOLEVOLFRAC(i)"),
        eqn(255, 23, "#20 R_VBI60_CUM(i) #19 R_VBI60_CUM(i-1) #21 DELUMPVISC60(i) R_LUMP_MOLEVOLFRAC(i)"),
        eqn(256, 24, "#20 N_VBI100_CUM(i) #19 N_VBI100_CUM(i-1) #21 DELUMPVISC100(i) N_LUMP_MOLEVOLFRAC(i)"),
        eqn(257, 25, "#20 L_VBI100_CUM(i) #19 L_VBI100_CUM(i-1) #21 DELUMPVISC100(i) L_LUMP_MOLEVOLFRAC(i)"),
        eqn(258, 26, "#20 H_VBI100_CUM(i) #19 H_VBI100_CUM(i-1) #21 DELUMPVISC100(i) H_LUMP_MOLEVOLFRAC(i)"),
        eqn(259, 27, "#20 R_VBI100_CUM(i) #19 R_VBI100_CUM(i-1) #21 DELUMPVISC100(i) R_LUMP_MOLEVOLFRAC(i)"),
    }},
    // Predicted values and biases.
    {108, 0, 0, 1, {}, {
        eqn(260, 0, "#20 N_SULFUR_PRED #22 N_SULFUR_CUM(53) G_RUMP_CALC"),
    }},
    {109, 0, 0, 1, {}, {
        eqn(261, 0, "#20 L_SULFUR_PRED #22 L_SULFUR_CUM(53) L_LUMP_CALC"),
    }},
    {110, 0, 0, 1, {}, {
        eqn(262, 0, "#20 H_SULFUR_PRED #22 H_SULFUR_CUM(53) H_LUMP_CALC"),
    }},
    {111, 0, 0, 1, {}, {
        eqn(263, 0, "#20 R_SULFUR_PRED #22 R_SULFUR_CUM(53) R_LUMP_CALC"),
    }},
    {112, 0, 0, 1, {}, {
        eqn(264, 0, "#19 N_SULFUR_BIAS #20 N_SULFUR_PRED N_SULFUR_MEAS"),
    }},
    {113, 0, 0, 1, {}, {
        eqn(265, 0, "#19 L_SULFUR_BIAS #20 L_SULFUR_PRED L_SULFUR_MEAS"),
    }},
    {114, 0, 0, 1, {}, {
        eqn(266, 0, "#19 H_SULFUR_BIAS #20 H_SULFUR_PRED H_SULFUR_MEAS"),
    }},
    {115, 0, 0, 1, {}, {
        eqn(267, 0, "#19 R_SULFUR_BIAS #20 R_SULFUR_PRED R_SULFUR_MEAS"),
    }},
    {116, 0, 0, 1, {}, {
        eqn(268, 0, "#20 N_NIT_PRED #22 N_NIT_CUM(53) G_RUMP_CALC"),
    }},
    {117, 0, 0, 1, {}, {
        eqn(269, 0, "#20 L_NIT_PRED #22 L_NIT_CUM(53) L_LUMP_CALC"),
    }},
    {118, 0, 0, 1, {}, {
        eqn(270, 0, "#20 H_NIT_PRED #22 H_NIT_CUM(53) H_LUMP_CALC"),
    }},
    {119, 0, 0, 1, {}, {
        eqn(271, 0, "#20 R_NIT_PRED #22 R_NIT_CUM(53) R_LUMP_CALC"),
    }},
    {120, 0, 0, 1, {}, {
        eqn(272, 0, "#19 N_NIT_BIAS #20 N_NIT_PRED N_NIT_MEAS"),
    }},
    {121, 0, 0, 1, {}, {
        eqn(273, 0, "#19 L_NIT_BIAS #20 L_NIT_PRED L_NIT_MEAS"),
    }},
    {122, 0, 0, 1, {}, {
        eqn(274, 0, "#19 H_NIT_BIAS #20 H_NIT_PRED H_NIT_MEAS"),
    }},
    {123, 0, 0, 1, {}, {
        eqn(275, 0, "#19 R_NIT_BIAS #20 R_NIT_PRED R_NIT_MEAS"),
    }},
    {124, 0, 0, 1, {}, {
        eqn(276, 0, "#20 N_SG_PRED #22 G_RUMP_CALC N_INVSG_CUM(53)"),
    }},
    {125, 0, 0, 1, {}, {
        eqn(277, 0, "#20 L_SG_PRED #22 L_LUMP_CALC L_INVSG_CUM(53)"),
    }},
    {126, 0, 0, 1, {}, {
        eqn(278, 0, "#20 H_SG_PRED #22 H_LUMP_CALC H_INVSG_CUM(53)"),
    }},
    {127, 0, 0, 1, {}, {
        eqn(279, 0, "#20 R_SG_PRED #22 R_LUMP_CALC R_INVSG_CUM(53)"),
    }},
    {128, 0, 0, 1, {}, {
        eqn(280, 0, "#19 N_SG_BIAS #20 N_SG_PRED N_SG_MEAS"),
    }},
    {129, 0, 0, 1, {}, {
        eqn(281, 0, "#19 L_SG_BIAS #20 L_SG_PRED L_SG_MEAS"),
    }},
    {130, 0, 0, 1, {}, {
        eqn(282, 0, "#19 H_SG_BIAS #20 H_SG_PRED H_SG_MEAS"),
    }},
    {131, 0, 0, 1, {}, {
        eqn(283, 0, "#19 R_SG_BIAS #20 R_SG_PRED R_SG_MEAS"),
    }},
    {132, 0, 0, 1, {}, {
        eqn(284, 0, "#20 N_VISC38_PRED N_VBI38_CUM(53)"),
    }},
    {133, 0, 0, 1, {}, {
        eqn(285, 0, "#20 L_VISC38_PRED L_VBI38_CUM(53)"),
    }},
    {134, 0, 0, 1, {}, {
        eqn(286, 0, "#20 H_VISC38_PRED H_VBI38_CUM(53)"),
    }},
    {135, 0, 0, 1, {}, {
        eqn(287, 0, "#20 R_VISC38_PRED R_VBI38_CUM(53)"),
    }},
    {136, 0, 0, 1, {}, {
        eqn(288, 0, "#19 N_VISC38_BIAS #20 N_VISC38_PRED N_VISC38_MEAS"),
    }},
    {137, 0, 0, 1, {}, {
        eqn(289, 0, "#19 L_VISC38_BIAS #20 L_VISC38_PRED L_VISC38_MEAS"),
    }},
    {138, 0, 0, 1, {}, {
        eqn(290, 0, "#19 H_VISC38_BIAS #20 H_VISC38_PRED H_VISC38_MEAS"),
    }},
    {139, 0, 0, 1, {}, {
        eqn(291, 0, "#19 R_VISC38_BIAS #20 R_VISC38_PRED R_VISC38_MEAS"),
    }},
    {140, 0, 0, 1, {}, {
        eqn(292, 0, "#20 N_VISC50_PRED N_VBI50_CUM(53)"),
    }},
    {141, 0, 0, 1, {}, {
        eqn(293, 0, "#20 L_VISC50_PRED L_VBI50_CUM(53)"),
    }},
    {142, 0, 0, 1, {}, {
        eqn(294, 0, "#20 H_VISC50_PRED H_VBI50_CUM(53)"),
    }},
    {143, 0, 0, 1, {}, {
        eqn(295, 0, "#20 R_VISC50_PRED R_VBI50_CUM(53)"),
    }},
    {144, 0, 0, 1, {}, {
        eqn(296, 0, "#19 N_VISC50_BIAS #20 N_VISC50_PRED N_VISC50_MEAS"),
    }},
    {145, 0, 0, 1, {}, {
        eqn(297, 0, "#19 L_VISC50_BIAS #20 L_VISC50_PRED L_VISC50_MEAS"),
    }},
    {146, 0, 0, 1, {}, {
        eqn(298, 0, "#19 H_VISC50_BIAS #20 H_VISC50_PRED H_VISC50_MEAS"),
    }},
    {147, 0, 0, 1, {}, {
        eqn(299, 0, "#19 R_VISC50_BIAS #20 R_VISC50_PRED R_VISC50_MEAS"),
    }},
    {148, 0, 0, 1, {}, {
        eqn(300, 0, "#20 N_VISC60_PRED N_VBI60_CUM(53)"),
    }},
    {149, 0, 0, 1, {}, {
        eqn(301, 0, "#20 L_VISC60_PRED L_VBI60_CUM(53)"),
    }},
    {150, 0, 0, 1, {}, {
        eqn(302, 0, "#20 H_VISC60_PRED H_VBI60_CUM(53)"),
    }},
    {151, 0, 0, 1, {}, {
        eqn(303, 0, "#20 R_VISC60_PRED R_VBI60_CUM(53)"),
    }},
    {152, 0, 0, 1, {}, {
        eqn(304, 0, "#19 N_VISC60_BIAS #20 N_VISC60_PRED N_VISC60_MEAS"),
    }},
    {153, 0, 0, 1, {}, {
        eqn(305, 0, "#19 L_VISC60_BIAS #20 L_VISC60_PRED L_VISC60_MEAS"),
    }},
    {154, 0, 0, 1, {}, {
        eqn(306, 0, "#19 H_VISC60_BIAS #20 H_VISC60_PRED H_VISC60_MEAS"),
    }},
    {155, 0, 0, 1, {}, {
        eqn(307, 0, "#19 R_VISC60_BIAS #20 R_VISC60_PRED R_VISC60_MEAS"),
    }},
    {156, 0, 0, 1, {}, {
        eqn(308, 0, "#20 N_VISC100_PRED N_VBI100_CUM(53)"),
    }},
    {157, 0, 0, 1, {}, {
        eqn(309, 0, "#20 L_VISC100_PRED L_VBI100_CUM(53)"),
    }},
    {158, 0, 0, 1, {}, {
        eqn(310, 0, "#20 H_VISC100_PRED H_VBI100_CUM(53)"),
    }},
    {159, 0, 0, 1, {}, {
        eqn(311, 0, "#20 R_VISC100_PRED R_VBI100_CUM(53)"),
    }},
    {160, 0, 0, 1, {}, {
        eqn(312, 0, "#19 N_VISC100_BIAS #20 N_VISC100_PRED N_VISC100_MEAS"),
    }},
    {161, 0, 0, 1, {}, {
        eqn(313, 0, "#19 L_VISC100_BIAS #20 L_VISC100_PRED L_VISC100_MEAS"),
    }},
    {162, 0, 0, 1, {}, {
        eqn(314, 0, "#19 H_VISC100_BIAS #20 H_VISC100_PRED H_VISC100_MEAS"),
    }},
    {163, 0, 0, 1, {}, {
        eqn(315, 0, "#19 R_VISC100_BIAS #20 R_VISC100_PRED R_VISC100_MEAS"),
    }},
    // Volume curve.
    {164, 0, 0, 1, {}, {
        eqn(316, 0, "#20 DELUMPVOLUMECURVEUNNORM(1) #21 DELUMPCURVE(1) DELUMPSG(1)"),
    }},
    {165, 0, 0, 1, {}, {
        eqn(317, 0, "#20 DELUMPVOLUMECURVEUNNORMCUM(1) DELUMPVOLUMECURVEUNNORM(1)"),
    }},
    {166, 2, 53, 2, {}, {
        eqn(318, 0, "#20 DELUMPVOLUMECURVEUNNORM(i) #22 DELUMPCURVE(i) DELUMPSG(i)"),
        eqn(319, 1, "#20 DELUMPVOLUMECURVEUNNORMCUM(i) #19 DELUMPVOLUMECURVEUNNORM(i) "
            "DELUMPVOLUMECURVEUNNORMCUM(i-1)"),
    }},
    {167, 1, 53, 1, {}, {
        eqn(320, 0, "#20 DELUMPVOLUMECURVE(i) #22 DELUMPVOLUMECURVEUNNORM(i) DELUMPVOLUMECURVEUNNORMCUM(53)"),
    }},
    // Lump volume split by cut points.
    {168, 0, 0, 1, {}, {
        eqn(321, 0, "#20 N_LUMP_VOLUME_CUM(1) DELUMPVOLUMECURVE(1)"),
    }},
    {169, 0, 0, 1, {}, {
        eqn(322, 0, "#1 L_LUMP_VOLUME_CUM(1)"),
    }},
    {170, 0, 0, 1, {}, {
        eqn(323, 0, "#1 H_LUMP_VOLUME_CUM(1)"),
    }},
    {171, 0, 0, 1, {}, {
        eqn(324, 0, "#1 R_LUMP_VOLUME_CUM(1)"),
    }},
    {172, 0, 0, 1, {}, {
        eqn(325, 0, "#20 N_LUMP_VOLUME(1) N_LUMP_VOLUME_CUM(1)"),
    }},
    {173, 0, 0, 1, {}, {
        eqn(326, 0, "#20 L_LUMP_VOLUME(1) L_LUMP_VOLUME_CUM(1)"),
    }},
    {174, 0, 0, 1, {}, {
        eqn(327, 0, "#20 H_LUMP_VOLUME(1) H_LUMP_VOLUME_CUM(1)"),
    }},
    {175, 0, 0, 1, {}, {
        eqn(328, 0, "#20 R_LUMP_VOLUME(1) R_LUMP_VOLUME_CUM(1)"),
    }},
    {176, 2, 53, 8, {}, {
        eqn(329, 0, "#20 N_LUMP_VOLUME_CUM(i) #19 N_LUMP_VOLUME_CUM(i-1) DELUMPVOLUMECURVE(i)"),
        cond(38, 1, 0, 0, "#12 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(330, 0, "#20 N_LUMP_VOLUME_CUM(i) #19 N_LUMP_VOLUME_CUM(i-1) #21 #22 #20 NAPHTHA_CUT_PT BASE_TEMP(i-1) "
            "#20 BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(39, 2, 0, 0, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(331, 0, "#20 N_LUMP_VOLUME_CUM(i) N_LUMP_VOLUME_CUM(i-1)"),
        eqn(332, 1, "#19 N_LUMP_VOLUME(i) #20 N_LUMP_VOLUME_CUM(i-1) N_LUMP_VOLUME_CUM(i)"),
        eqn(333, 2, "#20 L_LUMP_VOLUME_CUM(i) #19 L_LUMP_VOLUME_CUM(i-1) #21 #22 #20 BASE_TEMP(i) NAPHTHA_CUT_PT "
            "#20 BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(41, 2, 2, 2, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"),
        eqn(334, 2, "#20 L_LUMP_VOLUME_CUM(i) #19 L_LUMP_VOLUME_CUM(i-1) DELUMPVOLUMECURVE(i)"),
        cond(40, 1, 2, 2, "#5 #12 BASE_TEMP(i) LCO_CUT_PT #9 BASE_TEMP(i) NAPHTHA_CUT_PT"),
        eqn(335, 2, "#20 L_LUMP_VOLUME_CUM(i) #19 L_LUMP_VOLUME_CUM(i-1) #21 #22 #20 LCO_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(42, 2, 2, 2, "#5 #9 BASE_TEMP(i) LCO_CUT_PT #10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(336, 2, "#20 L_LUMP_VOLUME_CUM(i) L_LUMP_VOLUME_CUM(i-1)"),
        eqn(337, 3, "#19 L_LUMP_VOLUME(i) #20 L_LUMP_VOLUME_CUM(i-1) L_LUMP_VOLUME_CUM(i)"),
        eqn(338, 4, "#20 H_LUMP_VOLUME_CUM(i) #19 H_LUMP_VOLUME_CUM(i-1) #21 #22 #20 BASE_TEMP(i) LCO_CUT_PT #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(44, 2, 4, 4, "#10 BASE_TEMP(i-1) LCO_CUT_PT"),
        eqn(339, 4, "#20 H_LUMP_VOLUME_CUM(i) #19 H_LUMP_VOLUME_CUM(i-1) DELUMPVOLUMECURVE(i)"),
        cond(43, 1, 4, 4, "#5 #12 BASE_TEMP(i) HCO_CUT_PT #9 BASE_TEMP(i) LCO_CUT_PT"),
        eqn(340, 4, "#20 H_LUMP_VOLUME_CUM(i) #19 H_LUMP_VOLUME_CUM(i-1) #21 #22 #20 HCO_CUT_PT BASE_TEMP(i-1) #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(45, 2, 4, 4, "#5 #9 BASE_TEMP(i) HCO_CUT_PT #10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(341, 4, "#20 H_LUMP_VOLUME_CUM(i) H_LUMP_VOLUME_CUM(i-1)"),
        eqn(342, 5, "#19 H_LUMP_VOLUME(i) #20 H_LUMP_VOLUME_CUM(i-1) H_LUMP_VOLUME_CUM(i)"),
        eqn(343, 6, "#20 R_LUMP_VOLUME_CUM(i) #19 R_LUMP_VOLUME_CUM(i-1) #21 #22 #20 BASE_TEMP(i) HCO_CUT_PT #20 "
            "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"),
        cond(47, 2, 6, 6, "#10 BASE_TEMP(i-1) HCO_CUT_PT"),
        eqn(344, 6, "#20 R_LUMP_VOLUME_CUM(i) #19 R_LUMP_VOLUME_CUM(i-1) DELUMPVOLUMECURVE(i)"),
        cond(46, 1, 6, 6, "#9 BASE_TEMP(i) HCO_CUT_PT"),
        eqn(345, 6, "#20 R_LUMP_VOLUME_CUM(i) R_LUMP_VOLUME_CUM(i-1)"),
        eqn(346, 7, "#19 R_LUMP_VOLUME(i) #20 R_LUMP_VOLUME_CUM(i-1) R_LUMP_VOLUME_CUM(i)"),
    }},
    // Light ends and C5 composition.
    {177, 0, 0, 1, {}, {
        eqn(347, 0, "#20 LIGHT_ENDS(1) KINETIC_LUMPS(1)"),
    }},
    {178, 0, 0, 1, {}, {
        eqn(348, 0, "#20 LIGHT_ENDS(2) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(2)"),
    }},
    {179, 0, 0, 1, {}, {
        eqn(349, 0, "#20 LIGHT_ENDS(3) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(3)"),
    }},
    {180, 0, 0, 1, {}, {
        eqn(350, 0, "#20 LIGHT_ENDS(4) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(4)"),
    }},
    {181, 0, 0, 1, {}, {
        eqn(351, 0, "#20 LIGHT_ENDS(5) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(5)"),
    }},
    {182, 0, 0, 1, {}, {
        eqn(352, 0, "#20 LIGHT_ENDS(6) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(6)"),
    }},
    {183, 0, 0, 1, {}, {
        eqn(353, 0, "#20 LIGHT_ENDS(7) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(7)"),
    }},
    {184, 0, 0, 1, {}, {
        eqn(354, 0, "#20 LIGHT_ENDS(8) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(8)"),
    }},
    {185, 0, 0, 1, {}, {
        eqn(355, 0, "#20 LIGHT_ENDS(9) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(9)"),
    }},
    {186, 0, 0, 1, {}, {
        eqn(356, 0, "#20 LIGHT_ENDS(10) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(10)"),
    }},
    {187, 0, 0, 1, {}, {
        eqn(357, 0, "#20 LIGHT_ENDS(11) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(11)"),
    }},
    {188, 0, 0, 1, {}, {
        eqn(358, 0, "#20 LIGHT_ENDS(12) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(12)"),
    }},
    {189, 0, 0, 1, {}, {
        eqn(359, 0, "#20 LIGHT_ENDS(13) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(13)"),
    }},
    {190, 0, 0, 1, {}, {
        eqn(360, 0, "#20 LIGHT_ENDS(14) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(14)"),
    }},
    {191, 0, 0, 1, {}, {
        eqn(361, 0, "#20 LIGHT_ENDS(15) #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(15)"),
    }},
    {192, 0, 0, 1, {}, {
        eqn(362, 0, "#20 C5_COMP(1) #21 #21 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4) C5_FRAC(1)"),
    }},
    {193, 0, 0, 1, {}, {
        eqn(363, 0, "#20 C5_COMP(2) #21 #21 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4) C5_FRAC(2)"),
    }},
    {194, 0, 0, 1, {}, {
        eqn(364, 0, "#20 C5_COMP(3) #21 #21 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4) C5_FRAC(3)"),
    }},
    {195, 0, 0, 1, {}, {
        eqn(365, 0, "#20 C5_COMP(4) #21 #21 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4) C5_FRAC(4)"),
    }},
  };
  return table;
}

}  // namespace morlith_written

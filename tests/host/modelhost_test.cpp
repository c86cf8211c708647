// The command-line host from the outside: its output on a real plug-in, and a
// clear one-line error with exit status 2 for everything it cannot use.
#include <elf.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "descendants.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a run left in its folder (its standard output in "out", its standard
// error in "err"), with its status: the exit status, or 128 and the signal.
// The folder goes.
void collect(Outcome& run, int status, const std::filesystem::path& dir) {
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = slurp(dir / "out");
  run.err = slurp(dir / "err");
  std::filesystem::remove_all(dir);
}

// Where modelhost's standard output goes: a file the test reads, a device
// that refuses every write, or nowhere (closed).
enum class Output { File, Full, Closed };

struct Options {
  Output output = Output::File;
  std::string pluginDir;  // MODELHOST_PLUGIN_DIR when not empty
  std::string scriptedInit = {};  // SCRIPTED_INIT, the init script of the scripted test model
  std::string scriptedMessage = {};  // SCRIPTED_MESSAGE, the message line of the scripted test model
  std::vector<std::string> environment = {};  // further NAME=VALUE settings
  std::optional<std::pair<uid_t, gid_t>> user = {};  // the user and group to run as, when not this process's
  std::string program = {};  // a copy of modelhost to run instead of the build's, when not empty
};

// Runs modelhost with the arguments (each passed as one word, never through a shell).
Outcome modelhost(const std::vector<std::string>& args, const Options& options = {}) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("modelhost-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out", err = dir / "err";
  Outcome run;
  pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen(err.c_str(), "w", stderr)) std::_Exit(127);
    if (options.output == Output::File && !std::freopen(out.c_str(), "w", stdout)) std::_Exit(127);
    if (options.output == Output::Full && !std::freopen("/dev/full", "w", stdout)) std::_Exit(127);
    if (options.output == Output::Closed) ::close(STDOUT_FILENO);
    if (!options.pluginDir.empty()) ::setenv("MODELHOST_PLUGIN_DIR", options.pluginDir.c_str(), 1);
    if (!options.scriptedInit.empty()) ::setenv("SCRIPTED_INIT", options.scriptedInit.c_str(), 1);
    if (!options.scriptedMessage.empty()) ::setenv("SCRIPTED_MESSAGE", options.scriptedMessage.c_str(), 1);
    for (const auto& setting : options.environment) {
      const auto eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    if (options.user && (::setgroups(0, nullptr) != 0 || ::setgid(options.user->second) != 0 ||
                         ::setuid(options.user->first) != 0))
      std::_Exit(126);
    std::vector<char*> argv;
    std::string program = options.program.empty() ? MODELHOST_PATH : options.program;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  collect(run, status, dir);
  return run;
}

}  // namespace

int countLines(const std::string& text, const std::string& prefix = "") {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0;
  return count;
}

// The words of a run, for a failure's message.
std::string shown(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += a + " ";
  return text;
}

// Line k of a text (counting from 0), or "(no line k)".
std::string lineAt(const std::string& text, int k) {
  std::istringstream in(text);
  std::string line;
  for (int n = 0; std::getline(in, line); ++n)
    if (n == k) return line;
  return "(no line " + std::to_string(k) + ")";
}

// What `summary` and `properties` show of one model: fragments of the
// summary, the number of property lines, and chosen properties as their
// words (name, kind, range, value, datum, specification) and as printed.
struct DeclarationCase {
  std::string model;
  std::string typed;  // the name the properties command is given
  std::vector<std::string> summary;
  int propertyLines;  // heading, members, elements
  std::vector<std::string> chosen;  // words of chosen properties, in the order printed
  std::string runMode;  // in the line of QX_RUNMODE
};

const DeclarationCase kDeclarations[] = {
    {"Quendry",
     "quendry",
     {"type: Model QUENDRY\\tV11\n", "properties: 200 (global 2, integer 1, real 181, array 8, set 8)\n",
      "real variables with elements: 289 (fixed 187, other 102)\n", "statements: 292 (1 to 292)",
      "  QX_WTOFF_SET1 1..9\n", "  QX_COMPONENT_CCR_SET1 1..35\n"},
     1 + 200 + 108,
     // API has no default: the runtime's 1.0, no datum; WTOFF(1) the integer 0.
     {"API real - 1.0 none -", "SG real - 0.9218 real 4", "WTOFF(1) real - 0.0 integer 4"},
     "\"Steady State\"         text    -"},
    // 567 scalars and 138 arrays of 53, one of 35, two of 15 and two of 4
    // elements: 7954 real variables; fixed are 294 scalars and the elements
    // of 17 arrays of 53 and of those of 35, 15 and 4: 1249; the other 6705
    // are the rows.
    {"Stravane",
     "Stravane",
     {"type: Model STRAVANE\\tV11\n", "properties: 856 (global 2, integer 1, real 567, array 143, set 143)\n",
      "real variables with elements: 7954 (fixed 1249, other 6705)\n",
      "statements: 1993 (1 to 1993); ExecuteAssignments returned 0\n", "  QX_BASE_DELUMP_SET1 1..53\n",
      "  QX_KINETIC_LUMPS_SET1 1..35\n", "  QX_C5_COMP_SET1 1..4\n"},
     1 + 856 + 138 * 53 + 35 + 2 * 15 + 2 * 4,
     // FEED_MASS_RATE the real 50.0, fixed; BASE_BN the whole number 4 under
     // the array's specification loop; BASE_SULFUR_CUM a start value only.
     {"FEED_MASS_RATE real - 50.0 real 4", "BASE_SULFUR_CUM(2) real - 0.01 real -", "BASE_BN(1) real - 4.0 integer 4",
      "KINETIC_LUMPS array 1..35 - - -"},
     "\"Steady State\"         text    -"},
    // A model with two-index arrays: their elements count and show like the others.
    {"Morlith",
     "Morlith",
     {"type: Model MORLITH\\tV11\n", "properties: 482 (global 2, integer 0, real 240, array 117, set 123)\n",
      "real variables with elements: 12291 (fixed 675, other 11616)\n",
      "statements: 1143 (1 to 1143); ExecuteAssignments returned 0\n", "  QX_KINETIC_LUMPS_SET1 1..35\n",
      "  QX_MW_TWU_MW_SET1 1..53\n", "  QX_MW_TWU_MW_SET2 1..20\n"},
     1 + 482 + 5691 + 6360,  // elements of both kinds of array
     {"BASE_BN(44) real - 1900.0 integer 4", "MW_TWU_MW array2 1..53,1..20 - - -", "MW_TWU_MW(1,1) real - 1.0 none -",
      "MW_TWU_MW(53,20) real - 1.0 none -", "HCO_CUT_PT real - 950.0 real 4"},
     "\"Steady State\"         text    -"},
};

void PrintTo(const DeclarationCase& c, std::ostream* out) { *out << c.model; }

class ModelhostDeclarations : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(ModelhostDeclarations, SummaryAndProperties) {
  const DeclarationCase& c = GetParam();
  const Outcome summary = modelhost({"summary", c.model});
  ASSERT_EQ(summary.status, 0) << summary.err;
  for (const auto& fragment : c.summary)
    EXPECT_NE(summary.out.find(fragment), std::string::npos) << fragment << summary.out;

  const Outcome properties = modelhost({"properties", c.typed});
  ASSERT_EQ(properties.status, 0) << properties.err;
  EXPECT_EQ(countLines(properties.out), c.propertyLines);
  std::vector<std::string> names;
  for (const auto& words : c.chosen) names.push_back(words.substr(0, words.find(' ')));
  std::vector<std::string> chosen;
  std::string runMode = "(no line QX_RUNMODE)";
  std::istringstream lines(properties.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, kind, range, value, datum, spec;
    words >> name >> kind >> range >> value >> datum >> spec;
    if (name == "QX_RUNMODE") runMode = line;
    if (std::find(names.begin(), names.end(), name) != names.end())
      chosen.push_back(name + " " + kind + " " + range + " " + value + " " + datum + " " + spec);
  }
  EXPECT_EQ(chosen, c.chosen);
  EXPECT_NE(runMode.find(c.runMode), std::string::npos) << runMode;
}

INSTANTIATE_TEST_SUITE_P(Modelhost, ModelhostDeclarations, ::testing::ValuesIn(kDeclarations),
                         [](const ::testing::TestParamInfo<DeclarationCase>& info) { return info.param.model; });

TEST(Modelhost, ScriptByName) {
  const Outcome run = modelhost({"script", "Quendry", "Fennix.vantorl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Fennix.vantorl Quorra.vantorl\n");

  // A body of lines is printed as it is: its last line feed ends the output.
  const Outcome init = modelhost({"script", "Morlith", "init"});
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(countLines(init.out), 12288);
  EXPECT_EQ(init.out.rfind("DisableIncrementalUpdate\nMe.Base_BN(1).value = 0.\n", 0), 0u);
  EXPECT_EQ(init.out.substr(init.out.size() - 25), "\nEnableIncrementalUpdate\n");
}

// A line of `residuals` (row, equation, value) or of `jacobian` (row,
// variable, value) as printed, at its place in the output.
struct PrintedLine {
  int line;
  std::string text;
};

// What the equation commands print for one model: the registrations counted
// by kind and chosen ones as printed; the residuals (at the settings) and the
// derivative entries counted, how each output starts, and chosen lines whose
// values are worked out by hand from the defaults. A variable that no
// default assigns holds the runtime's 1.0.
struct EquationCommandsCase {
  std::string model;
  int equations, conditions;  // QX_Eqn and QX_If lines
  std::string firstEquation;
  std::vector<std::string> equationLines;  // further whole lines, anywhere
  std::vector<std::string> residualSettings;
  int rows;
  std::vector<PrintedLine> residuals;
  int entries;
  std::string jacobianStart;
  std::vector<PrintedLine> derivatives;
};

const EquationCommandsCase kEquationCommands[] = {
    {"Quendry",
     126,
     20,
     "QX_Eqn1 g1 e0: #20 API #19 -131.5 #22 141.5 SG",
     {},
     {"--set", "SG=0.85"},
     102,
     {// API - (141.5 / SG - 131.5) = 1 + 131.5 - 166.470588... (SG set to 0.85)
      {0, "0 QX_Eqn1 -33.970588235294116"},
      // SG_CALC + SG_BIAS - SG = 1 + 0 - 0.85
      {1, "1 QX_Eqn2 0.15000000000000002"},
      // T50R - (T_WTOFF(5) + 459.67) = 1 - 1609.67
      {5, "5 QX_Eqn6 -1608.67"},
      // i = 2: 900 < 950 <= 1000, the cut inside the interval:
      // HVY_FRAC(1) - (5 - 0) * (950 - 900) / (1000 - 900) = 1 - 2.5
      {7, "7 QX_Eqn9 -1.5"},
      // RES_CUT_WTOFF + HVY_CUT_WTOFF - 100 = 1 + 1 - 100
      {16, "16 QX_Eqn12 -98.0"}},
     532,
     "0 API 1.0\n",
     {// by SG of -(141.5 / SG): 141.5 / 0.9218^2
      {1, "0 SG 166.52637653056573"},
      // by S_CALC of -(S_CALC * NON_RING_S_FRAC): -0.2
      {12, "4 S_CALC -0.2"},
      // by T50R of -(T50R^(1/3) / SG_CALC) at T50R = SG_CALC = 1: -1/3
      {17, "6 T50R -0.3333333333333333"},
      // QX_Eqn9 of row 7 (after the three entries of QX_Eqn8): by WTOFF(2),
      // -(950 - 900) / (1000 - 900); by RES_CUT, -(5 - 0) / (1000 - 900)
      {23, "7 WTOFF(2) -0.5"},
      {25, "7 RES_CUT -0.05"}}},
    // Stravane computes nothing itself: the host prints what it registered
    // and evaluates the recorded trees.
    {"Stravane",
     8 + 52 * 15 + 6 + 53 * 6 + 10 + 52 * 23 + 23 +  // statements 1 to 49
         53 * 25 + 18 + 52 * 18 + 32 + 2 + 52 * 2 + 53 + 10 + 52 * 23 + 12 + 53 * 45 + 53 + 52 * 71 +  // 50 to 182
         229,                                                                                           // 183 to 403
     52 * 3 + 1 + 53 * 5 + 52 * 13 + 53 * 5 + 1 + 52 * 13 + 53 * 4 + 52 * 18 + 8,
     "QX_Eqn1 g1 e0: #20 BASE_DELUMP_CUM(1) BASE_DELUMP(1)",
     {"QX_If4 d1 f426 e426: #9 COKERRECRATIO 1.0001", "QX_Eqn29 g14 e428: #20 X1 #19 1 #21 2 DELTA",
      "QX_If28 d1 f2262 e2262: #9 REC_LUMP_CALC 0"},
     {},
     6705,
     {// BASE_DELUMP_CUM(1) - BASE_DELUMP(1) = 0 - 0.0001636416
      {0, "0 QX_Eqn1 -0.0001636416"},
      // BASE_BN_CUM(1) - BASE_BN(1) * BASE_DELUMP(1) = 0.0 - 4 * 0.0001636416
      {2, "2 QX_Eqn3 -0.0006545664"},
      // BASE_SG_INV(1) - 1.0 / BASE_SG(1) = 1 - 1 / 0.74513261
      {3, "3 QX_Eqn4 -0.3420429955414246"},
      // i = 2, a positive mass: BASE_DELUMP_CUM(2) - (BASE_DELUMP_CUM(1) + BASE_DELUMP(2))
      // = 0.00385906 - (0 + 0.0031825008)
      {9, "9 QX_Eqn10 0.0006765592000000003"}},
     52838,
     "0 BASE_DELUMP_CUM(1) 1.0\n0 BASE_DELUMP(1) -1.0\n",
     {// QX_Eqn3 by BASE_BN(1): -BASE_DELUMP(1); by BASE_DELUMP(1): -BASE_BN(1)
      {6, "2 BASE_BN(1) -0.0001636416"},
      {7, "2 BASE_DELUMP(1) -4.0"},
      // QX_Eqn4 by BASE_SG(1): 1 / 0.74513261^2
      {9, "3 BASE_SG(1) 1.8010794018818"}}},
    {"Morlith",
     17359,
     3359,
     "QX_Eqn1 g1 e0: #20 BASE_DELUMP_CUM(1) BASE_DELUMP(1)",
     {},
     {},
     11616,
     {// BASE_SULFUR_CUM(1) - BASE_SULFUR(1) * BASE_DELUMP(1) = 0.0 - 0.199386 * 0.003402
      {1, "1 QX_Eqn2 -0.0006783111720000001"},
      // BASE_SG_INV(1) - 1 / BASE_SG(1) = 1 - 1 / 0.6583
      {3, "3 QX_Eqn4 -0.5190642564180465"},
      // BASE_SG_INV_CUM(1) - BASE_SG_INV(1) * BASE_DELUMP(1) = 1 - 1 * 0.003402
      {4, "4 QX_Eqn5 0.996598"},
      // i = 2: BASE_DELUMP_CUM(2) - (BASE_DELUMP_CUM(1) + BASE_DELUMP(2))
      // = 0.006938 - (0.003402 + 0.003535), about 1e-6
      {6, "6 QX_Eqn7 9.999999999992654e-07"},
      // BASE_SG_INV_CUM(2) - (BASE_SG_INV_CUM(1) + BASE_SG_INV(2) * BASE_DELUMP(2)) = 1 - (1 + 0.003535)
      {7, "7 QX_Eqn8 -0.003535000000000066"}},
     66988,
     "0 BASE_DELUMP_CUM(1) 1.0\n0 BASE_DELUMP(1) -1.0\n",
     {// QX_Eqn2 by BASE_SULFUR(1): -BASE_DELUMP(1); by BASE_DELUMP(1): -BASE_SULFUR(1)
      {3, "1 BASE_SULFUR(1) -0.003402"},
      {4, "1 BASE_DELUMP(1) -0.199386"},
      // QX_Eqn4 by BASE_SG(1): 1 / 0.6583^2
      {9, "3 BASE_SG(1) 2.3075562151269127"},
      // QX_Eqn5 by BASE_SG_INV(1): -BASE_DELUMP(1)
      {11, "4 BASE_SG_INV(1) -0.003402"}}},
};

void PrintTo(const EquationCommandsCase& c, std::ostream* out) { *out << c.model; }

class ModelhostEquationCommands : public ::testing::TestWithParam<EquationCommandsCase> {};

TEST_P(ModelhostEquationCommands, EquationsResidualsAndJacobian) {
  const EquationCommandsCase& c = GetParam();
  const Outcome equations = modelhost({"equations", c.model});
  ASSERT_EQ(equations.status, 0) << equations.err;
  EXPECT_EQ(countLines(equations.out, "QX_Eqn"), c.equations);
  EXPECT_EQ(countLines(equations.out, "QX_If"), c.conditions);
  EXPECT_EQ(lineAt(equations.out, 0), c.firstEquation);
  for (const auto& line : c.equationLines)
    EXPECT_NE(equations.out.find("\n" + line + "\n"), std::string::npos) << line;

  std::vector<std::string> args = {"residuals", c.model};
  args.insert(args.end(), c.residualSettings.begin(), c.residualSettings.end());
  const Outcome residuals = modelhost(args);
  ASSERT_EQ(residuals.status, 0) << residuals.err;
  EXPECT_EQ(countLines(residuals.out), c.rows);
  EXPECT_EQ(residuals.out.substr(0, 10), "0 QX_Eqn1 ");
  for (const auto& expected : c.residuals)
    EXPECT_EQ(lineAt(residuals.out, expected.line), expected.text) << "line " << expected.line << " of residuals";

  const Outcome jacobian = modelhost({"jacobian", c.model});
  ASSERT_EQ(jacobian.status, 0) << jacobian.err;
  EXPECT_EQ(countLines(jacobian.out), c.entries);
  EXPECT_EQ(jacobian.out.substr(0, c.jacobianStart.size()), c.jacobianStart);
  for (const auto& expected : c.derivatives)
    EXPECT_EQ(lineAt(jacobian.out, expected.line), expected.text) << "line " << expected.line << " of jacobian";
}

INSTANTIATE_TEST_SUITE_P(Modelhost, ModelhostEquationCommands, ::testing::ValuesIn(kEquationCommands),
                         [](const ::testing::TestParamInfo<EquationCommandsCase>& info) { return info.param.model; });

// One more run of an equation command: the lines of its output and of its
// messages that start with a text, counted, and fragments of its output.
struct FurtherRun {
  std::vector<std::string> args;
  int status;
  std::vector<std::pair<std::string, int>> outLines;  // prefix, count
  std::vector<std::pair<std::string, int>> errLines;
  std::vector<std::string> outFragments;
};

TEST(Modelhost, EquationCommandsAtOtherSettings) {
  const FurtherRun runs[] = {
      // The then-branch at Stravane's default recycle ratio, the else-branch at 1.0001.
      {{"residuals", "Stravane"}, 0, {{"426 QX_Eqn26 ", 1}}, {}, {}},
      {{"residuals", "Stravane", "--set", "COKERRECRATIO=1.0001"}, 0, {{"426 QX_Eqn27 ", 1}}, {}, {}},
      // The power rule's messages reach the host's message sink, one line each.
      {{"jacobian", "Quendry", "--set=CCR_RATIO=-1"},
       0,
       {},
       {{"message: Calculating analytic derivative: left of 'raise to power of' must not be negative", 14}},
       {}},
      {{"check", "Quendry"}, 0, {}, {}, {"102 compared, 0 differ", "532 compared, 0 differ", "check passed"}},
  };
  for (const auto& r : runs) {
    const Outcome run = modelhost(r.args);
    EXPECT_EQ(run.status, r.status) << shown(r.args) << run.out << run.err;
    for (const auto& [prefix, count] : r.outLines)
      EXPECT_EQ(countLines(run.out, prefix), count) << shown(r.args) << ": " << prefix;
    for (const auto& [prefix, count] : r.errLines)
      EXPECT_EQ(countLines(run.err, prefix), count) << shown(r.args) << ": " << prefix;
    for (const auto& fragment : r.outFragments)
      EXPECT_NE(run.out.find(fragment), std::string::npos) << shown(r.args) << ": " << fragment << run.out;
  }
}

// The check of a model of the tests' own with one equation, ALPHA = BETA^2,
// whose residual and derivatives the model computes: it passes as built, and
// fails with its line when the model's derivatives say something that the
// trees' do not, or when JacPattern moves its cursor past or short of the two
// nonzeros that SetUpEquations declared.
TEST(Modelhost, CheckOfAModelWhoseOwnWalksDisagree) {
  const struct {
    const char* label;
    std::vector<std::string> environment;
    int status;
    std::vector<std::string> fragments;
  } cases[] = {
      {"as built",
       {},
       0,
       {"derivative messages: 0 (the same from both)\n",
        "nonzeros, declared against the trees' variables: 2 declared, 2 in the trees, 2 in the pattern, 0 differ\n",
        "\ncheck passed\n"}},
      {"a message of the model's own derivatives",
       {"SCRIPTED_MESSAGE=an extra word"},
       1,
       {"derivative messages: 1 (differ)\n  compiled: 1\n    an extra word\n  trees: 0\n", "\ncheck FAILED\n"}},
      {"the cursor one past the entries",
       {"SCRIPTED_ADVANCE=1"},
       1,
       {"nonzeros, declared against the trees' variables: 2 declared, 2 in the trees, 3 in the pattern, 0 differ\n",
        "\ncheck FAILED\n"}},
      {"the cursor one short of them",
       {"SCRIPTED_ADVANCE=-1"},
       1,
       {"nonzeros, declared against the trees' variables: 2 declared, 2 in the trees, 1 in the pattern, 0 differ\n",
        "\ncheck FAILED\n"}},
  };
  for (const auto& c : cases) {
    Options options;
    options.environment = c.environment;
    const Outcome run = modelhost({"check", SCRIPTED_EQUATIONS_PATH}, options);
    EXPECT_EQ(run.status, c.status) << c.label << "\n" << run.out << run.err;
    for (const auto& fragment : c.fragments)
      EXPECT_NE(run.out.find(fragment), std::string::npos) << c.label << ": " << fragment << "\n" << run.out;
  }
}


namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

template <class T>
T readAt(const std::string& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <class T>
void writeAt(std::string& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The offset of the first program header of `type` in an ELF image.
std::size_t segmentOffset(const std::string& bytes, Elf64_Word type) {
  const auto header = readAt<Elf64_Ehdr>(bytes, 0);
  for (std::size_t k = 0; k < header.e_phnum; ++k) {
    const std::size_t at = header.e_phoff + k * sizeof(Elf64_Phdr);
    if (readAt<Elf64_Phdr>(bytes, at).p_type == type) return at;
  }
  throw std::runtime_error("no such segment");
}

// The end of the last loadable segment of an ELF image.
std::size_t loadsEnd(const std::string& bytes) {
  const auto header = readAt<Elf64_Ehdr>(bytes, 0);
  std::size_t end = 0;
  for (std::size_t k = 0; k < header.e_phnum; ++k) {
    const auto segment = readAt<Elf64_Phdr>(bytes, header.e_phoff + k * sizeof(Elf64_Phdr));
    if (segment.p_type == PT_LOAD) end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

// Files the command-line cases need, in a folder of this test process that
// goes at the end: copies of Quendry.so cut short, and of a small library with
// a plug-in's exports with edits of its ELF structures.
struct Fixtures {
  fs::path dir = fs::temp_directory_path() / ("modelhost-fixtures-" + std::to_string(::getpid()));
  std::string quendry = bytesOf(QUENDRY_PATH);
  std::string probe = bytesOf(FUNCTION_EXPORTS_PATH);

  Fixtures() { fs::create_directories(dir); }
  ~Fixtures() { fs::remove_all(dir); }

  std::string file(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir / name;
    writeFile(path, bytes);
    return path.string();
  }
  // Quendry.so cut after `size` bytes.
  std::string cut(std::size_t size) const {
    return file("cut" + std::to_string(size) + ".so", quendry.substr(0, size));
  }
  // The small library with an edit of its bytes.
  template <class Edit>
  std::string edited(const std::string& name, Edit edit) const {
    std::string bytes = probe;
    edit(bytes);
    return file(name + ".so", bytes);
  }
  std::string header(const std::string& name, void (*edit)(Elf64_Ehdr&)) const {
    return edited(name, [edit](std::string& bytes) {
      auto header = readAt<Elf64_Ehdr>(bytes, 0);
      edit(header);
      writeAt(bytes, 0, header);
    });
  }
  std::string segment(const std::string& name, Elf64_Word type, void (*edit)(Elf64_Phdr&)) const {
    return edited(name, [type, edit](std::string& bytes) {
      const std::size_t at = segmentOffset(bytes, type);
      auto segment = readAt<Elf64_Phdr>(bytes, at);
      edit(segment);
      writeAt(bytes, at, segment);
    });
  }
  // The small library whose dynamic entry `tag` holds `value`.
  std::string dynamicEntry(const std::string& name, Elf64_Sxword tag, Elf64_Xword value) const {
    return edited(name, [tag, value](std::string& bytes) {
      const auto dynamic = readAt<Elf64_Phdr>(bytes, segmentOffset(bytes, PT_DYNAMIC));
      for (std::size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
        auto entry = readAt<Elf64_Dyn>(bytes, at);
        if (entry.d_tag != tag) continue;
        entry.d_un.d_val = value;
        writeAt(bytes, at, entry);
        return;
      }
      throw std::runtime_error("no such dynamic entry");
    });
  }
  // A copy of Quendry.so under a name of the caller's.
  std::string copy(const std::string& name) const { return file(name, quendry); }
  // A copy of Quendry.so with an edit of its bytes.
  template <class Edit>
  std::string quendryEdited(const std::string& name, Edit edit) const {
    std::string bytes = quendry;
    edit(bytes);
    return file(name + ".so", bytes);
  }
};

// The file offset of an address inside a loadable segment of an ELF image.
std::size_t fileOffset(const std::string& bytes, std::uint64_t address) {
  const auto header = readAt<Elf64_Ehdr>(bytes, 0);
  for (std::size_t k = 0; k < header.e_phnum; ++k) {
    const auto segment = readAt<Elf64_Phdr>(bytes, header.e_phoff + k * sizeof(Elf64_Phdr));
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address < segment.p_vaddr + segment.p_filesz)
      return segment.p_offset + (address - segment.p_vaddr);
  }
  throw std::runtime_error("no segment holds the address");
}

// The file offset of the dynamic entry `tag` (its `occurrence`th one).
std::size_t dynamicEntryAt(const std::string& bytes, Elf64_Sxword tag, int occurrence = 0) {
  const auto dynamic = readAt<Elf64_Phdr>(bytes, segmentOffset(bytes, PT_DYNAMIC));
  for (std::size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz; at += sizeof(Elf64_Dyn))
    if (readAt<Elf64_Dyn>(bytes, at).d_tag == tag && occurrence-- == 0) return at;
  throw std::runtime_error("no such dynamic entry");
}

std::uint64_t dynamicValue(const std::string& bytes, Elf64_Sxword tag) {
  return readAt<Elf64_Dyn>(bytes, dynamicEntryAt(bytes, tag)).d_un.d_val;
}

// An edit that gives the dynamic entry `tag` the value `value`.
auto setDynamic(Elf64_Sxword tag, std::uint64_t value, int occurrence = 0) {
  return [=](std::string& bytes) {
    const std::size_t at = dynamicEntryAt(bytes, tag, occurrence);
    auto entry = readAt<Elf64_Dyn>(bytes, at);
    entry.d_un.d_val = value;
    writeAt(bytes, at, entry);
  };
}

// An edit of the `index`th entry, of type T, of the table at the dynamic entry `tag`.
template <class T, class Edit>
auto editEntry(Elf64_Sxword tag, std::size_t index, Edit edit) {
  return [=](std::string& bytes) {
    const std::size_t at = fileOffset(bytes, dynamicValue(bytes, tag)) + index * sizeof(T);
    auto entry = readAt<T>(bytes, at);
    edit(entry);
    writeAt(bytes, at, entry);
  };
}

// An edit of the `index`th relocation of the table at the dynamic entry `tag`.
template <class Edit>
auto editRelocation(Elf64_Sxword tag, std::size_t index, Edit edit) {
  return editEntry<Elf64_Rela>(tag, index, edit);
}

// The index of the relocation of the table DT_RELA that writes to `address`.
std::size_t relocationOf(const std::string& bytes, std::uint64_t address) {
  const std::size_t table = fileOffset(bytes, dynamicValue(bytes, DT_RELA));
  for (std::size_t k = 0; k < dynamicValue(bytes, DT_RELASZ) / sizeof(Elf64_Rela); ++k)
    if (readAt<Elf64_Rela>(bytes, table + k * sizeof(Elf64_Rela)).r_offset == address) return k;
  throw std::runtime_error("no relocation writes there");
}

#if defined(__x86_64__)
constexpr Elf64_Half kOtherMachine = EM_AARCH64;
#else
constexpr Elf64_Half kOtherMachine = EM_X86_64;
#endif

Options scripted(const std::string& init) { return Options{Output::File, {}, init}; }

struct BadInput {
  std::vector<std::string> args;
  int status;
  std::string message;  // part of the one-line error
  Options options = {};
};

}  // namespace

TEST(Modelhost, BadInputGivesOneLineAndStatusTwo) {
  const Options full{Output::Full, {}}, closed{Output::Closed, {}};
  const BadInput cases[] = {
      {{"summary", "/nonexistent/Quendry.so"}, 2, "no such file"},
      {{"summary", ZELVOX_PATH}, 2, "not a model plug-in"},
      {{"frobnicate", "Quendry"}, 2, "unknown command 'frobnicate'"},
      {{"summary", "NoSuchModel"}, 2, "no plug-in for model 'NoSuchModel'"},
      {{"summary", "Quendry;ls"}, 2, "neither a model name nor a plug-in path"},
      {{"summary"}, 2, "needs a model name or plug-in path"},
      {{"script", "Quendry"}, 2, "needs a model and a script name"},
      {{"summary", "Quendry", "extra"}, 2, "too many arguments"},
      {{"script", "Quendry", "nothing-here"}, 2, "no script 'nothing-here'"},
      {{"residuals", "Quendry", "--set", "SG=abc"}, 2, "'abc' is not a number (for SG)"},
      {{"residuals", "Quendry", "--set", "SG="}, 2, "'' is not a number (for SG)"},
      {{"residuals", "Quendry", "--set", "SG=++5"}, 2, "'++5' is not a number (for SG)"},
      {{"residuals", "Quendry", "--set", "SG=+-5"}, 2, "'+-5' is not a number (for SG)"},
      {{"residuals", "Quendry", "--set", "SG=+"}, 2, "'+' is not a number (for SG)"},
      {{"check", "Quendry", "--set", "NOPE=1"}, 2, "no variable or parameter 'NOPE'"},
      {{"check", "Quendry", "--set", "WTOFF(99)=1"}, 2, "no variable or parameter 'WTOFF(99)'"},
      {{"check", "Quendry", "--set", "ND=1.5"}, 2, "not a whole number (for ND)"},
      {{"check", "Quendry", "--set", "WTOFF=1"}, 2, "neither a real variable nor an integer parameter"},
      {{"check", "Quendry", "--set"}, 2, "--set needs NAME=VALUE"},
      {{"check", "Quendry", "--set", "SG"}, 2, "--set takes NAME=VALUE"},
      {{"summary", "Quendry", "--set", "SG=1"}, 2, "--set applies to"},
      {{"check", "Quendry", "--frobnicate"}, 2, "unknown option '--frobnicate'"},

      // Output that cannot be written, with the reason, however large.
      {{"properties", "Stravane"}, 2, "cannot write the output: No space left on device", full},
      {{"summary", "Quendry"}, 2, "cannot write the output: No space left on device", full},
      {{"script", "Quendry", "Fennix.vantorl"}, 2, "cannot write the output: No space left on device", full},
      {{"check", "Quendry"}, 2, "cannot write the output: No space left on device", full},
      {{"equations", "Morlith"}, 2, "cannot write the output: No space left on device", full},
      {{"--help"}, 2, "cannot write the output: No space left on device", full},
      {{"summary", "Quendry"}, 2, "cannot write the output: Bad file descriptor", closed},
      {{"equations", "Quendry"}, 2, "cannot write the output: Bad file descriptor", closed},
      {{"equations", "Morlith"}, 2, "cannot write the output: Bad file descriptor", closed},
      {{"--help"}, 2, "cannot write the output: Bad file descriptor", closed},

      // An element's index list: as many indices as the array has, each in
      // its range, written as the host writes them.
      {{"check", "Quendry", "--set", "WTOFF(1,0)=42"}, 2, "the array WTOFF takes 1 index, not 2 ('WTOFF(1,0)')"},
      {{"check", "Quendry", "--set", "WTOFF(1,00)=42"}, 2, "no variable or parameter 'WTOFF(1,00)'"},
      {{"check", "Quendry", "--set", "WTOFF(1,-0)=42"}, 2, "no variable or parameter 'WTOFF(1,-0)'"},
      {{"check", "Quendry", "--set", "WTOFF(1,1)=42"}, 2, "the array WTOFF takes 1 index, not 2 ('WTOFF(1,1)')"},
      {{"check", "Quendry", "--set", "WTOFF(1,2,3)=42"}, 2, "the array WTOFF takes 1 index, not 3 ('WTOFF(1,2,3)')"},
      {{"check", "Morlith", "--set", "MW_TWU_MW(3)=42"}, 2, "the array MW_TWU_MW takes 2 indices, not 1 ('MW_TWU_MW(3)')"},
      {{"check", "Quendry", "--set", "WTOFF(1,)=42"}, 2, "no variable or parameter 'WTOFF(1,)'"},
      {{"check", "Quendry", "--set", "WTOFF(,1)=42"}, 2, "no variable or parameter 'WTOFF(,1)'"},
      {{"check", "Quendry", "--set", "WTOFF()=42"}, 2, "no variable or parameter 'WTOFF()'"},
      {{"check", "Quendry", "--set", "WTOFF(01)=42"}, 2, "no variable or parameter 'WTOFF(01)'"},
      {{"check", "Quendry", "--set", "WTOFF(+1)=42"}, 2, "no variable or parameter 'WTOFF(+1)'"},
      {{"check", "Quendry", "--set", "WTOFF( 1)=42"}, 2, "no variable or parameter 'WTOFF( 1)'"},
      {{"check", "Quendry", "--set", "WTOFF(-0)=42"}, 2, "no variable or parameter 'WTOFF(-0)'"},
      {{"check", "Quendry", "--set", "WTOFF(0)=42"}, 2, "no variable or parameter 'WTOFF(0)'"},
      {{"check", "Quendry", "--set", "WTOFF(10)=42"}, 2, "no variable or parameter 'WTOFF(10)'"},
      {{"check", "Quendry", "--set", "WTOFF(99999999999)=42"}, 2, "no variable or parameter 'WTOFF(99999999999)'"},
      {{"check", "Quendry", "--set", "SG(1)=42"}, 2, "no variable or parameter 'SG(1)'"},

      // Values that are not finite numbers, or too large for one.
      {{"check", "Quendry", "--set", "SG=nan"}, 2, "'nan' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=NAN"}, 2, "'NAN' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=-nan"}, 2, "'-nan' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=nan(123)"}, 2, "'nan(123)' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=inf"}, 2, "'inf' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=-inf"}, 2, "'-inf' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "SG=infinity"}, 2, "'infinity' is not a finite number (for SG)"},
      {{"check", "Quendry", "--set", "WTOFF(2)=inf"}, 2, "'inf' is not a finite number (for WTOFF(2))"},
      {{"check", "Quendry", "--set", "SG=1e999"}, 2, "'1e999' is out of range (for SG)"},
      {{"check", "Quendry", "--set", "SG=-1e999"}, 2, "'-1e999' is out of range (for SG)"},
      {{"check", "Quendry", "--set", "ND=99999999999"}, 2, "'99999999999' is out of range (for ND)"},

      // Control characters in the user's words are shown escaped.
      {{"sum\nmary", "Quendry"}, 2, "unknown command 'sum\\nmary'"},
      {{"summary", "Quen\x1b[31mdry"}, 2, "'Quen?[31mdry' is neither a model name"},
      {{"summary", "Quen\x7f" "dry"}, 2, "'Quen?dry' is neither a model name"},
      {{"summary", "/nonexistent/a\nb\rc.so"}, 2, "no such file: /nonexistent/a\\nb?c.so"},
      {{"check", "Quendry", "--\x1b[2J"}, 2, "unknown option '--?[2J'"},
      {{"check", "Quendry", "--set", "S\nG=1"}, 2, "no variable or parameter 'S\\nG'"},
      {{"check", "Quendry", "--set", "SG=1\x1b[0m"}, 2, "'1?[0m' is not a number (for SG)"},
      {{"check", "Quendry", "--set", "WTOFF(1\t)=1"}, 2, "no variable or parameter 'WTOFF(1\\t)'"},
      {{"script", "Quendry", "a\nb"}, 2, "no script 'a\\nb'"},

      // The init script: a line that cannot be applied is named, and nothing runs.
      {{"properties", SCRIPTED_PATH, "--init"}, 2, "the model has no script 'init'"},
      {{"properties", "Quendry", "--init"}, 2, "the model has no script 'init'"},
      {{"summary", "Morlith", "--init"}, 2, "--init applies to properties, residuals, jacobian and check"},
      {{"equations", "Morlith", "--init"}, 2, "--init applies to"},
      {{"script", "Morlith", "init", "--init"}, 2, "--init applies to"},
      {{"residuals", SCRIPTED_PATH, "--init"}, 2,
       "script 'init' line 2 'Me.GAMMA.value = 1.': the model has no variable or parameter 'GAMMA'",
       scripted("DisableIncrementalUpdate\nMe.GAMMA.value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.V(4).value = 1.': the model has no variable or parameter 'V(4)'",
       scripted("Me.V(4).value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.V(0).value = 1.': the model has no variable or parameter",
       scripted("Me.V(0).value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 2 'Me.W(3,1).value = 1.': the model has no variable or parameter",
       scripted("Me.W(2,3).value = 1.\nMe.W(3,1).value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.W(1).value = 1.': the model has no variable or parameter",
       scripted("Me.W(1).value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.ALPHA.value = abc': 'abc' is not a number (for ALPHA)",
       scripted("Me.ALPHA.value = abc\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.ALPHA.value = ': '' is not a number (for ALPHA)",
       scripted("Me.ALPHA.value = \n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "'nan' is not a finite number (for alpha)", scripted("Me.alpha.value = nan\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "'1.5' is not a whole number (for COUNT)",
       scripted("Me.COUNT.value = 1.5\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "'V' is neither a real variable nor an integer parameter",
       scripted("Me.V.value = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'ALPHA = 1.': not a line of the form Me.<name>.value = <value>",
       scripted("ALPHA = 1.\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 2 '': not a line of the form", scripted("Me.ALPHA.value = 1.\n\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.UserNotes.value = notes': the value of UserNotes is a text in double quotes",
       scripted("Me.UserNotes.value = notes\n")},
      {{"check", SCRIPTED_PATH, "--init"}, 2, "line 1 'Me.ComponentList.value = \"a\"b\"': the value of ComponentList is a text",
       scripted("Me.ComponentList.value = \"a\"b\"\n")},
  };
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args, c.options);
    EXPECT_EQ(run.status, c.status) << shown(c.args) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown(c.args) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << run.err;
    EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - 1,
                             [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        << "no control character: " << run.err;
    EXPECT_EQ(run.out, "") << shown(c.args);
  }
}

// A model's failures: an operation that answers -1 with its message, or a
// plug-in that throws, from Factory or from an operation. Each gives one line
// on standard error and status 2, never a signal.
TEST(Modelhost, ModelFailuresGiveOneLineAndStatusTwo) {
  struct Failing {
    std::vector<std::string> args;
    std::string message;  // the line, after "modelhost: "
  };
  std::vector<Failing> cases = {
      {{"summary", CTOR_THROWS_STANDARD_PATH},
       "the plug-in's Factory failed: the constructor failed on purpose: " CTOR_THROWS_STANDARD_PATH},
      {{"summary", CTOR_THROWS_INT_PATH},
       "the plug-in's Factory failed with an exception that is not a standard one: " CTOR_THROWS_INT_PATH},
      {{"equations", SETUP_THROWS_STANDARD_PATH}, "the model failed: SetUpEquations failed on purpose"},
      {{"check", SETUP_THROWS_INT_PATH}, "the model failed with an exception that is not a standard one"},
      // The message comes through the host's message sink.
      {{"equations", PATTERN_FAILS_PATH}, "the model's JacPattern failed (-1): the pattern failed on purpose"},
  };
  // The benzene element index outside the grid: SetUpEquations says so and answers -1.
  for (const char* value : {"0", "54", "-1", "2147483647"})
    for (const char* command : {"equations", "residuals", "jacobian", "check"})
      cases.push_back({{command, "Stravane", "--set", std::string("BENLUMPINDEX=") + value},
                       std::string("the model's SetUpEquations failed (-1): Error: BENLUMPINDEX is ") + value +
                           ", outside the elements 1..53 of the arrays it subscripts"});
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args);
    EXPECT_EQ(run.status, 2) << shown(c.args) << run.err;
    EXPECT_EQ(run.err, "modelhost: " + c.message + "\n") << shown(c.args);
    EXPECT_EQ(run.out, "") << shown(c.args);
  }

  // Every element of the grid is one the benzene trees may name.
  for (const int k : {1, 53}) {
    const std::string element = "(" + std::to_string(k) + ")";
    const Outcome equations = modelhost({"equations", "Stravane", "--set", "BENLUMPINDEX=" + std::to_string(k)});
    ASSERT_EQ(equations.status, 0) << equations.err;
    const auto at = equations.out.find("\nQX_Eqn574 ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = equations.out.substr(at + 1, equations.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find("DELUMPAROM" + element), std::string::npos) << line;
    EXPECT_NE(line.find("LN_LUMP_VOLUME" + element), std::string::npos) << line;
  }
}

namespace {

// What happens around a run of modelhost besides what the plug-in does.
enum class Around {
  Nothing,
  CallerIgnoresSigchld,  // the caller ignores SIGCHLD, which modelhost inherits
  ErrorReaderClosed,     // standard error is a pipe whose reader has gone
  Interrupted,           // `signal` for modelhost once the plug-in waits (SCRIPTED_PID_FILE)
  InterruptedGroup,      // `signal` for modelhost's process group, as a terminal sends it
  Progress,              // SCRIPTED_GO_FILE made once the plug-in's progress line has arrived
  InputHeldOpen,         // standard input is a pipe whose writer the caller keeps open
  OutputPipe,            // standard output is a pipe: once modelhost has ended, nothing may hold it
  OutputNonBlockingLate,  // standard output a pipe that does not block, read only once it is full
  AddressSpace300MB,     // modelhost may use 300 MB of address space
  Data64MB,              // modelhost may use 64 MB of data (its heap and private memory)
  Streamed300MB,         // standard output a pipe read as it comes; 300 MB of address space
  StreamedFilesLimited,  // the same, and no file of modelhost's may grow past kFileLimit
  FourDescriptors,       // modelhost may open descriptors 0 to 3 only
};

// How far a file of modelhost's may grow, with Around::StreamedFilesLimited
// (a sanitizer build, writing a tenth of the output, a sixty-fourth of it).
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kFileLimit = 1u << 20;
#else
constexpr rlim_t kFileLimit = 64u << 20;
#endif

// The plug-in's output line k of n ("output-N" in scripted.cpp), as passed on.
std::string outputLine(long k, long n) {
  char line[128];
  const std::string text = "the plug-in's output " + std::to_string(k) + " of " + std::to_string(n);
  std::snprintf(line, sizeof line, "%-99s", text.c_str());
  return line;
}

struct Contained : Outcome {
  std::string trouble;  // what went wrong with the run itself, when something did
  long outputLines = 0;  // streamed: the plug-in's output lines, in order, left out of `out`
};

// Standard output read as it comes: the plug-in's output lines 1, 2, ... of
// `total` (outputLine) are counted, everything else kept, so that hundreds of
// megabytes pass through the test without being held. (The plug-in writes
// all of `total`; those that are a failure's reason are not passed on.)
class StreamedOutput {
 public:
  StreamedOutput(Contained& run, long total) : run_(run), total_(total) {}
  void add(const char* data, std::size_t size) {
    partial_.append(data, size);
    std::size_t at = 0;
    for (std::size_t end; (end = partial_.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string_view line(partial_.data() + at, end - at);
      if (total_ > 0 && line.size() == 99 && line == outputLine(run_.outputLines + 1, total_))
        ++run_.outputLines;
      else
        run_.out.append(line).append("\n");
    }
    partial_.erase(0, at);
  }
  void end() { run_.out += partial_; }

 private:
  Contained& run_;
  long total_;
  std::string partial_;
};

// Where two texts first differ, by line: empty when they are the same.
std::string firstDifference(const std::string& got, const std::string& expected) {
  if (got == expected) return "";
  std::istringstream a(got), b(expected);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(a, x)), moreExpected = static_cast<bool>(std::getline(b, y));
    if (!more || !moreExpected || x != y)
      return "line " + std::to_string(line) + ": '" + (more ? x : "(none)") + "', expected '" +
             (moreExpected ? y : "(none)") + "'";
  }
}

// How long a run may take before the test calls it hung: far longer than any
// run takes on two cores shared with other work, in either build (the
// slowest, hundreds of megabytes through the optimised build, takes under a
// minute there), and reached only when something hangs.
constexpr double kHangGuard = 600;

// Waits for `done` for `seconds` at most, doing `meanwhile` between looks;
// whether it came true.
bool within(double seconds, const std::function<bool()>& done, const std::function<void()>& meanwhile = [] {
  ::usleep(10000);
}) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    meanwhile();
  }
}

// Runs modelhost with the environment settings added, in a process group of
// its own that is ended when it does not end within kHangGuard (a stopped
// plug-in that the host did not end must not hang the test). This process is
// the subreaper of what the run starts: a process that outlives modelhost
// comes to it, and only a process that is still its own child is signalled.
// `outputLines`: how many output lines the plug-in writes, to be counted on
// a piped output.
Contained runAround(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                    Around around, int signal = 0, long outputLines = 0) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("modelhost-around-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out", err = dir / "err", pidFile = dir / "pid", goFile = dir / "go";
  Contained run;
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  int ends[2] = {-1, -1};
  const bool streamed = around == Around::Streamed300MB || around == Around::StreamedFilesLimited;
  const bool outputPiped = around == Around::OutputPipe || around == Around::OutputNonBlockingLate || streamed;
  const bool piped = around == Around::ErrorReaderClosed || around == Around::InputHeldOpen || outputPiped;
  if (piped && ::pipe(ends) != 0) throw std::runtime_error("no pipe");
  const pid_t host = ::fork();
  if (host == 0) {
    ::setpgid(0, 0);
    if (outputPiped) {
      ::dup2(ends[1], STDOUT_FILENO);
      if (around == Around::OutputNonBlockingLate) ::fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
    } else if (!std::freopen(out.c_str(), "w", stdout)) {
      std::_Exit(127);
    }
    if (around == Around::ErrorReaderClosed) {
      ::close(ends[0]);
      ::dup2(ends[1], STDERR_FILENO);
    } else if (!std::freopen(err.c_str(), "w", stderr)) {
      std::_Exit(127);
    }
    if (around == Around::InputHeldOpen) ::dup2(ends[0], STDIN_FILENO);
    if (piped) ::close(ends[0]), ::close(ends[1]);
    ::close_range(STDERR_FILENO + 1, ~0u, CLOSE_RANGE_CLOEXEC);  // none of the test's descriptors goes along
    if (around == Around::CallerIgnoresSigchld) std::signal(SIGCHLD, SIG_IGN);
    // The interrupts reach modelhost, whatever the test's own caller ignores
    // (nohup, say) or blocks.
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int interrupt : {SIGINT, SIGTERM, SIGHUP}) std::signal(interrupt, SIG_DFL), sigaddset(&interrupts, interrupt);
    ::sigprocmask(SIG_UNBLOCK, &interrupts, nullptr);
    const rlimit space{300u << 20, 300u << 20}, data{64u << 20, 64u << 20}, files{kFileLimit, kFileLimit},
        descriptors{4, 4};
#if defined(__SANITIZE_ADDRESS__)
    const bool limitSpace = around == Around::AddressSpace300MB;  // (its runtime needs more)
#else
    const bool limitSpace = around == Around::AddressSpace300MB || streamed;
#endif
    if (limitSpace && ::setrlimit(RLIMIT_AS, &space) != 0) std::_Exit(127);
    if (around == Around::StreamedFilesLimited && ::setrlimit(RLIMIT_FSIZE, &files) != 0) std::_Exit(127);
    if (around == Around::Data64MB && ::setrlimit(RLIMIT_DATA, &data) != 0) std::_Exit(127);
    if (around == Around::FourDescriptors && ::setrlimit(RLIMIT_NOFILE, &descriptors) != 0) std::_Exit(127);
    ::setenv("SCRIPTED_PID_FILE", pidFile.c_str(), 1);
    ::setenv("SCRIPTED_GO_FILE", goFile.c_str(), 1);
    // A fault of the plug-in's is not the sanitizer's; a library preloaded
    // into modelhost comes before the sanitizer's runtime.
    ::setenv("ASAN_OPTIONS", "handle_segv=0:verify_asan_link_order=0", 1);
    for (const auto& setting : environment) {
      const auto eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    std::vector<std::string> words = {MODELHOST_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  if (around == Around::ErrorReaderClosed) ::close(ends[0]);
  if (around == Around::InputHeldOpen) ::close(ends[0]);  // its writer stays open until modelhost has ended
  if (around == Around::ErrorReaderClosed || outputPiped) ::close(ends[1]);
  if (around == Around::Interrupted || around == Around::InterruptedGroup) {
    if (!within(kHangGuard, [&] { return fs::exists(pidFile) && slurp(pidFile).find('\n') != std::string::npos; }))
      run.trouble = "the plug-in did not begin to wait; ";
    ::kill(around == Around::InterruptedGroup ? -host : host, signal);
  }
  if (around == Around::Progress) {
    // The line arrives while the plug-in is still in its step.
    if (!within(kHangGuard, [&] { return slurp(out).find("the plug-in's progress\n") != std::string::npos; }))
      run.trouble = "the plug-in's progress did not arrive while its step went on; ";
    std::ofstream{goFile};
  }
  // What comes on a piped standard output is read as it comes (a pipe that
  // does not block only once it is full: modelhost then waits to write).
  StreamedOutput reader(run, outputLines);
  static char piece[1 << 16];
  bool full = around != Around::OutputNonBlockingLate;
  auto readOutput = [&](int wait) {
    if (!outputPiped) return ::usleep(10000), void();
    int queued = 0;
    if (!full && ::ioctl(ends[0], FIONREAD, &queued) == 0 && queued >= ::fcntl(ends[0], F_GETPIPE_SZ)) full = true;
    if (!full) return ::usleep(10000), void();
    pollfd ready{ends[0], POLLIN, 0};
    if (::poll(&ready, 1, wait) <= 0) return;
    const ssize_t got = ::read(ends[0], piece, sizeof piece);
    if (got > 0) reader.add(piece, static_cast<std::size_t>(got));
  };
  int status = 0;
  if (!within(kHangGuard, [&] { return ::waitpid(host, &status, WNOHANG) == host; }, [&] { readOutput(10); })) {
    run.trouble += "modelhost did not end within " + std::to_string(static_cast<int>(kHangGuard)) + " seconds; ";
    ::kill(-host, SIGKILL);  // not yet waited for: the group is still the run's
    ::waitpid(host, &status, 0);
  }
  if (around == Around::InputHeldOpen) ::close(ends[1]);
  if (outputPiped) {
    // Every writer is gone once modelhost has ended: the pipe reads to its end.
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    for (;;) {
      const ssize_t got = ::read(ends[0], piece, sizeof piece);
      if (got > 0) reader.add(piece, static_cast<std::size_t>(got));
      if (got > 0 || (got < 0 && errno == EINTR)) continue;
      if (got < 0) run.trouble += "modelhost's output is held open after it ended; ";
      break;
    }
    ::close(ends[0]);
    reader.end();
  }
  // Whatever the run started and modelhost left has come to this process:
  // each is still its child (not waited for), so its id is its own.
  for (const pid_t pid : host::children()) {
    run.trouble += "process " + std::to_string(pid) + ", which the plug-in started, outlived modelhost; ";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::string streamedOut = std::move(run.out);
  collect(run, status, dir);
  if (outputPiped) run.out = std::move(streamedOut);
  return run;
}

}  // namespace

// A plug-in that misbehaves ends the host with one line and the status 2,
// whatever it does: it ends on a signal in whichever step (the line names
// the plug-in, the signal and the step), stops, ends the process itself (only
// the host ends its work: the line names the status and the step), answers
// what it did not declare (a negative answer is its failure, with its
// message; Residuals and Jacobian leave their values to the host only by
// writing nothing and answering their start; any other answer names both
// numbers), gives the host a null property, or throws from its start-up or its
// release. What the plug-in wrote to standard error is the reason in the line,
// or on a run that succeeds passed on, a line each, marked as the plug-in's. A
// process it forks writes nothing of the host's. What was written before
// stays. The host's own side: a caller that ignores SIGCHLD, a closed error
// reader, an output that does not block, and an interrupt while the plug-in
// works, which ends the work and the processes it started.
TEST(Modelhost, AMisbehavingPluginIsOneLineAndStatusTwo) {
  const std::string named = "the plug-in " SCRIPTED_PATH, ended = named + " ended on SIGSEGV while ";
  std::string twoThousand;
  for (int k = 1; k <= 2000; ++k)
    twoThousand += "modelhost: the plug-in: the plug-in's line " + std::to_string(k) + " of 2000\n";
  // Standard output: nothing; the report before the failure; all of it; `out` exactly.
  enum Written { Nothing, Report, AsWellBehaved, Exactly };
  // The line of a plug-in that wrote 1 MiB without a line feed, then faulted.
  const std::string megabyteLine = ended + "Residuals: " + std::string(4096, 'x') + " ... (1044480 more bytes left out)";
  // N megabytes of the plug-in's warnings (scripted.cpp, "warnings-N"), as passed on.
  auto warnings = [](long megabytes) {
    std::string text;
    const long lines = megabytes * 10000;
    char line[128];
    for (long k = 1; k <= lines; ++k) {
      const std::string warning = "the plug-in's warning " + std::to_string(k) + " of " + std::to_string(lines);
      std::snprintf(line, sizeof line, "modelhost: the plug-in: %-99s\n", warning.c_str());
      text += line;
    }
    return text;
  };
  // Megabytes the plug-in writes to standard output, passed on (past what
  // modelhost's files may hold) and held (past what its address space holds
  // with a copy); a sanitizer build takes part of them, without the limits on
  // memory (its runtime needs more than any limit here).
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kPassedMB = 10, kHeldMB = 3;
  constexpr Around kStreamed = Around::OutputPipe;
#else
  constexpr long kPassedMB = 100, kHeldMB = 300;
  constexpr Around kStreamed = Around::Streamed300MB;
#endif
  const std::string passed = "output-" + std::to_string(kPassedMB), held = "output-" + std::to_string(kHeldMB);
  // Held output that is a failure's reason: its last 64 KiB from a line's
  // start (655 lines of 100 bytes) are the reason, the lines before passed on.
  const long heldLines = kHeldMB * 10000, reasonLines = 655;
  std::string heldReason = "the model's SetUpEquations failed (-1): the answer failed on purpose";
  for (long k = heldLines - reasonLines + 1; k <= heldLines; ++k) heldReason += "; " + outputLine(k, heldLines);
  // An interrupt: the plug-in's words until then, its last line marked as
  // the others are, and nothing of the host's.
  const std::string lastWords =
      "modelhost: the plug-in: the plug-in's first line\nmodelhost: the plug-in: the plug-in's last line\n";
  const std::vector<std::string> interrupting = {"SCRIPTED_ACT=residuals:helper,residuals:last-words,residuals:wait"};
  const struct {
    std::vector<std::string> environment = {};  // what the scripted model does (scripted.h)
    std::vector<std::string> args = {};
    std::string line = "";  // after "modelhost: "; none when the run succeeds
    Written written = Nothing;
    std::string more = "";  // standard error after the line
    int status = 2;
    Around around = Around::Nothing;
    std::string before = "";  // standard error before the line
    std::string out = "";     // standard output, when Exactly
    long warnings = 0;        // megabytes of warnings passed on (made when compared: a caller of modelhost
                              // that holds them would count in modelhost's peak, as fork copies it)
    int signal = 0;           // the interrupt, when Around::Interrupted or InterruptedGroup
    long outputLines = 0;     // the plug-in's output lines passed on, in order, on a piped output (not in `out`)
    long outputOf = 0;        // how many it writes, when more than it passes on
    std::string strip = "";   // the plug-in's own text on standard output, left out before it is compared
    std::string stripErr = "";  // and on standard error
  } cases[] = {
      {{"SCRIPTED_SIGNAL_AT=load"}, {"summary", SCRIPTED_PATH}, ended + "loading"},
      {{"PROBE_SIGNAL_AT=TarviInitialize"}, {"summary", FUNCTION_EXPORTS_PATH},
       "the plug-in " FUNCTION_EXPORTS_PATH " ended on SIGSEGV while TarviInitialize"},
      {{"SCRIPTED_SIGNAL_AT=construct"}, {"summary", SCRIPTED_PATH}, ended + "Factory"},
#if !defined(__SANITIZE_ADDRESS__)
      // (A sanitizer build checks the object's type before the call, and stops there.)
      {{"PROBE_SIGNAL_AT=model"}, {"summary", FUNCTION_EXPORTS_PATH},
       "the plug-in " FUNCTION_EXPORTS_PATH " ended on SIGSEGV while SetDims"},
#endif
      {{"SCRIPTED_SIGNAL_AT=assign"}, {"properties", SCRIPTED_PATH}, ended + "ExecuteAssignments"},
      {{"SCRIPTED_SIGNAL_AT=script"}, {"properties", SCRIPTED_PATH, "--init"}, ended + "the script"},
      {{"SCRIPTED_SIGNAL_AT=setup"}, {"equations", SCRIPTED_PATH}, ended + "SetUpEquations"},
      {{"SCRIPTED_SIGNAL_AT=pattern"}, {"equations", SCRIPTED_PATH}, ended + "JacPattern"},
      {{"SCRIPTED_SIGNAL_AT=residuals"}, {"residuals", SCRIPTED_PATH}, ended + "Residuals"},
      {{"SCRIPTED_SIGNAL_AT=jacobian"}, {"check", SCRIPTED_PATH}, ended + "Jacobian"},
      {{"SCRIPTED_SIGNAL_AT=script"}, {"script", SCRIPTED_PATH, "init"}, ended + "the report"},
      {{"SCRIPTED_SIGNAL_AT=destroy"}, {"summary", SCRIPTED_PATH}, ended + "releasing the model", Report},
      {{"SCRIPTED_ANSWER=setup:-1"}, {"equations", SCRIPTED_PATH},
       "the model's SetUpEquations failed (-1): the answer failed on purpose"},
      {{"SCRIPTED_ANSWER=setup:1"}, {"equations", SCRIPTED_PATH},
       "the model's SetUpEquations answered 1, not 0 (the rows before its own and the 0 rows it declared)"},
      {{"SCRIPTED_ANSWER=pattern:2"}, {"equations", SCRIPTED_PATH},
       "the model's JacPattern answered 2, not 0 (the rows before its own and the 0 rows it registered)"},
      {{"SCRIPTED_ANSWER=residuals:-1"}, {"residuals", SCRIPTED_PATH},
       "the model's Residuals failed (-1): the answer failed on purpose"},
      {{"SCRIPTED_ANSWER=residuals:-1"}, {"check", SCRIPTED_PATH},
       "the model's Residuals failed (-1): the answer failed on purpose"},
      {{"SCRIPTED_ANSWER=residuals:3"}, {"residuals", SCRIPTED_PATH},
       "the model's Residuals answered 3, not 0 (its start 0 and the 0 rows it declared) or 0 (its start, leaving "
       "them to the host)"},
      {{"SCRIPTED_ANSWER=residuals:write"}, {"check", SCRIPTED_PATH},
       "the model's Residuals wrote rows but answered 0, its start, not 0, the rows it declared"},
      {{"SCRIPTED_ANSWER=jacobian:-2"}, {"jacobian", SCRIPTED_PATH},
       "the model's Jacobian failed (-2): the answer failed on purpose"},
      {{"SCRIPTED_ANSWER=jacobian:1"}, {"check", SCRIPTED_PATH},
       "the model's Jacobian answered 1, not 0 (its start 0 and the 0 entries it declared) or 0 (its start, leaving "
       "them to the host)"},
      {{"SCRIPTED_NULL_PROPERTIES=1"}, {"summary", SCRIPTED_PATH}, "the model's ContainedObject(0) is null"},
      {{"SCRIPTED_NULL_PROPERTIES=1"}, {"properties", SCRIPTED_PATH}, "the model's ContainedObject(0) is null"},
      {{"SCRIPTED_NULL_PROPERTIES=1"}, {"equations", SCRIPTED_PATH}, "the model's ContainedObject(0) is null"},
      // A fault on the way out after the error line adds no second line.
      {{"SCRIPTED_NULL_PROPERTIES=1", "SCRIPTED_SIGNAL_AT=destroy"}, {"summary", SCRIPTED_PATH},
       "the model's ContainedObject(0) is null"},
      {{"SCRIPTED_THROW_AT=destroy"}, {"summary", SCRIPTED_PATH},
       "releasing the model failed: the release failed on purpose", Report},

      // The plug-in ends the process itself: whatever the status, it is not the host's.
      {{"SCRIPTED_ACT=residuals:exit0"}, {"residuals", SCRIPTED_PATH},
       named + " ended the process with status 0 while Residuals"},
      {{"SCRIPTED_ACT=setup:_exit3"}, {"equations", SCRIPTED_PATH},
       named + " ended the process with status 3 while SetUpEquations"},
      {{"SCRIPTED_ACT=pattern:exit0-on-fault"}, {"equations", SCRIPTED_PATH},
       named + " ended the process with status 0 while JacPattern"},
      // It stops: the host ends it.
      {{"SCRIPTED_ACT=residuals:stop"}, {"residuals", SCRIPTED_PATH},
       named + " stopped on SIGSTOP while Residuals"},
      // What the C and C++ libraries say as they end it is the reason.
#if !defined(__SANITIZE_ADDRESS__)
      // (A sanitizer build reports the double free itself.)
      {{"SCRIPTED_ACT=residuals:double-free"}, {"residuals", SCRIPTED_PATH},
       named + " ended on SIGABRT while Residuals: free(): double free detected in tcache 2"},
#endif
      {{"SCRIPTED_ACT=jacobian:terminate"}, {"jacobian", SCRIPTED_PATH},
       named + " ended on SIGABRT while Jacobian: terminate called without an active exception"},
      // SIGPIPE of its own, while the output is open.
      {{"SCRIPTED_ACT=residuals:sigpipe"}, {"residuals", SCRIPTED_PATH},
       named + " ended on SIGPIPE while Residuals"},
      // Standard error closed, then a failure: the host's line is still written.
      {{"SCRIPTED_ACT=construct:close-stderr,construct:throw"}, {"summary", SCRIPTED_PATH},
       "the plug-in's Factory failed: construct failed on purpose: " SCRIPTED_PATH},
      // Standard error closed, then written to: no file of the host's took its place.
      {{"SCRIPTED_ACT=assign:close-stderr,setup:write-stderr"}, {"equations", SCRIPTED_PATH}, "",
       AsWellBehaved, "", 0},
      // A process it forks that returns into the host writes nothing.
      {{"SCRIPTED_ACT=assign:fork"}, {"properties", SCRIPTED_PATH}, "", AsWellBehaved, "", 0},
      // Its start-up writes 2,000 lines, none lost or cut, and the model's message comes after them.
      {{"SCRIPTED_ACT=load:2000-lines", "SCRIPTED_MESSAGE=the model's message"},
       {"properties", SCRIPTED_PATH}, "", AsWellBehaved, twoThousand + "message: the model's message\n", 0},
      {{"SCRIPTED_ACT=load:throw"}, {"summary", SCRIPTED_PATH},
       "the plug-in's start-up failed: load failed on purpose: " SCRIPTED_PATH},
      // A message of the release after Residuals threw reaches the host's sink, not a vector that is gone.
      {{"SCRIPTED_ACT=residuals:throw", "SCRIPTED_RELEASE_MESSAGE=released"},
       {"residuals", SCRIPTED_PATH}, "the model failed: residuals failed on purpose", Nothing, "message: released\n"},

      // What it does to its descriptors: the report and the host's lines arrive whole.
      {.environment = {"SCRIPTED_ACT=residuals:stdout-to-null"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0},
      {.environment = {"SCRIPTED_ACT=residuals:stderr-over-stdout"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0},
      {.environment = {"SCRIPTED_ACT=assign:close-above-stderr,assign:write-stderr",
                       "SCRIPTED_MESSAGE=the model's message"},
       .args = {"jacobian", SCRIPTED_PATH}, .written = AsWellBehaved,
       .more = "modelhost: the plug-in: the plug-in's own words\nmessage: the model's message\n"
               "message: the model's message\n",
       .status = 0},
      {.environment = {"SCRIPTED_ACT=residuals:close-above-stderr", "SCRIPTED_ANSWER=residuals:-1"},
       .args = {"residuals", SCRIPTED_PATH}, .line = "the model's Residuals failed (-1): the answer failed on purpose"},
      // How it says why it ends: the C++ runtime, and a note before the reason, say it last.
      {.environment = {"SCRIPTED_ACT=residuals:throw-through-noexcept"}, .args = {"residuals", SCRIPTED_PATH},
       .line = named + " ended on SIGABRT while Residuals: what():  residuals: the reason the runtime gives last",
       .before = "modelhost: the plug-in: terminate called after throwing an instance of 'std::runtime_error'\n"},
      {.environment = {"SCRIPTED_ACT=residuals:note-then-abort"}, .args = {"residuals", SCRIPTED_PATH},
       .line = named + " ended on SIGABRT while Residuals: the real reason, last",
       .before = "modelhost: the plug-in: a note first\n"},
      // What it wrote to standard output while the host held it stays written.
      {.environment = {"SCRIPTED_ACT=setup:write-stdout,setup:segv"}, .args = {"equations", SCRIPTED_PATH},
       .line = ended + "SetUpEquations", .written = Exactly, .out = "the plug-in's output\n"},
      // A line of a megabyte is cut; megabytes of warnings all arrive, and
      // pass through the host's memory without growing it.
      {.environment = {"SCRIPTED_ACT=residuals:megabyte-line,residuals:segv"}, .args = {"residuals", SCRIPTED_PATH},
       .line = megabyteLine},
#if defined(__SANITIZE_ADDRESS__)
      // (A sanitizer's runtime needs more memory than any limit here, and
      // takes several times as long: the volume is a tenth.)
      {.environment = {"SCRIPTED_ACT=residuals:warnings-5"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .warnings = 5},
#else
      {.environment = {"SCRIPTED_ACT=residuals:warnings-50"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::Data64MB, .warnings = 50},
      {.environment = {"SCRIPTED_ACT=residuals:warnings-100"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::AddressSpace300MB, .warnings = 100},
#endif
      // What it writes to standard output passes through modelhost without
      // growing its memory or its files, held or not; held output that is a
      // failure's reason is its last piece, the rest passed on.
      {.environment = {"SCRIPTED_ACT=residuals:" + passed}, .args = {"residuals", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::StreamedFilesLimited, .outputLines = kPassedMB * 10000},
      {.environment = {"SCRIPTED_ACT=setup:" + held}, .args = {"equations", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = kStreamed, .outputLines = heldLines},
      // Held output past what a file may hold (ulimit -f) is passed on.
      {.environment = {"SCRIPTED_ACT=setup:" + held}, .args = {"equations", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::StreamedFilesLimited, .outputLines = heldLines},
      {.environment = {"SCRIPTED_ACT=setup:" + held, "SCRIPTED_ANSWER=setup:-1"}, .args = {"equations", SCRIPTED_PATH},
       .line = heldReason, .written = Exactly, .around = kStreamed, .outputLines = heldLines - reasonLines,
       .outputOf = heldLines},
      // std::cout is the plug-in's, not the report's: its format, its buffer
      // and a thread writing through it change nothing of the report; what it
      // writes is held as the rest of the plug-in's output is.
      {.environment = {"SCRIPTED_ACT=residuals:cout-format"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0},
      {.environment = {"SCRIPTED_ACT=residuals:cout-buffer"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0},
      {.environment = {"SCRIPTED_ACT=residuals:cout-thread"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .strip = "the plug-in's thread line\n"},
      {.environment = {"SCRIPTED_ACT=setup:cout", "SCRIPTED_ANSWER=setup:-1"}, .args = {"equations", SCRIPTED_PATH},
       .line = "the model's SetUpEquations failed (-1): the answer failed on purpose; the plug-in's words through "
               "std::cout"},
      // What it printed without flushing before it crashed arrives.
      {.environment = {"SCRIPTED_ACT=residuals:printf,residuals:segv"}, .args = {"residuals", SCRIPTED_PATH},
       .line = ended + "Residuals", .written = Exactly,
       .out = "the plug-in's printed words\nthe plug-in's words through std::cout\n"},
      // Its progress arrives while its step goes on.
      {.environment = {"SCRIPTED_ACT=residuals:progress"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::Progress, .strip = "the plug-in's progress\n"},
      // An interrupt ends the work and the processes it started; its words
      // arrive, and modelhost ends by the same signal.
      {.environment = interrupting, .args = {"residuals", SCRIPTED_PATH}, .written = Exactly,
       .status = 128 + SIGINT, .around = Around::Interrupted, .before = lastWords,
       .out = "the plug-in's output without a line feed", .signal = SIGINT},
      {.environment = interrupting, .args = {"residuals", SCRIPTED_PATH}, .written = Exactly,
       .status = 128 + SIGTERM, .around = Around::Interrupted, .before = lastWords,
       .out = "the plug-in's output without a line feed", .signal = SIGTERM},
      {.environment = interrupting, .args = {"residuals", SCRIPTED_PATH}, .written = Exactly,
       .status = 128 + SIGHUP, .around = Around::Interrupted, .before = lastWords,
       .out = "the plug-in's output without a line feed", .signal = SIGHUP},
      {.environment = interrupting, .args = {"residuals", SCRIPTED_PATH}, .written = Exactly,
       .status = 128 + SIGINT, .around = Around::InterruptedGroup, .before = lastWords,
       .out = "the plug-in's output without a line feed", .signal = SIGINT},
      // Writers on standard error without pause, threads or processes,
      // starve nothing: the report arrives and the work ends.
      {.environment = {"SCRIPTED_ACT=residuals:stderr-thread"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .stripErr = "modelhost: the plug-in: w\n"},
      {.environment = {"SCRIPTED_ACT=residuals:stderr-process"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .stripErr = "modelhost: the plug-in: w\n"},
      // A standard output that does not block, read late: modelhost waits.
      {.args = {"equations", "Morlith"}, .written = AsWellBehaved, .status = 0, .around = Around::OutputNonBlockingLate},
      // Its temporary folder is not where its standard error is held.
      {.environment = {"TMPDIR=/nonexistent", "SCRIPTED_ACT=residuals:write-stderr"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .more = "modelhost: the plug-in: the plug-in's own words\n", .status = 0},
      {.environment = {"TMPDIR=/proc", "SCRIPTED_ACT=residuals:note-then-abort"}, .args = {"residuals", SCRIPTED_PATH},
       .line = named + " ended on SIGABRT while Residuals: the real reason, last",
       .before = "modelhost: the plug-in: a note first\n"},
      // Processes it starts end with the work: neither writes after modelhost nor holds its output.
      {.environment = {"SCRIPTED_ACT=residuals:daemon"}, .args = {"check", SCRIPTED_PATH}, .written = AsWellBehaved,
       .status = 0},
      {.environment = {"SCRIPTED_ACT=residuals:helper"}, .args = {"check", SCRIPTED_PATH}, .written = AsWellBehaved,
       .status = 0, .around = Around::OutputPipe},
      // It reads standard input: there is nothing to read.
      {.environment = {"SCRIPTED_ACT=residuals:read-stdin"}, .args = {"check", SCRIPTED_PATH},
       .written = AsWellBehaved, .status = 0, .around = Around::InputHeldOpen},

      // The host's own side.
      {{}, {"summary", SCRIPTED_PATH}, "", AsWellBehaved, "", 0, Around::CallerIgnoresSigchld},
#if !defined(__SANITIZE_ADDRESS__)
      // (A sanitizer's runtime needs descriptors of its own.) Without the
      // descriptors to hold the plug-in's standard error, nothing is loaded.
      {.args = {"summary", SCRIPTED_PATH}, .line = "cannot hold the plug-in's standard error: Too many open files",
       .around = Around::FourDescriptors},
#endif
      // terminate in the host's own process says what ended it.
      {.environment = {"LD_PRELOAD=" HOST_THROWS_PATH, "HOST_THROWS=runtime_error"}, .args = {"summary", SCRIPTED_PATH},
       .line = "ended by an exception of type std::runtime_error: thrown in the host's own process"},
      {.environment = {"LD_PRELOAD=" HOST_THROWS_PATH, "HOST_THROWS=int"}, .args = {"summary", SCRIPTED_PATH},
       .line = "ended by an exception of type int"},
      {.environment = {"LD_PRELOAD=" HOST_THROWS_PATH, "HOST_THROWS=bad_alloc"}, .args = {"summary", SCRIPTED_PATH},
       .line = "out of memory"},
      {.environment = {"LD_PRELOAD=" HOST_THROWS_PATH, "HOST_THROWS=terminate"}, .args = {"summary", SCRIPTED_PATH},
       .line = "ended by terminate without an exception"},
      {{}, {"summary", "/nonexistent/Quendry.so"}, "", Nothing, "", 2, Around::ErrorReaderClosed},
  };
  for (const auto& c : cases) {
    std::vector<std::string> environment = {"SCRIPTED_INIT=Me.ALPHA.value = 1"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const std::string label = (c.environment.empty() ? "" : c.environment.back() + " ") + shown(c.args);
    Contained run = runAround(c.args, environment, c.around, c.signal, c.outputOf ? c.outputOf : c.outputLines);
    EXPECT_EQ(run.trouble, "") << label;
    EXPECT_EQ(run.status, c.status) << label << ": " << run.err.substr(0, 2000);
    EXPECT_EQ(run.outputLines, c.outputLines) << label;
    auto strip = [](std::string& text, const std::string& part) {
      if (part.empty()) return;
      std::string kept;
      for (std::size_t at = 0, found; at < text.size(); at = found + part.size()) {
        found = std::min(text.find(part, at), text.size());
        kept.append(text, at, found - at);
      }
      text = std::move(kept);
    };
    strip(run.out, c.strip);
    strip(run.err, c.stripErr);
    EXPECT_EQ(firstDifference(run.err, c.before + (c.line.empty() ? "" : "modelhost: " + c.line + "\n") + c.more +
                                           (c.warnings ? warnings(c.warnings) : "")),
              "")
        << label << ": standard error";
    if (c.written == Exactly) {
      EXPECT_EQ(firstDifference(run.out, c.out), "") << label << ": standard output";
    } else if (c.written == AsWellBehaved) {
      const Contained wellBehaved = runAround(c.args, {"SCRIPTED_INIT=Me.ALPHA.value = 1"}, Around::Nothing);
      ASSERT_EQ(wellBehaved.status, 0) << label << ": " << wellBehaved.err;
      EXPECT_EQ(firstDifference(run.out, wellBehaved.out), "") << label << ": standard output";
    } else {
      EXPECT_EQ(!run.out.empty(), c.written == Report) << label << ": " << run.out;
    }
    if (c.written == Report) {
      EXPECT_NE(run.out.find("type: Model SCRIPTED\\tV1\n"), std::string::npos) << run.out;
    }
  }
  // Left alone, the same plug-in passes every command, its values left to the host.
  Options options;
  options.scriptedInit = "Me.ALPHA.value = 1";
  for (const char* command : {"summary", "properties", "equations", "residuals", "jacobian", "check"})
    EXPECT_EQ(modelhost({command, SCRIPTED_PATH}, options).status, 0) << command;
}

#if !defined(__SANITIZE_ADDRESS__)
// (A sanitizer's runtime needs more address space than any limit here.)
// With too little memory to start the work, even to throw a bad_alloc, the
// host says "out of memory": under each limit the loader gives up before the
// program starts (status 127), or the program says so, or it runs; it never
// ends on terminate's SIGABRT.
TEST(Modelhost, TooLittleMemoryIsOneLineAndStatusTwo) {
  int saidSo = 0;
  for (rlim_t limit = 4u << 20; limit <= 12u << 20; limit += 128u << 10) {
    const std::string err = (fs::temp_directory_path() / ("modelhost-limit-" + std::to_string(::getpid()))).string();
    const pid_t child = ::fork();
    if (child == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) std::_Exit(126);
      const rlimit memory{limit, limit};
      if (::setrlimit(RLIMIT_AS, &memory) != 0) std::_Exit(126);
      std::string program = MODELHOST_PATH, help = "--help";
      char* argv[] = {program.data(), help.data(), nullptr};
      ::execv(program.c_str(), argv);
      std::_Exit(126);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string said = slurp(err);
    fs::remove(err);
    ASSERT_TRUE(WIFEXITED(status)) << limit << ": ended on signal " << WTERMSIG(status) << ": " << said;
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == 127 || (code == 2 && said == "modelhost: out of memory\n"))
        << limit << ": status " << code << ": " << said;
    saidSo += code == 2;
  }
  EXPECT_GT(saidSo, 0) << "no limit between the loader's and enough";
}
#endif

// A reader that closes its end early is "the output was closed", not SIGPIPE.
TEST(Modelhost, AClosedReaderIsOneLineAndStatusTwo) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // the reader is gone before the first line
  const std::string errPath =
      (std::filesystem::temp_directory_path() / ("modelhost-pipe-" + std::to_string(::getpid()))).string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, STDERR_FILENO);
    std::string program = MODELHOST_PATH, command = "properties", model = "Morlith";
    char* argv[] = {program.data(), command.data(), model.data(), nullptr};
    ::execv(program.c_str(), argv);
    std::_Exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended on signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(slurp(errPath), "modelhost: the output was closed\n");
  std::filesystem::remove(errPath);
}

namespace {

struct Accepted {
  std::vector<std::string> args;
  int status;
  std::string out;  // part of standard output, its runs of spaces read as one
  std::string err;  // all of standard error
  Options options = {};
};

std::string oneSpace(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

}  // namespace

TEST(Modelhost, UsageLookupAndValuesThatAreAccepted) {
  const Fixtures files;
  const std::string odd = files.copy("Quen\ndry\x1b[1m.so");
  const Options kScripted =
      scripted("DisableIncrementalUpdate\nMe.alpha.value = 2.5\nMe.V(2).value = -3.e-003\nMe.w(2,3).value = 7.\n"
               "Me.Count.value = 5\nMe.ComponentList.value = \"Default\"\nMe.UserNotes.value = \"\"\n"
               "EnableIncrementalUpdate\n");
  const Accepted cases[] = {
      // Usage asked for goes to standard output; usage as an error to standard error.
      {{"--help"}, 0, "usage: modelhost <command>", ""},
      {{"-h"}, 0, "usage: modelhost <command>", ""},
      // What follows the loadable segments (the section headers) is not needed to load.
      {{"summary", files.cut(loadsEnd(files.quendry))}, 0, "\ntype: Model QUENDRY\\tV11\n", ""},
      // A path shown in the output has its control characters escaped.
      {{"summary", odd}, 0, "plug-in: " + files.dir.string() + "/Quen\\ndry?[1m.so\n", ""},
      // An element by its one index; a value too small for a double is the one it rounds to.
      {{"properties", "Quendry", "--set", "WTOFF(1)=42"}, 0, "\nWTOFF(1) real - 42.0 integer 4\n", ""},
      {{"properties", "Quendry", "--set", "WTOFF(9)=-7.5"}, 0, "\nWTOFF(9) real - -7.5 integer 4\n", ""},
      {{"properties", "Quendry", "--set", "SG=1e-999"}, 0, "\nSG real - 0.0 real 4\n", ""},
      // One plus sign before a number.
      {{"properties", "Quendry", "--set", "SG=+5"}, 0, "\nSG real - 5.0 real 4\n", ""},
      {{"properties", "Quendry", "--set", "ND=+9"}, 0, "\nND integer - 9 integer -\n", ""},
      {{"properties", "Quendry", "--set", "SG=-1e-999"}, 0, "\nSG real - -0.0 real 4\n", ""},
      {{"properties", "Quendry", "--set", "SG=4e-320"}, 0, "\nSG real - 4e-320 real 4\n", ""},
      {{"properties", "Quendry", "--set", "SG=1.7976931348623157e308"}, 0,
       "\nSG real - 1.7976931348623157e+308 real 4\n", ""},
      // The init script sets elements of every kind, their names in any case,
      // and the host's own properties; --set comes after it.
      {{"properties", SCRIPTED_PATH, "--init"}, 0,
       "\nCOUNT integer - 5 integer -\nALPHA real - 2.5 real -\nBETA real - 0.25 real -\n", "", kScripted},
      {{"properties", SCRIPTED_PATH, "--init"}, 0,
       "\nV(1) real - 10.0 real -\nV(2) real - -0.003 none -\nV(3) real - 30.0 real -\n", "", kScripted},
      {{"properties", SCRIPTED_PATH, "--init"}, 0,
       "\nW(2,2) real - 1.0 none -\nW(2,3) real - 7.0 none -\n"
       "ComponentList host - \"Default\" script -\nUserNotes host - \"\" script -\n",
       "", kScripted},
      {{"properties", SCRIPTED_PATH, "--init", "--set", "ALPHA=1.5", "--set", "W(1,2)=-2"}, 0,
       "\nALPHA real - 1.5 real -\n", "", scripted("Me.ALPHA.value = 2.5\nMe.W(1,2).value = 3.\n")},
      {{"properties", SCRIPTED_PATH, "--set", "W(1,2)=-2"}, 0, "\nW(1,2) real - -2.0 none -\n", ""},
      {{"properties", "Morlith", "--set", "MW_TWU_MW(53,20)=2.5"}, 0, "\nMW_TWU_MW(53,20) real - 2.5 none -\n", ""},
      {{"properties", "Morlith", "--init"}, 0, "\nComponentList host - \"Default\" script -\nUserNotes host - \"\" script -\n", ""},
      // Correct derivatives pass the differences at large values and steep powers.
      {{"check", "Quendry", "--set", "SG=1e9"}, 0, " 0 disagree,", ""},
      {{"check", "Quendry", "--set", "COMPONENT_CCR(35)=1e4"}, 0, " 0 disagree,", ""},
      {{"check", "Quendry", "--set", "SG_BIAS=-3e7", "--set", "CCR_MEAS=1e-9"}, 0, "\ncheck passed\n", ""},
  };
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args, c.options);
    EXPECT_EQ(run.status, c.status) << shown(c.args) << run.err;
    EXPECT_NE(oneSpace(run.out).find(c.out), std::string::npos) << shown(c.args) << run.out;
    EXPECT_EQ(run.err, c.err) << shown(c.args);
  }

  const Outcome bare = modelhost({});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_EQ(bare.err.rfind("usage: modelhost <command>", 0), 0u) << bare.err;
  EXPECT_EQ(bare.err, modelhost({"--help"}).out) << "the same usage text";
}

// The README shows the usage as the program prints it: the block that opens
// its modelhost section is the --help output, character for character.
TEST(Modelhost, ReadmeShowsTheUsageAsPrinted) {
  const std::string readme = slurp(README_PATH);
  const std::string opening = "\n## modelhost\n\n```\n";
  const auto start = readme.find(opening);
  ASSERT_NE(start, std::string::npos) << "no modelhost section opening with a block";
  const auto from = start + opening.size();
  const auto end = readme.find("\n```\n", from);
  ASSERT_NE(end, std::string::npos) << "the block does not close";
  const Outcome help = modelhost({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(readme.substr(from, end + 1 - from), help.out);
}

// A plug-in's messages and names reach the terminal escaped: a line it hands
// the message sink stays one line, without the escape sequences, carriage
// returns and line feeds it holds, whichever command prints it.
TEST(Modelhost, PluginMessagesAreShownEscapedOneLineEach) {
  const std::string forged = "red \x1b[31malert\r\nmodelhost: forged line\x07 \xc2\x9b" "2J";
  const std::string line = "message: red ?[31malert?\\nmodelhost: forged line? ?2J";
  struct Case {
    std::vector<std::string> args;
    int messages;  // lines expected: one from the defaults, one more from Jacobian
  };
  const Case cases[] = {{{"properties", SCRIPTED_PATH}, 1},
                        {{"residuals", SCRIPTED_PATH}, 1},
                        {{"jacobian", SCRIPTED_PATH}, 2},
                        {{"check", SCRIPTED_PATH}, 1}};
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args, Options{Output::File, {}, {}, forged});
    EXPECT_EQ(run.status, 0) << shown(c.args) << run.err;
    std::string expected;
    for (int k = 0; k < c.messages; ++k) expected += line + "\n";
    EXPECT_EQ(run.err, expected) << shown(c.args);
    for (const auto* text : {&run.out, &run.err})
      EXPECT_TRUE(std::none_of(text->begin(), text->end(), [](unsigned char c) { return c < 0x20 && c != '\n'; }))
          << shown(c.args) << *text;
  }
}

namespace {

// A user without the rights of this process: when it runs as root, `nobody`
// (`user` set); otherwise itself (`user` empty). Not available when it runs as
// root and there is no `nobody`.
struct Unprivileged {
  bool available = false;
  std::optional<std::pair<uid_t, gid_t>> user;
};

Unprivileged unprivileged() {
  if (::geteuid() != 0) return {true, std::nullopt};
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) return {false, std::nullopt};
  return {true, std::pair{nobody->pw_uid, nobody->pw_gid}};
}

// A folder where any user may run a program of the test's: one that every
// folder on its path lets others search, on a file system that runs programs.
// The checkout and TMPDIR need not be one (a home folder, or one that
// `mktemp -d` made, is for its owner only). The first of TMPDIR's, /tmp and
// /var/tmp that is; empty when none is.
fs::path searchableFolder() {
  for (const fs::path& candidate : {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp")}) {
    std::error_code error;
    const fs::path folder = fs::absolute(candidate, error);
    struct statvfs system {};
    bool open = !error && ::statvfs(folder.c_str(), &system) == 0 && !(system.f_flag & ST_NOEXEC);
    for (fs::path p = folder; open; p = p.parent_path()) {
      struct stat info {};
      open = ::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_IXOTH);
      if (p == p.root_path()) break;
    }
    if (open) return folder;
  }
  return {};
}

// A copy of modelhost with the runtime libraries it loads, in a folder of its
// own under `base` that every user may enter, and a folder for the files it
// holds while it runs (its TMPDIR): the copy runs for a user who may not
// enter the checkout. Modes are set here, whatever the umask. The folder goes.
struct ReachableHost {
  fs::path dir;
  fs::path program, libraries, temporary;

  explicit ReachableHost(const fs::path& base) {
    std::string pattern = (base / "modelhost-reachable-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + base.string());
    dir = pattern;
    program = dir / "bin" / "modelhost";
    libraries = dir / "lib";
    temporary = dir / "tmp";
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    for (const auto& folder : {program.parent_path(), libraries, temporary}) fs::create_directories(folder);
    for (const auto& folder : {dir, program.parent_path(), libraries}) fs::permissions(folder, open);
    fs::permissions(temporary, fs::perms::all | fs::perms::sticky_bit);
    fs::copy_file(MODELHOST_PATH, program);
    fs::permissions(program, open);
    // The build's runtime libraries (libzelvox, libquorra), which the copy
    // finds through LD_LIBRARY_PATH before its own search path.
    for (const auto& library : fs::directory_iterator(fs::path(ZELVOX_PATH).parent_path())) {
      if (!library.is_regular_file()) continue;
      const fs::path copy = libraries / library.path().filename();
      fs::copy_file(library.path(), copy);
      fs::permissions(copy, open);
    }
  }
  ~ReachableHost() { fs::remove_all(dir); }
  ReachableHost(const ReachableHost&) = delete;
  ReachableHost& operator=(const ReachableHost&) = delete;

  // The settings the copy runs with.
  std::vector<std::string> environment() const {
    return {"LD_LIBRARY_PATH=" + libraries.string(), "TMPDIR=" + temporary.string()};
  }
};

}  // namespace

// A file or folder that cannot be used says why: its own error, not "no such file".
TEST(Modelhost, ErrorsSayWhatHappened) {
  const Fixtures files;
  const fs::path loop = files.dir / "loop.so";
  fs::create_symlink(files.dir / "loop2.so", loop);
  fs::create_symlink(loop, files.dir / "loop2.so");
  const std::string aFile = files.file("a-file", "not a folder");
  const std::string tooLong = (files.dir / (std::string(300, 'x') + ".so")).string();
  const BadInput cases[] = {
      {{"summary", loop.string()}, 2, "cannot load " + loop.string() + ": Too many levels of symbolic links"},
      {{"summary", tooLong}, 2, ": File name too long"},
      {{"summary", aFile + "/Quendry.so"}, 2, "cannot load " + aFile + "/Quendry.so: Not a directory"},
      {{"summary", "Quendry"}, 2, "cannot read the plug-in folder " + aFile + ": Not a directory",
       Options{Output::File, aFile}},
      {{"summary", "Quendry"}, 2,
       "cannot read the plug-in folder " + (files.dir / "none").string() + ": No such file or directory",
       Options{Output::File, (files.dir / "none").string()}},
  };
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args, c.options);
    EXPECT_EQ(run.status, c.status) << shown(c.args) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown(c.args) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

// What a user is refused is named with its error. The user runs a copy of
// modelhost that it may reach, wherever the checkout is, on files in the
// copy's folder.
TEST(Modelhost, PermissionDeniedSaysSo) {
  const Unprivileged runner = unprivileged();
  if (!runner.available)
    GTEST_SKIP() << "running as root with no user 'nobody' to run modelhost as: no permission can be denied";
  const fs::path base = searchableFolder();
  ASSERT_FALSE(base.empty()) << "no folder where every user may run a program (TMPDIR's, /tmp or /var/tmp)";
  const ReachableHost host(base);
  // A folder no one may enter, a plug-in no one may read, and a
  // plug-in folder no one may list.
  const fs::path locked = host.dir / "locked", closed = host.dir / "closed";
  fs::create_directories(locked);
  const std::string inLocked = (locked / "Quendry.so").string();
  fs::copy_file(QUENDRY_PATH, inLocked);
  const std::string unreadable = (host.dir / "unreadable.so").string();
  fs::copy_file(QUENDRY_PATH, unreadable);
  fs::create_directories(closed);
  fs::permissions(locked, fs::perms::none);
  fs::permissions(unreadable, fs::perms::none);
  fs::permissions(closed, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  struct Restore {  // so that the folder can go
    fs::path a, b, c;
    ~Restore() {
      for (const auto* p : {&a, &b, &c}) fs::permissions(*p, fs::perms::owner_all);
    }
  } restore{locked, unreadable, closed};
  if (!runner.user && ::access(unreadable.c_str(), R_OK) == 0)
    GTEST_SKIP() << "this user is not refused what its permissions deny (a capability overrides them)";
  Options as;
  as.user = runner.user;
  as.program = host.program.string();
  as.environment = host.environment();
  // The user runs the copy: what it is refused below is the files'.
  const Outcome help = modelhost({"--help"}, as);
  ASSERT_EQ(help.status, 0) << "the user cannot run the copy of modelhost in " << host.dir << ": " << help.err;
  ASSERT_EQ(help.out.rfind("usage: modelhost <command>", 0), 0u) << help.out;
  Options asInClosed = as;
  asInClosed.pluginDir = closed.string();
  const BadInput cases[] = {
      {{"summary", inLocked}, 2, "cannot load " + inLocked + ": Permission denied", as},
      {{"summary", unreadable}, 2, "cannot load " + unreadable + ": Permission denied", as},
      {{"summary", "Quendry"}, 2, "cannot read the plug-in folder " + closed.string() + ": Permission denied",
       asInClosed},
  };
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args, c.options);
    EXPECT_EQ(run.status, c.status) << shown(c.args) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown(c.args) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

namespace {

// The file offset of the dynamic symbol `name` of an ELF image, found through
// its section headers.
std::size_t symbolAt(const std::string& bytes, const std::string& name) {
  const auto header = readAt<Elf64_Ehdr>(bytes, 0);
  for (std::size_t k = 0; k < header.e_shnum; ++k) {
    const auto symbols = readAt<Elf64_Shdr>(bytes, header.e_shoff + k * sizeof(Elf64_Shdr));
    if (symbols.sh_type != SHT_DYNSYM) continue;
    const auto strings = readAt<Elf64_Shdr>(bytes, header.e_shoff + symbols.sh_link * sizeof(Elf64_Shdr));
    for (std::size_t at = symbols.sh_offset; at < symbols.sh_offset + symbols.sh_size; at += sizeof(Elf64_Sym))
      if (bytes.c_str() + strings.sh_offset + readAt<Elf64_Sym>(bytes, at).st_name == name) return at;
  }
  throw std::runtime_error("no such symbol");
}

// An edit that makes the export `name` a function at `address`.
auto moveSymbol(const std::string& name, std::uint64_t address) {
  return [=](std::string& bytes) {
    const std::size_t at = symbolAt(bytes, name);
    auto symbol = readAt<Elf64_Sym>(bytes, at);
    symbol.st_value = address;
    writeAt(bytes, at, symbol);
  };
}

// An edit that makes the first dynamic entry `tag` one that means nothing here.
auto dropDynamic(Elf64_Sxword tag) {
  return [=](std::string& bytes) { writeAt(bytes, dynamicEntryAt(bytes, tag), Elf64_Dyn{DT_DEBUG, {0}}); };
}

// A sparse file of 12 GiB: Quendry.so whose last loadable segment runs to the
// end of the file, and whose GNU hash table there claims 2^30 buckets, held
// in gigabytes of holes.
std::string sparseQuendry(const Fixtures& files) {
  constexpr std::uint64_t kSize = 12ull << 30, kHashAt = 4ull << 30;
  std::string bytes = files.quendry;
  const auto header = readAt<Elf64_Ehdr>(bytes, 0);
  std::size_t last = 0;
  for (std::size_t k = 0; k < header.e_phnum; ++k)
    if (const std::size_t at = header.e_phoff + k * sizeof(Elf64_Phdr); readAt<Elf64_Phdr>(bytes, at).p_type == PT_LOAD)
      last = at;
  auto load = readAt<Elf64_Phdr>(bytes, last);
  load.p_filesz = load.p_memsz = kSize - load.p_offset;
  writeAt(bytes, last, load);
  setDynamic(DT_GNU_HASH, load.p_vaddr + (kHashAt - load.p_offset))(bytes);
  const std::string path = (files.dir / "sparse.so").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const Elf32_Word head[4] = {1u << 30, 1, 1, 0};  // buckets, first symbol, bloom words, shift
  const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                       ::pwrite(fd, head, sizeof head, kHashAt) == static_cast<ssize_t>(sizeof head) &&
                       ::ftruncate(fd, kSize) == 0;
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + path);
  return path;
}

// A sparse file of 8 MiB: the small library whose header claims 65534
// program headers, which the file holds only as a hole.
std::string sparseHeaders(const Fixtures& files) {
  constexpr std::uint64_t kSize = 8ull << 20;
  std::string bytes = files.probe;
  auto header = readAt<Elf64_Ehdr>(bytes, 0);
  header.e_phnum = 65534;
  header.e_phoff = kSize - 65534ull * sizeof(Elf64_Phdr);
  writeAt(bytes, 0, header);
  const std::string path = (files.dir / "sparse-headers.so").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                       ::ftruncate(fd, kSize) == 0;
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace

// A corrupt plug-in file, whichever side finds it: the host's reading of the
// file says why when a user can be told plainly (not a shared object for this
// machine, cut short, without a plug-in's exports or with exports that are not
// functions in its code); the rest the loader finds, or faults on, in the
// plug-in's process. Either way: exit status 2 and one line naming the file.
TEST(Modelhost, ACorruptPluginIsOneLineAndStatusTwo) {
  const Fixtures files;
  constexpr std::uint64_t kFar = 0x7fffffff0000;
  constexpr std::uint64_t kFarRelocations = kFar / sizeof(Elf64_Rela) * sizeof(Elf64_Rela);
  const std::string cut = "a loadable segment runs past the end of the file";
  const std::string symbols = "its dynamic symbol table is damaged or lies outside the file";
  // What the loader does with the rest, in its own words: it faults, or it
  // ends the process with status 127 and says why (after "the plug-in PATH").
  const std::string segv = " ended on SIGSEGV while loading", released = " ended on SIGSEGV while releasing the model";
  const std::string assertion = " could not be loaded: the process ended with status 127: Inconsistency detected by ld.so: ";
  const std::string relative = assertion +
                               "../sysdeps/x86_64/dl-machine.h: 487: elf_machine_rela_relative: Assertion `ELFW(R_TYPE) "
                               "(reloc->r_info) == R_X86_64_RELATIVE' failed!";
  // A sanitizer build's copies of Quendry.so are other files, which go other
  // ways, and its runtime has words of its own.
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kSanitized = true;
#else
  constexpr bool kSanitized = false;
#endif
  auto orSanitized = [&](const std::string& plain, const std::string& sanitized) {
    return kSanitized ? sanitized : plain;
  };
  const std::string& q = files.quendry;
  const std::uint64_t initArray = dynamicValue(q, DT_INIT_ARRAY);
  const std::size_t initRelocation = relocationOf(q, initArray);
  const std::uint64_t strtab = dynamicValue(q, DT_STRTAB);
  auto edited = [&](const std::string& name, const std::function<void(std::string&)>& edit) {
    return files.quendryEdited(name, edit);
  };
  struct Case {
    std::string path;
    // Part of the one line: what the host's reading or the loader says,
    // kLoads when the loader takes the file as it is.
    std::string message;
  };
  const std::string kLoads = "(loads)";
  const std::vector<Case> cases = {
      // Not a shared object for this machine, or cut short.
      {files.file("text.so", "this is text, not a library\n"), "not an ELF file"},
      {files.file("empty.so", ""), "not an ELF file"},
      {files.cut(40), "the ELF header is cut short"},
      {files.cut(1000), cut},
      {files.cut(4096), cut},
      {files.cut(20000), cut},
      {files.cut(loadsEnd(q) - 1), cut},
      {files.header("class32", [](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; }), "not a 64-bit ELF file"},
      {files.header("msb", [](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; }), "not a little-endian ELF file"},
      {files.header("exec", [](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), "not a shared object"},
      {files.header("machine", [](Elf64_Ehdr& h) { h.e_machine = kOtherMachine; }),
       "built for another machine (ELF machine " + std::to_string(kOtherMachine) + ")"},
      {files.header("phentsize", [](Elf64_Ehdr& h) { h.e_phentsize = 32; }), "no usable program headers"},
      {files.header("phoff", [](Elf64_Ehdr& h) { h.e_phoff = ~0ull - 8; }),
       "the program headers lie past the end of the file"},
      {files.edited("phoff-last",
                    [](std::string& bytes) {
                      // Room for one program header at the end of the file, not for all.
                      auto header = readAt<Elf64_Ehdr>(bytes, 0);
                      header.e_phoff = bytes.size() - sizeof(Elf64_Phdr);
                      writeAt(bytes, 0, header);
                    }),
       "the program headers lie past the end of the file"},
      {files.segment("loadsize", PT_LOAD, [](Elf64_Phdr& p) { p.p_filesz = 1ull << 40; }), cut},
      {files.segment("loadwrap", PT_LOAD, [](Elf64_Phdr& p) { p.p_offset = ~0ull - 16; }), cut},
      {files.segment("dynamic", PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_offset = 1ull << 40; }),
       "the dynamic section runs past the end of the file"},
      {sparseQuendry(files), "its dynamic symbol table claims more than the file holds on disk"},
      {sparseHeaders(files), "its program headers claim more than the file holds on disk"},

      // Without a plug-in's exports as functions in its code; the same
      // library with functions only passes the reading.
      {files.dynamicEntry("symtab", DT_SYMTAB, 1ull << 40), symbols},
      {files.dynamicEntry("strsz", DT_STRSZ, 1ull << 40), symbols},
      {files.dynamicEntry("gnuhash", DT_GNU_HASH, 1ull << 40), symbols},
      {edited("strtab", setDynamic(DT_STRTAB, kFar)), symbols},
      {edited("symtab-far", setDynamic(DT_SYMTAB, kFar)), symbols},
      {edited("gnu_hash", setDynamic(DT_GNU_HASH, kFar)), symbols},
      {edited("dynamic-vaddr",
              [](std::string& bytes) {
                const std::size_t at = segmentOffset(bytes, PT_DYNAMIC);
                auto segment = readAt<Elf64_Phdr>(bytes, at);
                segment.p_vaddr = kFar;
                writeAt(bytes, at, segment);
              }),
       symbols},
      {edited("factory-data", moveSymbol("Factory", strtab)), "its export Factory is not a function in its code"},
      {edited("tarvi-far", moveSymbol("TarviInitialize", kFar)),
       "its export TarviInitialize is not a function in its code"},
      {DATA_FACTORY_PATH, "not a plug-in: its export Factory is not a function"},
      {DATA_PROPERTY_INFO_PATH, "not a plug-in: its export PropertyInfo is not a function"},
      {DATA_TARVI_INITIALIZE_PATH, "not a plug-in: its export TarviInitialize is not a function"},
      {FUNCTION_EXPORTS_PATH, "the plug-in's Factory returned no model object"},

      // What the loader follows: tables, relocations, versions, the
      // functions it calls, each pointing far outside or otherwise damaged.
      {edited("rela", setDynamic(DT_RELA, kFar)), segv},
      {edited("relasz", setDynamic(DT_RELASZ, kFarRelocations)), segv},
      {edited("relacount", setDynamic(DT_RELACOUNT, 1u << 20)), relative},
      {edited("jmprel", setDynamic(DT_JMPREL, kFar)), segv},
      {edited("pltrelsz", setDynamic(DT_PLTRELSZ, kFarRelocations)), segv},
      {edited("pltrel", setDynamic(DT_PLTREL, DT_REL)), assertion + "get-dynamic-info.h: 115: elf_get_dynamic_info: Assertion `info[DT_PLTREL]->d_un.d_val == DT_RELA' failed!"},
      {edited("pltrel-gone", dropDynamic(DT_PLTREL)), orSanitized(" ended on SIGSEGV while TarviInitialize", segv)},
      {edited("init_array", setDynamic(DT_INIT_ARRAY, kFar)), segv},
      {edited("init_arraysz", setDynamic(DT_INIT_ARRAYSZ, kFar)),
       orSanitized(segv, "runtime error: member access within misaligned address 0x000000000003 for type "
                         "'struct QX_QUENDRY'")},
      {edited("fini_array", setDynamic(DT_FINI_ARRAY, kFar)), released},
      {edited("fini_arraysz", setDynamic(DT_FINI_ARRAYSZ, kFar)), released},
      {edited("init", setDynamic(DT_INIT, kFar)), segv},
      {edited("init-mid", setDynamic(DT_INIT, dynamicValue(q, DT_INIT) + 1)), segv},
      {edited("fini", setDynamic(DT_FINI, strtab)), released},
      {edited("pltgot", setDynamic(DT_PLTGOT, kFar)), kLoads},
      {edited("needed", setDynamic(DT_NEEDED, kFar)), segv},
      {edited("needed-last", setDynamic(DT_NEEDED, dynamicValue(q, DT_STRSZ), 5)), kLoads},
      {edited("soname", setDynamic(DT_SONAME, kFar)), kLoads},
      {edited("runpath", setDynamic(DT_RUNPATH, kFar)), kLoads},
      {edited("filter-empty",
              [](std::string& bytes) { writeAt(bytes, dynamicEntryAt(bytes, DT_SONAME), Elf64_Dyn{DT_FILTER, {0}}); }),
       orSanitized(" ended the process with status 127 while releasing the model: Inconsistency detected by ld.so: "
                   "dl-close.c: 154: _dl_close_worker: Assertion `idx == nloaded' failed!",
                   "ASan runtime does not come first in initial library list")},
      {edited("versym", setDynamic(DT_VERSYM, kFar)), segv},
      {edited("versym-zero", setDynamic(DT_VERSYM, 0)), segv},
      {edited("versym-gone", dropDynamic(DT_VERSYM)), segv},
      {edited("verneed", setDynamic(DT_VERNEED, kFar)), segv},
      {edited("relaent", setDynamic(DT_RELAENT, 16)), assertion + "get-dynamic-info.h: 123: elf_get_dynamic_info: Assertion `info[DT_RELAENT]->d_un.d_val == sizeof (ElfW(Rela))' failed!"},
      {edited("relasz-partial", setDynamic(DT_RELASZ, sizeof(Elf64_Rela) + 8)), " ended on SIGSEGV while Factory"},
      {edited("relasz-gone", dropDynamic(DT_RELASZ)), segv},
      {edited("no-null",
              [](std::string& bytes) {
                const auto dynamic = readAt<Elf64_Phdr>(bytes, segmentOffset(bytes, PT_DYNAMIC));
                for (std::size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz;
                     at += sizeof(Elf64_Dyn))
                  if (readAt<Elf64_Dyn>(bytes, at).d_tag == DT_NULL) writeAt(bytes, at, Elf64_Dyn{DT_DEBUG, {0}});
              }),
       kLoads},
      {edited("second-dynamic",
              [&](std::string& bytes) {
                // The stack's program header made a second dynamic section, at the string table.
                const std::size_t at = segmentOffset(bytes, PT_GNU_STACK);
                writeAt(bytes, at,
                        Elf64_Phdr{PT_DYNAMIC, PF_R, fileOffset(bytes, strtab), strtab, strtab, 512, 512, 8});
              }),
       "not a model plug-in (no Factory or PropertyInfo export)"},
      {edited("rela-offset", editRelocation(DT_RELA, 0, [](Elf64_Rela& r) { r.r_offset = kFar; })), segv},
      {edited("rela-readonly",
              editRelocation(DT_RELA, 0, [&](Elf64_Rela& r) { r.r_offset = dynamicValue(q, DT_INIT); })),
       segv},
      {edited("jmprel-offset", editRelocation(DT_JMPREL, 3, [](Elf64_Rela& r) { r.r_offset = kFar; })), segv},
      {edited("jmprel-symbol",
              editRelocation(DT_JMPREL, 0,
                             [](Elf64_Rela& r) { r.r_info = ELF64_R_INFO(0xffffff, ELF64_R_TYPE(r.r_info)); })),
       segv},
      {edited("init-function",
              editRelocation(DT_RELA, initRelocation,
                             [&](Elf64_Rela& r) { r.r_addend = static_cast<Elf64_Sxword>(strtab); })),
       segv},
      {edited("init-unrelocated", editRelocation(DT_RELA, initRelocation, [](Elf64_Rela& r) { r.r_info = 0; })), relative},
#if defined(__x86_64__)
      {edited("resolver", editRelocation(DT_RELA, 0,
                                         [&](Elf64_Rela& r) {
                                           r.r_info = ELF64_R_INFO(0, R_X86_64_IRELATIVE);
                                           r.r_addend = static_cast<Elf64_Sxword>(strtab);
                                         })),
       relative},
#endif
      {edited("symbol-name", editEntry<Elf64_Sym>(DT_SYMTAB, 1, [](Elf64_Sym& s) { s.st_name = 0x7fffffff; })), segv},
      {edited("versym-index", editEntry<Elf64_Half>(DT_VERSYM, 1, [](Elf64_Half& v) { v = 0x7ff0; })), segv},
      {edited("verneed-file",
              editEntry<Elf64_Verneed>(DT_VERNEED, 0, [](Elf64_Verneed& n) { n.vn_file = 0x7fffffff; })),
       segv},
      {edited("verneed-next",
              editEntry<Elf64_Verneed>(DT_VERNEED, 0, [](Elf64_Verneed& n) { n.vn_next = 0x7fff0000; })),
       segv},
      // A chain of the classic symbol hash table that never ends.
      {files.file("hash-loop.so",
                  [] {
                    std::string bytes = bytesOf(DATA_PROPERTY_INFO_PATH);
                    const std::size_t at = fileOffset(bytes, dynamicValue(bytes, DT_HASH));
                    const auto buckets = readAt<Elf32_Word>(bytes, at);
                    for (std::size_t b = 0; b < buckets; ++b)
                      if (const auto first = readAt<Elf32_Word>(bytes, at + 8 + 4 * b); first != 0) {
                        writeAt(bytes, at + 8 + 4 * buckets + 4 * first, first);
                        break;
                      }
                    return bytes;
                  }()),
       "not a plug-in: its export PropertyInfo is not a function in its code"},
  };
  Options options;
  options.environment = {"ASAN_OPTIONS=handle_segv=0"};  // a fault in the plug-in is not the sanitizer's
  for (const auto& c : cases) {
    const Outcome run = modelhost({"summary", c.path}, options);
    if (c.message == kLoads) {  // damage the loader does not mind: the model runs
      EXPECT_EQ(run.status, 0) << c.path << ": " << run.err;
      EXPECT_EQ(run.err, "") << c.path;
      EXPECT_EQ(run.out.rfind("plug-in: " + c.path + "\n", 0), 0u) << c.path << ": " << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.path << ": " << run.err;
    EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << c.path << ": " << run.err;
    EXPECT_NE(run.err.find(c.path), std::string::npos) << c.path << ": " << run.err;
    // One line; a sanitizer's report of several lines comes first, marked as
    // the plug-in's, its last line the reason.
    const std::size_t last = run.err.rfind('\n', run.err.size() - 2) + 1;  // npos + 1 is 0
    if (!kSanitized) {
      EXPECT_EQ(last, 0u) << c.path << ": one line: " << run.err;
    }
    for (std::size_t at = 0; at < last; at = run.err.find('\n', at) + 1)
      EXPECT_EQ(run.err.compare(at, 24, "modelhost: the plug-in: "), 0) << c.path << ": " << run.err;
    EXPECT_NE(run.err.find(c.path, last), std::string::npos) << c.path << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.path << ": " << run.err;
    // The report is out before the model is released.
    if (c.message.find(" while releasing the model") == std::string::npos) {
      EXPECT_EQ(run.out, "") << c.path;
    }
  }
}

namespace {

// `--set NAME=VALUE` for every real variable and element of a model.
std::vector<std::string> everyVariableAt(const std::string& model, const std::string& value) {
  const Outcome properties = modelhost({"properties", model});
  std::vector<std::string> args;
  std::istringstream lines(properties.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, kind;
    words >> name >> kind;
    if (kind == "real") args.insert(args.end(), {"--set", name + "=" + value});
  }
  return args;
}

// The disagreements that a check lists, in order.
std::vector<std::string> listedRows(const std::string& out) {
  std::vector<std::string> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  row ", 0) == 0 && line.find("central difference") != std::string::npos) rows.push_back(line);
  return rows;
}

// A check of the derivatives against differences: its verdicts and the
// disagreements it lists.
struct CheckCase {
  std::string model;
  std::vector<std::string> settings;
  int status;
  std::string counts;               // agree, disagree, undecided, non-finite
  std::vector<std::string> listed;  // the disagreements listed
};

void expectVerdicts(const std::vector<CheckCase>& cases) {
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check", c.model};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const std::string label = c.model + " " + (c.settings.size() > 6 ? c.settings[1] + " ..." : shown(c.settings));
    const Outcome run = modelhost(args);
    EXPECT_EQ(run.status, c.status) << label << run.out << run.err;
    EXPECT_NE(run.out.find("derivatives against central differences: " + c.counts + " (largest relative error "),
              std::string::npos)
        << label << run.out;
    EXPECT_EQ(listedRows(run.out), c.listed) << label;
    EXPECT_NE(run.out.find(c.status == 0 ? "\ncheck passed\n" : "\ncheck FAILED\n"), std::string::npos) << label;
    EXPECT_EQ(run.err, "") << label;
  }
}

// A correct derivative agrees or is undecided, however large or small a
// value, and never disagrees: inputs so large or small that the rounding of
// their rows' terms, or the terms' size, once counted against one. One test
// a model, so that they run side by side.
std::vector<CheckCase> atLargeAndSmallValues(const std::string& model) {
  std::vector<CheckCase> cases = {
      {"Quendry", {}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Stravane", {"--set", "DELUMPSULFUR(12)=1e12"}, 0, "24347 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Stravane", {"--set", "BASE_SG_INV(52)=1e9"}, 0, "24347 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      // Rows at 1e9 whose branch turns on a tiny value: no step within the
      // branch rises above the rounding.
      {"Stravane", {"--set", "BASE_SULFUR_CUM(52)=1e9"}, 0, "24345 agree, 0 disagree, 2 undecided, 0 non-finite", {}},
      {"Morlith", {"--init", "--set", "MW_TWU_SQTBR(7)=1e9"}, 0, "33819 agree, 0 disagree, 9 undecided, 0 non-finite",
       {}},
      {"Morlith", {"--init", "--set", "DELUMPMOLECURVE(2)=1e8"}, 0,
       "33819 agree, 0 disagree, 9 undecided, 0 non-finite", {}},
      {"Morlith", {"--set", "MW_TWU_MW01(3,1)=1e9"}, 0, "38512 agree, 0 disagree, 9 undecided, 3 non-finite", {}},
      // A row with a term over MW_TWU_MW01(34,12), whose wide steps straddle
      // its pole at 0: they tell nothing against the derivative.
      {"Morlith", {"--set", "MW_TWU_DFUN(34,12)=1e15"}, 0, "38513 agree, 0 disagree, 11 undecided, 0 non-finite", {}},
      {"Quendry", {"--set", "ADJ_HAA2_LMP_CALC=1e9"}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Quendry", {"--set", "SG_CALC=1e9"}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Quendry", {"--set", "T50_K_FACTOR=1e9"}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Quendry", {"--set", "ADJ_RAA3_LMP_CALC=1e9"}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
      {"Quendry", {"--set", "SG=1e-300"}, 0, "407 agree, 0 disagree, 0 undecided, 0 non-finite", {}},
  };
  std::erase_if(cases, [&](const CheckCase& c) { return c.model != model; });
  return cases;
}

}  // namespace

class CheckVerdictsAtLargeAndSmallValues : public ::testing::TestWithParam<std::string> {};

TEST_P(CheckVerdictsAtLargeAndSmallValues, OfTheModel) { expectVerdicts(atLargeAndSmallValues(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Modelhost, CheckVerdictsAtLargeAndSmallValues,
                         ::testing::Values("Quendry", "Stravane", "Morlith"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every value of Morlith at once at an extreme. At the largest double most
// rows are not finite. At 1e-300 the quotient rule's x*x underflows, and the
// derivatives it gives are not finite where the rows' are: those disagree.
// No finite derivative disagrees there (those once counted wrong, such as
// MW_TWU_DELG(1)'s 1.1088968203702006e+305, now agree).
TEST(Modelhost, CheckVerdictsWithEveryValueAtAnExtreme) {
  expectVerdicts({
      {"Morlith", everyVariableAt("Morlith", "1.7976931348623157e308"), 0,
       "1654 agree, 0 disagree, 10445 undecided, 25646 non-finite", {}},
      {"Morlith", everyVariableAt("Morlith", "1e-300"), 1, "28563 agree, 702 disagree, 3286 undecided, 106 non-finite",
       {"  row 757, R_LUMP: analytic -inf, central difference -9.311769994009633e+301",
        "  row 761, R_LUMP: analytic inf, central difference 9.999999976809291e+299",
        "  row 10958, G_RUMP_CALC: analytic inf, central difference 9.999999976809291e+299",
        "  row 10966, G_RUMP_CALC: analytic inf, central difference 9.999999976809291e+299",
        "  row 10959, L_LUMP_CALC: analytic inf, central difference 9.999999976809291e+299"}},
  });
}

// A derivative that is wrong disagrees, and fails the check.
TEST(Modelhost, CheckVerdictsOfWrongDerivatives) {
  expectVerdicts({
      // NaN in the Jacobian of a finite row that does not move with the
      // variable: 0/(x*x) where x*x underflows.
      {"Morlith", {"--init", "--set", "DELUMPOVERMW(2)=0", "--set", "MEANMW_CUM(53)=1e-170"}, 1,
       "33818 agree, 1 disagree, 9 undecided, 0 non-finite",
       {"  row 8362, MEANMW_CUM(53): analytic nan, central difference 0.0"}},
      // One value at 1e-300 where the quotient rule's denominator squared
      // overflows: the derivative by MW_TWU_DELG(2) is -2.0 where the row
      // does not move with it (it is 3.8e-300), and the one by
      // MW_TWU_SQTBR(2) is NaN where it is -3.84.
      {"Morlith", {"--set", "MW_TWU_SQTBR(2)=1e-300"}, 1, "38513 agree, 2 disagree, 9 undecided, 0 non-finite",
       {"  row 1352, MW_TWU_SQTBR(2): analytic nan, central difference 0.0",
        "  row 1352, MW_TWU_DELG(2): analytic -2.0, central difference 0.0"}},
  });
}

// The command-line host from the outside: its output on a real plug-in, and a
// clear one-line error with exit status 2 for everything it cannot use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Runs modelhost with the arguments (each passed as one word, never through a shell).
Outcome modelhost(const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("modelhost-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out", err = dir / "err";
  Outcome run;
  pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) std::_Exit(127);
    std::vector<char*> argv;
    std::string program = MODELHOST_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = slurp(out);
  run.err = slurp(err);
  fs::remove_all(dir);
  return run;
}

}  // namespace

TEST(Modelhost, SummaryOfQuendry) {
  const Outcome run = modelhost({"summary", "Quendry"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("type: Model QUENDRY\\tV11\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("properties: 200 (global 2, integer 1, real 181, array 8, set 8)"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("real variables with elements: 289 (fixed 187, other 102)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("statements: 292 (1 to 292)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QX_WTOFF_SET1 1..9\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QX_COMPONENT_CCR_SET1 1..35\n"), std::string::npos) << run.out;
}

TEST(Modelhost, PropertiesShowEveryMemberAndElement) {
  const Outcome run = modelhost({"properties", "quendry"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  std::vector<std::string> interesting;
  while (std::getline(lines, line)) {
    ++count;
    std::istringstream words(line);
    std::string name, kind, range, value, datum, spec;
    words >> name >> kind >> range >> value >> datum >> spec;
    if (name == "QX_RUNMODE") {
      EXPECT_NE(line.find("\"Steady State\"         text    -"), std::string::npos) << line;
    }
    if (name == "WTOFF(1)" || name == "SG" || name == "API")
      interesting.push_back(name + " " + kind + " " + value + " " + datum + " " + spec);
  }
  EXPECT_EQ(count, 1 + 200 + 108);  // heading, members, elements
  EXPECT_EQ(interesting, (std::vector<std::string>{"API real 1.0 none -", "SG real 0.9218 real 4",
                                                   "WTOFF(1) real 0.0 integer 4"}));
}

TEST(Modelhost, ScriptByName) {
  const Outcome run = modelhost({"script", "Quendry", "Fennix.vantorl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Fennix.vantorl Quorra.vantorl\n");
}

int countLines(const std::string& text, const std::string& prefix = "") {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0;
  return count;
}

TEST(Modelhost, EquationCommandsOnQuendry) {
  const Outcome equations = modelhost({"equations", "Quendry"});
  ASSERT_EQ(equations.status, 0) << equations.err;
  EXPECT_EQ(countLines(equations.out, "QX_Eqn"), 126);
  EXPECT_EQ(countLines(equations.out, "QX_If"), 20);
  EXPECT_EQ(equations.out.rfind("QX_Eqn1 g1 e0: #20 API #19 -131.5 #22 141.5 SG\n", 0), 0u) << equations.out;

  const Outcome residuals = modelhost({"residuals", "Quendry", "--set", "SG=0.85"});
  ASSERT_EQ(residuals.status, 0) << residuals.err;
  EXPECT_EQ(countLines(residuals.out), 102);
  EXPECT_EQ(residuals.out.rfind("0 QX_Eqn1 ", 0), 0u) << residuals.out;

  const Outcome jacobian = modelhost({"jacobian", "Quendry"});
  ASSERT_EQ(jacobian.status, 0) << jacobian.err;
  EXPECT_EQ(countLines(jacobian.out), 532);
  EXPECT_EQ(jacobian.out.rfind("0 API 1.0\n", 0), 0u) << jacobian.out;

  // The power rule's messages reach the host's message sink, one line each.
  const Outcome negative = modelhost({"jacobian", "Quendry", "--set=CCR_RATIO=-1"});
  ASSERT_EQ(negative.status, 0) << negative.err;
  EXPECT_EQ(countLines(negative.err,
                       "message: Calculating analytic derivative: left of 'raise to power of' must not be negative"),
            14);

  const Outcome check = modelhost({"check", "Quendry"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("102 compared, 0 differ"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("532 compared, 0 differ"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("check passed"), std::string::npos) << check.out;
}

struct BadInput {
  std::vector<std::string> args;
  const char* message;  // part of the one-line error
};

TEST(Modelhost, BadInputGivesOneLineAndStatusTwo) {
  namespace fs = std::filesystem;
  const fs::path text = fs::temp_directory_path() / ("not-a-plugin-" + std::to_string(::getpid()) + ".so");
  std::ofstream(text) << "this is text, not a library\n";
  const BadInput cases[] = {
      {{"summary", "/nonexistent/Quendry.so"}, "no such file"},
      {{"summary", text.string()}, "cannot load"},
      {{"summary", ZELVOX_PATH}, "not a model plug-in"},
      {{"frobnicate", "Quendry"}, "unknown command 'frobnicate'"},
      {{"summary", "NoSuchModel"}, "no plug-in for model 'NoSuchModel'"},
      {{"summary", "Quendry;ls"}, "neither a model name nor a plug-in path"},
      {{"summary"}, "needs a model name or plug-in path"},
      {{"script", "Quendry"}, "needs a model and a script name"},
      {{"summary", "Quendry", "extra"}, "too many arguments"},
      {{"script", "Quendry", "nothing-here"}, "no script 'nothing-here'"},
      {{"residuals", "Quendry", "--set", "SG=abc"}, "'abc' is not a number (for SG)"},
      {{"residuals", "Quendry", "--set", "SG="}, "'' is not a number (for SG)"},
      {{"check", "Quendry", "--set", "NOPE=1"}, "no variable or parameter 'NOPE'"},
      {{"check", "Quendry", "--set", "WTOFF(99)=1"}, "no variable or parameter 'WTOFF(99)'"},
      {{"check", "Quendry", "--set", "ND=1.5"}, "not a whole number (for ND)"},
      {{"check", "Quendry", "--set", "WTOFF=1"}, "neither a real variable nor an integer parameter"},
      {{"check", "Quendry", "--set"}, "--set needs NAME=VALUE"},
      {{"check", "Quendry", "--set", "SG"}, "--set takes NAME=VALUE"},
      {{"summary", "Quendry", "--set", "SG=1"}, "--set applies to"},
      {{"check", "Quendry", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const Outcome run = modelhost(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(run.status, 2) << shown << run.err;
    if (*c.message) {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
      EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << run.err;
    }
  }
  fs::remove(text);
}

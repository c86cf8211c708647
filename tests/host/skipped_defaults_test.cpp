// A host that dimensions a model but skips ExecuteAssignments: the index sets
// have no range, so the arrays have no elements. Every equation operation of
// the three models answers -1 with the plug-in's message, records no tree and
// reads no element that is not there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output_capture.h"
#include "session.h"
#include "zelvox/inspect.h"

namespace {

struct Case {
  const char* model;
  const char* says;     // each failing operation's one line, as the host receives it
  int evaluationResult;  // Residuals and Jacobian: -1, or 0 for a model that leaves them to the host
};

}  // namespace

TEST(SkippedDefaults, EveryEquationOperationAnswersMinusOneWithTheModelsMessage) {
  const Case cases[] = {
      {"Quendry", "message: the array T_WTOFF has no element 5\n", -1},
      {"Morlith", "message: the array BASE_DELUMP_CUM has no element 1\n", -1},
      // The first tree's first element, BASE_DELUMP_CUM(1), stops it long before
      // the benzene rows read their index (0 without the defaults). Stravane has
      // no message sink of the host's: its messages go to standard output.
      {"Stravane", "Error: the array BASE_DELUMP_CUM has no element 1\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    std::ostringstream messages;
    host::Session session(c.model, messages);
    QX_ModelType& model = session.model();
    model.SetDims();
    auto said = [&] {
      std::string text = messages.str();
      messages.str("");
      return text;
    };
    std::vector<long long> pattern(1 << 16, 0);
    std::vector<double> buffer(1 << 16, 0.0);

    host::OutputCapture output;
    const int structure = model.SetUpEquations();
    const std::string afterStructure = said() + output.finish();
    EXPECT_EQ(structure, -1);
    EXPECT_EQ(afterStructure, c.says);

    host::OutputCapture patternOutput;
    long long* p = pattern.data();
    long long* q = pattern.data();
    EXPECT_EQ(model.JacPattern(p, q, nullptr), -1);
    EXPECT_EQ(said() + patternOutput.finish(), c.says);
    EXPECT_TRUE(model.HostState().expressions.empty()) << "no tree of the call is left";
    EXPECT_EQ(p, pattern.data()) << "the cursor where the base left it";

    host::OutputCapture evaluationOutput;
    EXPECT_EQ(model.Residuals(buffer.data(), 0, 0), c.evaluationResult);
    EXPECT_EQ(model.Jacobian(buffer.data(), 0, 0), c.evaluationResult);
    const std::string evaluated = said() + evaluationOutput.finish();
    EXPECT_EQ(evaluated, c.evaluationResult < 0 ? std::string(c.says) + c.says : "");
  }
}

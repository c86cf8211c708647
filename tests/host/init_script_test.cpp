// The host runs a model's "init" script all or nothing: a line it cannot
// apply leaves every value as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "session.h"

namespace {

// Throws when the name finds nothing or something other than a real variable, so a wrong name
// fails the test instead of dereferencing null.
double valueOf(host::Session& session, const std::string& name) {
  auto* variable = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
  if (!variable) throw std::runtime_error("no variable " + name);
  return variable->fv();
}

}  // namespace

TEST(InitScript, ALineThatCannotBeAppliedLeavesEveryValueAsItWas) {
  std::ostringstream messages;
  host::Session session(SCRIPTED_PATH, messages);
  // These defaults are the values every rejected script must leave: ALPHA 0.5, V(2) and W(1,1)
  // 1.0, no host properties.
  session.applyDefaults();
  struct Case {
    const char* script;
    const char* message;
  };
  // In each script the lines before the bad one set values and host properties, so unchanged
  // values show those lines were undone too.
  const Case cases[] = {
      {"Me.ALPHA.value = 2.\nMe.V(2).value = 3.\nMe.ComponentList.value = \"x\"\nMe.W(2,4).value = 4.\n",
       "script 'init' line 4 'Me.W(2,4).value = 4.': the model has no variable or parameter 'W(2,4)'"},
      {"Me.W(1,1).value = 5.\nMe.UserNotes.value = \"n\"\nMe.BETA.value = 1e999\n",
       "script 'init' line 3 'Me.BETA.value = 1e999': '1e999' is out of range (for BETA)"},
  };
  // One session serves every case, so each case also checks that the previous rejected script left
  // nothing behind.
  for (const auto& c : cases) {
    ::setenv("SCRIPTED_INIT", c.script, 1);
    try {
      session.runScript("init");
      // Reached only when runScript returns normally, that is, when the script was accepted.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const host::PluginError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(valueOf(session, "ALPHA"), 0.5);
    EXPECT_EQ(valueOf(session, "V(2)"), 1.0);
    EXPECT_EQ(valueOf(session, "W(1,1)"), 1.0);
    EXPECT_TRUE(session.hostProperties().empty());
  }

  // A script that applies: every line, the host properties in the order given.
  ::setenv("SCRIPTED_INIT", "Me.UserNotes.value = \"n\"\nMe.V(2).value = 3.\nMe.ComponentList.value = \"x\"\n", 1);
  session.runScript("init");
  EXPECT_EQ(valueOf(session, "V(2)"), 3.0);
  EXPECT_EQ(session.hostProperties(),
            (std::vector<std::pair<std::string, std::string>>{{"UserNotes", "n"}, {"ComponentList", "x"}}));
  ::unsetenv("SCRIPTED_INIT");
}

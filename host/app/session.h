// Driving one model object through the host protocol, as the host application does.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "plugin.h"
#include "zelvox/inspect.h"

namespace host {

// The shortest text that reads back as the same double, always with a point
// or an exponent: -100.0, 0.3333333333333333, 1e-06, inf, nan.
std::string formatReal(double value);
// A type text or script header for one line of output: tabs shown as \t.
std::string printable(const std::string& text);

class Session {
 public:
  // Loads the plug-in, hands it the host's message sink and options handler
  // where it takes them, and creates the model object. Messages from the
  // plug-in go to `messages`, one line each.
  Session(const std::string& nameOrPath, std::ostream& messages);
  ~Session();

  Plugin& plugin() { return *plugin_; }
  QX_ModelType& model() { return *model_; }

  // SetDims, then ExecuteAssignments. When the second index-set pass gave a
  // set another range than the first pass (a range sized by a parameter that
  // the statements themselves assign), some elements did not exist when their
  // statements ran: the host applies the defaults once more, as it does after
  // any change of dimension. Returns the number of rounds (1 or 2).
  int applyDefaults();
  // Distinct statement numbers of the last round of assignments, ascending.
  const std::vector<int>& statements() const { return statements_; }
  int assignmentResult() const { return assignmentResult_; }

  // The registered properties in registration order.
  std::vector<QX_Containable*> properties() const;
  // Finds a property or element by NAME or NAME(k) / NAME(i,j); null when none.
  QX_Containable* find(const std::string& name) const;

 private:
  class Sink;
  class Handler;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<Handler> handler_;
  std::unique_ptr<Plugin> plugin_;
  ModelPtr model_;
  std::vector<int> statements_;
  int assignmentResult_ = 0;
};

// Reports of the command-line host.
void printSummary(Session& session, std::ostream& out);
void printProperties(Session& session, std::ostream& out);

}  // namespace host

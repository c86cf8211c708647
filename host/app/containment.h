// Containing a plug-in: the command's work with the plug-in runs in a child
// process, which notes the step it is in where the parent can read it. A
// child that ends on a signal is reported by the parent in one line.
#pragma once

#include <functional>
#include <string>

namespace host {

// The steps of driving a plug-in, in the order a command takes them.
enum class Step : int {
  Loading,
  TarviInitialize,
  Factory,
  SetDims,
  ExecuteAssignments,
  Script,
  SetUpEquations,
  JacPattern,
  Residuals,
  Jacobian,
  Report,
  Releasing,
};

// What a step is called in a message ("while loading").
const char* stepName(Step step);

// Notes the step the work is in (for the parent, when contained).
void enterStep(Step step);
Step currentStep();

// Notes that the work has written its one error line: a signal after it (the
// plug-in faulting while it is released on the way out) adds no second line.
void noteReported();

// A step taken inside another: the outer step is current again afterwards.
class StepScope {
 public:
  explicit StepScope(Step step) : outer_(currentStep()) { enterStep(step); }
  ~StepScope() { enterStep(outer_); }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  Step outer_;
};

// While one lives, what the process writes to standard error is held back
// (the dynamic loader's own words when it gives up on a file and ends the
// process); afterwards it is written out, each line marked as the loader's. A
// contained child that ends while its output is held is reported by the parent
// in one line, with the first line held. Outside containment it does nothing.
class HeldErrorOutput {
 public:
  HeldErrorOutput();
  ~HeldErrorOutput();
  HeldErrorOutput(const HeldErrorOutput&) = delete;
  HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

 private:
  int saved_ = -1;  // standard error, while it is held
};

// Runs `work` in a child process and waits for it. The child's exit status is
// the result. A child that ends on a signal gives one line on standard error
// naming `plugin`, the signal and the step, and the status 2; a child that
// wrote to a closed reader gives "the output was closed", one whose process
// could not be made for want of memory "out of memory"; one that ends on a
// signal after it wrote its error line (noteReported) nothing more; one that ends while
// its error output is held, "could not be loaded" with what it held. What the
// child wrote before stays written.
int runContained(const std::string& plugin, const std::function<int()>& work);

}  // namespace host

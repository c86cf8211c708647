// Containing a plug-in: the command's work with the plug-in runs in a child
// process, which notes the step it is in where the parent can read it. Only
// the host ends the child's work: a child that ends any other way (a signal, a
// stop, an exit of the plug-in's own) is reported by the parent in one line.
#pragma once

#include <functional>
#include <iosfwd>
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

// Notes the step the work is in (for the parent, when contained). A process
// that the plug-in forked and that returns into the host ends here, silently:
// the work and its output are the host's child's alone.
void enterStep(Step step);
Step currentStep();

// Notes that the work has written its one error line: a signal after it (the
// plug-in faulting while it is released on the way out) adds no second line.
// errorLine and errorLinePlainly note it themselves.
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

// The host's own lines on standard error. Outside containment they go to
// standard error. In a contained child, standard error is the plug-in's, held
// in a file for the whole of the work; the host's lines go through a
// descriptor of its own, and what the plug-in wrote meanwhile is passed on
// before each of them, a line each, marked "modelhost: the plug-in: ".
void writeHostError(const std::string& text);
void writeHostErrorPlainly(const char* text);  // allocates nothing, passes nothing on
// A stream that writes through writeHostError, a line at a time.
std::ostream& hostErrors();

// What the plug-in wrote to standard error since it was last passed on, a
// line each, marked as the loader's: called when the loader refused the file.
void passOnAsTheLoaders();

// A new file without a name, open for reading and writing, at a descriptor
// above the standard ones (which a plug-in may have closed): -1 when none can
// be made.
int anonymousFile();

// Runs `work` in a child process and waits for it. The child's status is the
// result when the child finished the work; one that ended otherwise gives one
// line on standard error naming `plugin`, how it ended (the signal, the stop,
// or the status of an exit the host did not make) and the step, with the
// first line the plug-in held on standard error as the reason, and the status
// 2. A child that wrote to a closed reader gives "the output was closed", one
// whose process could not be made for want of memory "out of memory"; one
// that ends after it wrote its error line (noteReported) nothing more. What
// the child wrote before stays written.
int runContained(const std::string& plugin, const std::function<int()>& work);

}  // namespace host

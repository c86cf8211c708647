// Containing a plug-in: the command's work with the plug-in runs in a child
// process, which notes the step it is in where the parent can read it. Only
// the host ends the child's work: a child that ends any other way (a signal, a
// stop, an exit of the plug-in's own) is reported by the parent in one line.
//
// The child never holds the user's standard output or standard error: what
// the host writes there (the report, its lines) it hands to the parent through
// memory they share, and the parent writes it. The plug-in's own standard
// output and standard error are pipes that the parent reads a piece at a time
// and passes on as they come. So nothing the plug-in does to its descriptors,
// and no process it leaves behind, can move, close or hold the user's output.
//
// Where each part lives: handshake.h (the page the two share and its rules),
// contained_child.cpp (the child's side, and these calls outside
// containment), contained_parent.cpp (the parent's serving loop),
// plugin_lines.h (the plug-in's lines on standard error), descendants.h (the
// processes the plug-in leaves), user_output.h (writes that wait).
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

// Notes the step the work is in (for the parent, when contained); the report
// written so far goes out first, before whatever the plug-in writes in the
// step. A process that the plug-in forked and that returns into the host ends
// here, silently: the work and its output are the host's child's alone.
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
// standard error; in a contained child, to the parent, which first passes on
// the lines the plug-in wrote to standard error meanwhile, a line each,
// marked "modelhost: the plug-in: ".
void writeHostError(const std::string& text);
void writeHostErrorPlainly(const char* text);  // allocates nothing
// A stream that writes through writeHostError, a line at a time.
std::ostream& hostErrors();

// The host's report: a stream of its own (never std::cout, which is the
// plug-in's too), buffered, and in a contained child handed to the parent.
// Whether a write failed, and why (0 when not known).
std::ostream& report();
bool reportOutputFailed(int& error);

// What the plug-in wrote to standard error since it was last passed on, a
// line each, marked as the loader's: called when the loader refused the file.
void passOnAsTheLoaders();

// Whether this process is a contained child.
bool contained();

// In a contained child: what the plug-in writes to standard output from now
// on is held, not passed on (false outside containment). The hold ends as
// the held text is passed on (release), or taken: then its last piece (at
// most 64 KiB, from the start of a line where one starts in it) is the
// answer and the text before it is passed on. The held text is never copied
// whole. writePluginOutput passes on text as the plug-in's output.
bool holdPluginOutput();
void releasePluginOutput();
std::string takeHeldPluginOutput();
void writePluginOutput(const std::string& text);
// What the file `fd` holds from `from` on, read without moving its offset.
std::string readFrom(int fd, long long from);

// A descriptor moved above the standard ones (a caller may have closed one,
// and the next descriptor made would take its place), close-on-exec: -1 when
// it cannot be.
int aboveStandard(int fd);

// A new file without a name, in memory, open for reading and writing, at a
// descriptor above the standard ones (which a plug-in may have closed): -1
// when none can be made.
int anonymousFile();

// Runs `work` in a child process and waits for it, passing on what the child
// hands it and what the plug-in writes. The child's status is the result when
// the child finished the work. One that ended otherwise gives one line on
// standard error naming `plugin`, how it ended (the signal, the stop, or the
// status of an exit the host did not make) and the step, with the last line
// the plug-in wrote to standard error as the reason (the lines before it are
// passed on first), and the status 2; one that ends after it wrote its error
// line (noteReported) adds nothing. When the work ends, the processes the
// plug-in started and left are ended. Where the plug-in's output cannot be
// held, one line and the status 2 before the child is started.
//
// An interrupt (SIGINT, SIGTERM, SIGHUP, unless the caller ignores or blocks
// it) ends the work and the processes the plug-in started; what the plug-in
// wrote until then is passed on, and the process ends by the same signal. A
// second interrupt meanwhile ends it at once.
int runContained(const std::string& plugin, const std::function<int()>& work);

}  // namespace host

// A small model of the tests' own whose "init" script is what the variable
// SCRIPTED_INIT holds when the script is first asked for, and which hands the
// host's message sink the line SCRIPTED_MESSAGE holds in ExecuteAssignments
// and in Jacobian: it lets the tests give the host scripts that it must
// refuse and messages that it must show escaped. SCRIPTED_SIGNAL_AT names a
// place where it raises SIGSEGV: load, construct, assign, script, setup,
// pattern, residuals, jacobian or destroy; SCRIPTED_THROW_AT "destroy"
// makes its release throw, SCRIPTED_NULL_PROPERTIES its ContainedObject
// answer null. SCRIPTED_ANSWER changes what one
// of setup, pattern, residuals or jacobian answers (scripted.cpp, answer()),
// SCRIPTED_ADVANCE how far JacPattern moves its cursor past the entries it
// wrote. Built with SCRIPTED_EQUATIONS it has one equation of its own.
// SCRIPTED_ACT lists what it does to its process, and where (PLACE:ACTION,
// the places those of SCRIPTED_SIGNAL_AT; scripted.cpp, act()): it exits,
// stops, faults, forks, closes or writes standard error, throws, or waits;
// moves or closes its descriptors, reads its input, writes to standard
// output, ends through the C++ runtime or after a note, writes a line of a
// megabyte or megabytes of warnings, or starts processes of its own;
// changes std::cout or writes through it, prints without flushing, shows
// progress in a long step, writes without pause, or megabytes of output.
// SCRIPTED_RELEASE_MESSAGE is a message its release hands the host's sink.
#pragma once

#include "protocol/skeleton.h"

#define SCRIPTED_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(COUNT) REAL(ALPHA) REAL(BETA) ARRAY1(V, 1, 3) ARRAY2(W, 1, 2, 1, 3)

class QX_SCRIPTED final : public QX_GENERICMODEL {
 public:
  QX_SCRIPTED();
  // Raises when SCRIPTED_THROW_AT is "destroy": the model's release throws.
  ~QX_SCRIPTED() noexcept(false);
  // Null for every property when SCRIPTED_NULL_PROPERTIES is set.
  QX_Containable* ContainedObject(int i) const override;
  PROTOCOL_MODEL_CLASS_BODY(SCRIPTED_MEMBERS)
};

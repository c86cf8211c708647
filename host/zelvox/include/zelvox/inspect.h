// Host-side view of what the runtime recorded: registrations, groups, rows,
// the nonzero pattern with its branch marks, and the equations and conditions
// with their expression trees. Used by the command-line host and the tests;
// plug-ins never include this header.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "zelvox/zelvox.h"

namespace zelvox {

struct TreeToken {
  enum Kind { Op, Real, Integer, Variable };
  Kind kind = Op;
  int code = 0;
  double real = 0.0;
  int integer = 0;
  QX_VarParam* variable = nullptr;
};

struct ExpressionRecord {
  bool condition = false;
  std::string name;
  int group = 0;           // equations: the group number passed to AddEquation
  int equationIndex = 0;   // equations: counter - 1 after AddEquation; conditions: EndCondExpress's index
  int firstEquation = 0;   // conditions
  int depth = 0;           // conditions
  long long patternOffset = 0;  // equations: pattern entries before its first term
  std::vector<TreeToken> tokens;
};

struct BranchMark {
  int group = 0;
  long long nonzeroOffset = 0;  // nonzeros (or pattern entries) before the mark
  std::size_t afterRecords = 0;  // expression records before the mark (JacPattern)
};

struct GroupInfo {
  long long nonzeros = 0;
  std::set<int> rows;  // equation indices registered in the group (JacPattern)
  // What SetUpEquations declared in the group: the rows before its first
  // branch end, between each two branch ends, and after the last.
  std::vector<int> declaredRuns = {0};
  // The rows the group adds to the row count, read from declaredRuns when a
  // single group is evaluated; -1 until then.
  int countedRows = -1;
};

struct ModelState {
  // Results of the generic model's operations; tests may set them.
  std::optional<int> baseSetUpEquations;  // default: 0
  std::optional<int> baseJacPattern;      // default: 0
  long long baseJacPatternEntries = 0;    // entries the generic model appends at the first cursor
  std::optional<int> baseResiduals;       // default: the position passed
  std::optional<int> baseJacobian;        // default: the position passed
  int baseExecuteAssignments = 0;
  bool baseContainerDerivesFrom = false;

  // Which operation of the generic model ran last: AddConditional marks the
  // nonzero pattern during SetUpEquations and the expressions during JacPattern.
  enum Phase { None, Structure, Pattern };
  Phase phase = None;

  // Structure declared by SetUpEquations.
  bool haveGroups = false;
  int minGroup = 0;
  int maxGroup = 0;
  int currentGroup = 0;
  std::vector<QX_VarParam*> nonzeros;
  std::vector<int> nonzeroGroups;
  std::vector<BranchMark> marks;
  std::map<int, GroupInfo> groups;
  int localEqnCount = 0;

  // Expressions registered by JacPattern.
  std::vector<ExpressionRecord> expressions;
  bool inCondition = false;
  long long patternEntries = 0;
  long long* patternEnd = nullptr;  // the end of the host's pattern buffer, when it set one
  std::vector<BranchMark> patternMarks;  // group of the last equation, pattern entries so far

  // Running state of one Jacobian evaluation.
  int jacobianStart = 0;
  std::size_t markCursor = 0;
};

// Statement numbers of the values built while the log is on, in order.
ZELVOX_API void statementLogEnable(bool on);
ZELVOX_API std::vector<int> statementLogTake();

// The display name of a property or element: NAME, NAME(k) or NAME(i,j).
ZELVOX_API std::string displayName(const QX_Containable& property);
ZELVOX_API const char* datumKindName(int kind);

}  // namespace zelvox

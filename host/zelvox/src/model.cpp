/*
 * Keeps the properties registered with a container, and the per-group structure that a model
 * declares. SetUpEquations clears the last structure. SetGroupLimits, AddNonZero, AddConditional
 * and AddEquation then record rows, nonzeros and branch marks in the model's ModelState, and the
 * expression interface records token trees and pattern entries. Jacobian, SetConditionalNZCount,
 * AddEqnsInGroup and AddNZsandProcsInGroup read these records back as buffer positions. A
 * registration countdown can make the recording calls throw RegistrationFailure.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "zelvox/alloc.h"
#include "zelvox/inspect.h"
#include "zelvox/trace_record.h"
#include "zelvox/zelvox.h"

namespace zelvox {
struct ContainerData {
  std::vector<QX_Containable*> properties;
};
}  // namespace zelvox

using zelvox::displayName;

namespace {
long long g_registrationCountdown = -1;

void registrationCheckpoint(const char* what) {
  if (g_registrationCountdown < 0) return;
  if (g_registrationCountdown-- == 0) throw zelvox::RegistrationFailure{what};
}
}  // namespace

// Negative n turns checks off. Otherwise n checkpoints pass and the next one throws, after which
// the countdown sits at -1: 0 throws at the very next recording call.
void zelvox::failRegistrationAfter(long long n) { g_registrationCountdown = n < 0 ? -1 : n; }

namespace {

// The rows that a group adds to the model's row count, read from what
// SetUpEquations declared in it (`runs`: rows between branch ends). A
// conditional statement declares the rows of both its branches, each followed
// by a branch end, and counts the rows of one (both hold as many); branches
// nest. The declarations do not mark where a first branch begins, so the
// runtime reads them as statements that could have made them: every branch
// holds at least one row, and a second branch no more than the rows before
// its first branch's end could give that one. Where several readings fit, a
// branch end closes the open second branch rather than end a nested first
// one. The rows counted are those outside every second branch. Declarations
// that no statements could have made count every row declared.
int countedRows(const std::vector<int>& runs) {
  // The number of branch ends is one less than the number of runs, because SetUpEquations starts
  // each group with a single run and every AddConditional adds another.
  const std::size_t ends = runs.size() - 1;
  if (ends == 0) return runs[0];
  long long declared = 0;
  for (int run : runs) declared += run;

  // The branch levels open at the current branch end, outermost first: the
  // rows counted at each, and for a second branch the rows that its first
  // branch could hold.
  struct Level {
    int rows;
    int limit;
    bool operator<(const Level& other) const { return std::tie(rows, limit) < std::tie(other.rows, other.limit); }
  };
  // This is a backtracking search. Each branch end is tried first as closing a second branch (1),
  // then as ending a first one (2), and states with no fitting reading are remembered in dead. For
  // example, runs {3,2,1} gives 3 rows, then an end that opens a second branch {0, limit 3}
  // holding 2, then an end that closes it (2 ≤ 3), then 1 more row, for a count of 3+1=4.
  std::vector<Level> levels{{runs[0], 0}};
  // The reading taken at each branch end: 1 closes a second branch, 2 ends a first one.
  struct Reading {
    int taken = 0;
    Level closed{0, 0};
  };
  std::vector<Reading> readings(ends);
  std::set<std::pair<std::size_t, std::vector<Level>>> dead;  // states with no reading that fits
  // The search is cut off after 64 steps per branch end plus 64; on running out, every declared
  // row counts.
  std::size_t budget = 64 * (ends + 1);
  std::size_t k = 0;  // the branch end read next

  auto take = [&](int reading) {
    Reading& r = readings[k];
    r.taken = reading;
    if (reading == 1) {
      r.closed = levels.back();
      levels.pop_back();
    } else {
      // A new second branch may hold no more rows than its enclosing level has counted so far,
      // because its first branch lies somewhere within them.
      levels.push_back({0, levels.back().rows});
    }
    ++k;
    levels.back().rows += runs[k];
    if (k < ends) readings[k].taken = 0;
  };
  auto undo = [&] {
    levels.back().rows -= runs[k];
    --k;
    if (readings[k].taken == 1) levels.push_back(readings[k].closed);
    else levels.pop_back();
  };

  for (;;) {
    // A reading that leaves a branch open at the last end does not fit, so the search backtracks.
    if (k == ends) {
      if (levels.size() == 1) return levels[0].rows;
      undo();
      continue;
    }
    if (budget-- == 0) break;
    Reading& r = readings[k];
    // A state already known to be dead skips both readings and falls straight through to
    // backtracking.
    if (r.taken == 0 && dead.count({k, levels})) r.taken = 2;
    if (r.taken == 0) {
      const Level& top = levels.back();
      // Only a nested level can be a second branch, and it must hold between 1 and limit rows.
      if (levels.size() > 1 && top.rows >= 1 && top.rows <= top.limit) {
        take(1);
        continue;
      }
      r.taken = 1;
    }
    // The first branch just ended must hold at least one row, and that row lies in the current
    // level.
    if (r.taken == 1 && levels.back().rows >= 1) {
      take(2);
      continue;
    }
    dead.insert({k, levels});
    if (k == 0) break;
    undo();
  }
  return static_cast<int>(declared);
}

int rowsOf(zelvox::GroupInfo& info) {
  // A negative countedRows marks the cache stale; SetGroupLimits, AddConditional and
  // SetUpEquations reset it to -1.
  if (info.countedRows < 0) info.countedRows = countedRows(info.declaredRuns);
  return info.countedRows;
}

}  // namespace

// The property list is reached through a pointer made here, so its vector is created and destroyed
// only in runtime code.
QX_Container::QX_Container() : contained_(new zelvox::ContainerData()) {}
QX_Container::~QX_Container() { delete contained_; }
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_Container)

void QX_Container::KeepProperty(QX_Containable* property) { contained_->properties.push_back(property); }
void QX_Container::AddPropertyToContainer(QX_Type* property) { KeepProperty(property); }

int QX_Container::ContainedObjects() const { return static_cast<int>(contained_->properties.size()); }

QX_Containable* QX_Container::ContainedObject(int i) const {
  // An index outside the list throws std::out_of_range; a negative one converts to a huge size and
  // throws as well.
  return contained_->properties.at(static_cast<std::size_t>(i));
}

void QX_Container::InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int passFlag) {
  // Only an integer range is accepted; a null value or any other kind of set is traced and leaves
  // the set unchanged.
  const auto* range = value ? dynamic_cast<const QX_IntSetValue*>(value->Set()) : nullptr;
  if (!range) {
    ZELVOX_TRACE("InitialiseInternalIndexSet %s rejected flag=%d", displayName(set).c_str(), passFlag);
    return;
  }
  ZELVOX_TRACE("InitialiseInternalIndexSet %s %d..%d flag=%d stmt=%d", displayName(set).c_str(),
               range->First(), range->Last(), passFlag, value->Statement());
  set.SetRange(*range, passFlag);
}

// --------------------------------------------------------------------------
int QX_ModelType::m_stLastGroup = 0;

QX_ModelType::QX_ModelType() : state_(new zelvox::ModelState()) {}
QX_ModelType::~QX_ModelType() { delete state_; }

std::uint32_t QX_ModelType::AddRef() {
  ZELVOX_TRACE("AddRef #%lld", ObjectId());
  return ++references_;
}

std::uint32_t QX_ModelType::Release() {
  ZELVOX_TRACE("Release #%lld", ObjectId());
  // The count is copied before the deletion, because the object is gone once DeletingDestructor(1)
  // returns.
  std::uint32_t left = --references_;
  if (left == 0) DeletingDestructor(1);
  return left;
}

void QX_ModelType::SetDims() { ZELVOX_TRACE("ModelType::SetDims"); }
const char* QX_ModelType::QX_DefaultDESCRIPTION() const { return "Model"; }

bool QX_ModelType::ContainerDerivesFrom(const char* name) {
  ZELVOX_TRACE("ModelType::ContainerDerivesFrom %s", name ? name : "(null)");
  return state_->baseContainerDerivesFrom;
}

int QX_ModelType::JacPattern(long long*& p, long long*&, QX_EquationType**) {
  int start = state_->baseJacPattern.value_or(0);
  // The Pattern phase makes AddConditional record pattern marks instead of structure marks.
  state_->phase = zelvox::ModelState::Pattern;
  state_->patternMarks.clear();
  // The generic model's own entries come before the model's.
  for (long long k = 0; k < state_->baseJacPatternEntries && p; ++k) {
    // Pattern entries take zero here, and the cursor advances even past patternEnd, but nothing is
    // written at or beyond that end.
    if (!state_->patternEnd || p < state_->patternEnd) *p = 0;
    ++p;
  }
  ZELVOX_TRACE("ModelType::JacPattern -> %d", start);
  return start;
}

int QX_ModelType::Jacobian(double*, int group, int position) {
  int start = state_->baseJacobian.value_or(position);
  ZELVOX_TRACE("ModelType::Jacobian %d %d -> %d", group, position, start);
  // The start position and a rewound mark cursor are what SetConditionalNZCount and
  // AddNZsandProcsInGroup measure from.
  state_->jacobianStart = start;
  state_->markCursor = 0;
  return start;
}

int QX_ModelType::Residuals(double*, int group, int position) {
  int start = state_->baseResiduals.value_or(position);
  ZELVOX_TRACE("ModelType::Residuals %d %d -> %d", group, position, start);
  return start;
}

std::int32_t QX_ModelType::ExecuteAssignments(int a, int b) {
  ZELVOX_TRACE("ModelType::ExecuteAssignments %d %d -> %d", a, b, state_->baseExecuteAssignments);
  return state_->baseExecuteAssignments;
}

int QX_ModelType::SetUpEquations() {
  int count = state_->baseSetUpEquations.value_or(0);
  ZELVOX_TRACE("ModelType::SetUpEquations -> %d", count);
  // A negative count from the base leaves the previous structure in place.
  if (count >= 0) {
    auto& s = *state_;
    s.phase = zelvox::ModelState::Structure;
    s.haveGroups = false;
    s.minGroup = 0;
    s.maxGroup = 0;
    s.currentGroup = 0;
    s.nonzeros.clear();
    s.nonzeroGroups.clear();
    s.marks.clear();
    // The structure declared now replaces the last one.
    for (auto& [group, info] : s.groups) {
      info.nonzeros = 0;
      info.declaredRuns.assign(1, 0);
      info.countedRows = -1;
    }
  }
  return count;
}

const char16_t* QX_ModelType::ScriptText(const char16_t*, int) { return nullptr; }

void QX_ModelType::SetGroupLimits(int group) {
  registrationCheckpoint("SetGroupLimits");
  ZELVOX_TRACE("SetGroupLimits %d", group);
  auto& s = *state_;
  // The first group after a reset sets both limits; later groups only widen them. m_stLastGroup is
  // shared by all models and only grows.
  if (!s.haveGroups) {
    s.minGroup = s.maxGroup = group;
    s.haveGroups = true;
  } else {
    s.minGroup = std::min(s.minGroup, group);
    s.maxGroup = std::max(s.maxGroup, group);
  }
  m_stLastGroup = std::max(m_stLastGroup, group);
  s.currentGroup = group;
  auto& info = s.groups[group];
  // Each call declares one more row in the group's current run.
  ++info.declaredRuns.back();
  info.countedRows = -1;
}

bool QX_ModelType::ContainsGroup(int group) const {
  const auto& s = *state_;
  // Group 0 counts as contained even when no group has been declared.
  bool contains = group == 0 || (s.haveGroups && group >= s.minGroup && group <= s.maxGroup);
  ZELVOX_TRACE("ContainsGroup %d -> %d", group, contains ? 1 : 0);
  return contains;
}

void QX_ModelType::AddNonZero(QX_VarParam& variable) {
  registrationCheckpoint("AddNonZero");
  ZELVOX_TRACE("AddNonZero %s", displayName(variable).c_str());
  auto& s = *state_;
  s.nonzeros.push_back(&variable);
  // The nonzero belongs to the group of the last SetGroupLimits, or to group 0 after a reset.
  s.nonzeroGroups.push_back(s.currentGroup);
  ++s.groups[s.currentGroup].nonzeros;
}

void QX_ModelType::AddConditional() {
  registrationCheckpoint("AddConditional");
  ZELVOX_TRACE("AddConditional");
  auto& s = *state_;
  if (s.phase == zelvox::ModelState::Pattern) {
    // The mark takes the group of the latest equation record, skipping condition records, or 0
    // when there is none.
    int group = 0;
    for (auto record = s.expressions.rbegin(); record != s.expressions.rend(); ++record)
      if (!record->condition) {
        group = record->group;
        break;
      }
    s.patternMarks.push_back({group, s.patternEntries, s.expressions.size()});
  } else {
    // Outside Pattern, each mark notes the nonzero offset, and a new run starts a branch end for
    // countedRows.
    s.marks.push_back({s.currentGroup, static_cast<long long>(s.nonzeros.size()), 0});
    auto& info = s.groups[s.currentGroup];
    info.declaredRuns.push_back(0);
    info.countedRows = -1;
  }
}

int QX_ModelType::SetLocalEqnCount(int count) {
  ZELVOX_TRACE("SetLocalEqnCount %d", count);
  state_->localEqnCount = count;
  return count;
}

void QX_ModelType::AddEquation(const char* name, int& counter, int group) {
  registrationCheckpoint("AddEquation");
  ZELVOX_TRACE("AddEquation %s %d %d", name, counter, group);
  auto& s = *state_;
  zelvox::ExpressionRecord record;
  record.name = name;
  record.group = group;
  record.equationIndex = counter;
  // The pattern offset is the number of entries recorded so far. The counter is used and then
  // advanced, so 5 gives equation 5 and leaves 6.
  record.patternOffset = s.patternEntries;
  s.groups[group].rows.insert(counter);
  s.expressions.push_back(std::move(record));
  // Declaring an equation closes any open condition, so its variable terms take pattern entries
  // again.
  s.inCondition = false;
  ++counter;
}

// A group's rows as the last SetUpEquations declared them, whether or not
// JacPattern has registered them since.
void QX_ModelType::AddEqnsInGroup(int group, int& position) {
  auto& s = *state_;
  int before = position;
  if (s.haveGroups && group >= s.minGroup && group <= s.maxGroup) {
    auto found = s.groups.find(group);
    // For example, runs {3,2,1} move position on by 4. A group outside the limits or never
    // declared adds nothing.
    if (found != s.groups.end()) position += rowsOf(found->second);
  }
  ZELVOX_TRACE("AddEqnsInGroup %d %d -> %d", group, before, position);
}

void QX_ModelType::SetConditionalNZCount(double* buffer, int& position) {
  auto& s = *state_;
  int before = position;
  // Each call uses the next mark in order; with no mark left, position stays where it is.
  if (s.markCursor < s.marks.size()) {
    // For example, with jacobianStart 10, mark offset 4 and position 12, entries 12 and 13 are
    // zeroed and position ends at 14. A position already at or past the target writes nothing.
    long long target = s.jacobianStart + s.marks[s.markCursor++].nonzeroOffset;
    // The entries of a branch that was not active read zero.
    for (; position < target; ++position) buffer[position] = 0.0;
  }
  ZELVOX_TRACE("SetConditionalNZCount %d -> %d", before, position);
}

int QX_ModelType::minGroup() const { return state_->minGroup; }
int QX_ModelType::maxGroup() const { return state_->maxGroup; }

// --------------------------------------------------------------------------
QX_ModelTypeEx::QX_ModelTypeEx() = default;
QX_ModelTypeEx::~QX_ModelTypeEx() = default;

// The expression interface is only ever the model type's own.
QX_ModelTypeEx& QX_ModelExtensions::Model() { return static_cast<QX_ModelTypeEx&>(*this); }

int QX_ModelExtensions::Compatibility() { return 0; }

void QX_ModelExtensions::ResetExpressions() {
  ZELVOX_TRACE("ResetExpressions");
  auto& s = Model().HostState();
  // Only the trees, the pattern count and the equation row sets are cleared; nonzero counts, runs
  // and marks stay.
  s.expressions.clear();
  s.inCondition = false;
  s.patternEntries = 0;
  for (auto& [group, info] : s.groups) info.rows.clear();
}

namespace {
zelvox::ExpressionRecord* openRecord(zelvox::ModelState& s) {
  // Tokens go to the latest record, equation or condition; with no record they are dropped.
  return s.expressions.empty() ? nullptr : &s.expressions.back();
}
}  // namespace

void QX_ModelExtensions::AddOp(EOp code, int equationIndex) {
  registrationCheckpoint("AddOp");
  ZELVOX_TRACE("AddOp %d %d", static_cast<int>(code), equationIndex);
  if (auto* record = openRecord(Model().HostState())) {
    zelvox::TreeToken token;
    token.kind = zelvox::TreeToken::Op;
    token.code = code;
    record->tokens.push_back(token);
  }
}

void QX_ModelExtensions::AddTerm(QX_StrSetValue&, int) {}
void QX_ModelExtensions::AddTerm(QX_IntSetValue&, int) {}
void QX_ModelExtensions::AddTerm(QX_SetValue&, int) {}
void QX_ModelExtensions::AddTerm(QX_SpecType, int) {}
void QX_ModelExtensions::AddTerm(const char*, int) {}

void QX_ModelExtensions::AddTerm(double value, int equationIndex) {
  registrationCheckpoint("AddTerm");
  ZELVOX_TRACE("AddTerm real %.17g %d", value, equationIndex);
  if (auto* record = openRecord(Model().HostState())) {
    zelvox::TreeToken token;
    token.kind = zelvox::TreeToken::Real;
    token.real = value;
    record->tokens.push_back(token);
  }
}

void QX_ModelExtensions::AddTerm(int value, int equationIndex) {
  registrationCheckpoint("AddTerm");
  ZELVOX_TRACE("AddTerm integer %d %d", value, equationIndex);
  if (auto* record = openRecord(Model().HostState())) {
    zelvox::TreeToken token;
    token.kind = zelvox::TreeToken::Integer;
    token.integer = value;
    // The integer is stored as a real too, so the token reads as a number either way.
    token.real = value;
    record->tokens.push_back(token);
  }
}

void QX_ModelExtensions::AddTerm(QX_VarParam& variable, long long*& p, long long*& q, int equationIndex) {
  registrationCheckpoint("AddTerm");
  ZELVOX_TRACE("AddTerm %s %d", displayName(variable).c_str(), equationIndex);
  auto& s = Model().HostState();
  if (auto* record = openRecord(s)) {
    zelvox::TreeToken token;
    token.kind = zelvox::TreeToken::Variable;
    token.variable = &variable;
    record->tokens.push_back(token);
  }
  // An equation's variable takes one entry of the pattern; a condition's none.
  if (!s.inCondition) {
    // The cursor always advances; the host's buffer is written only within its end.
    if (p) {
      if (!s.patternEnd || p < s.patternEnd) *p = variable.ObjectId();
      ++p;
    }
    (void)q;
    ++s.patternEntries;
  }
}

void QX_ModelExtensions::AddTerm(QX_IntegerSetIter&, long long*&, long long*&, int) {}
void QX_ModelExtensions::AddTerm(QX_StringSetIter&, long long*&, long long*&, int) {}

void QX_ModelExtensions::AddCondExpress(int firstEquation, const char* name, int conditionDepth) {
  registrationCheckpoint("AddCondExpress");
  ZELVOX_TRACE("AddCondExpress %d %s %d", firstEquation, name, conditionDepth);
  auto& s = Model().HostState();
  zelvox::ExpressionRecord record;
  record.condition = true;
  record.name = name;
  record.firstEquation = firstEquation;
  record.depth = conditionDepth;
  // Until EndCondExpress or AddEquation, tokens join this condition and variable terms take no
  // pattern entry.
  s.expressions.push_back(std::move(record));
  s.inCondition = true;
}

void QX_ModelExtensions::EndCondExpress(int equationIndex) {
  registrationCheckpoint("EndCondExpress");
  ZELVOX_TRACE("EndCondExpress %d", equationIndex);
  auto& s = Model().HostState();
  // The index is set only when the latest record is a condition, but the condition is always left.
  if (auto* record = openRecord(s); record && record->condition) record->equationIndex = equationIndex;
  s.inCondition = false;
}

bool QX_ModelExtensions::Linearity(int*, int, int*, int) { return false; }
bool QX_ModelExtensions::Evaluate(double*, double*, int, int) { return false; }
void QX_ModelExtensions::ConcatLists(ExpressTree**, QX_PtrArray<ExpressTree*>&) {}
void QX_ModelExtensions::AddProcExpression(QX_ProcedureType*, int, int, const char*) {}
QX_OrderedSet<QX_Variable*>* QX_ModelExtensions::GroupVars(int) { return nullptr; }
bool QX_ModelExtensions::ActivityPattern(int, bool, bool, int, QX_Variable**, unsigned char*) { return false; }
int QX_ModelExtensions::JacEx(double*, int, int position, int) { return position; }

bool QX_ModelDiscontinuity::HasDiscontinuity() { return false; }
void QX_ModelDiscontinuity::EventReset() {}
bool QX_ModelDiscontinuity::Changed() { return false; }
bool QX_ModelDiscontinuity::Tripped() { return false; }

bool QX_ModelExtensions2::Evaluate2(double*, double*, double*, int, int) { return false; }
int QX_ModelExtensions2::JacEx2(double*, double*, int, int position, int) { return position; }

void QX_ModelTypeEx::AddNZsandProcsInGroup(int group, int& position) {
  auto& s = HostState();
  int before = position;
  if (s.haveGroups && group >= s.minGroup && group <= s.maxGroup) {
    auto found = s.groups.find(group);
    if (found != s.groups.end()) position += static_cast<int>(found->second.nonzeros);
    while (s.markCursor < s.marks.size() && s.marks[s.markCursor].group == group) ++s.markCursor;
  }
  ZELVOX_TRACE("AddNZsandProcsInGroup %d %d -> %d", group, before, position);
}

QX_ModelTypeEx2::QX_ModelTypeEx2() = default;
QX_ModelTypeEx2::~QX_ModelTypeEx2() = default;

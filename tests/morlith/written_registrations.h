// Morlith's equations and conditions written out from the model's relations,
// statement by statement (groups 1 to 195), in the prefix tokens of trees.h:
// L = R is the subtraction "#20 L R", X = 0 the identity "#1 X" and 0 = E the
// tree E itself; the one whole-number constant is "int:1". A loop's body is
// written once, with i the loop's element (and j the step of the nested loop
// of statement 58); the rows of an item count from the first row of its pass
// (or of its step). The table itself is in written_registrations.cpp.
#pragma once

#include <string>
#include <vector>

namespace morlith_written {

struct Item {
  bool condition = false;
  int number = 0;  // QX_Eqn<number> or QX_If<number>
  int depth = 0;   // conditions
  int first = 0;   // conditions: the row of the first equation of the then-branch
  int row = 0;     // equations: their row; conditions: the last row of the then-branch
  const char* tree = "";
  bool inStep = false;  // in the body of the nested loop
  int only = 0;         // 0 every pass; 1 the loop's first element only; 2 every other element
  std::string name() const { return (condition ? "QX_If" : "QX_Eqn") + std::to_string(number); }
};

// An equation of the body.
inline Item eqn(int number, int row, const char* tree) { return {false, number, 0, 0, row, tree, false, 0}; }
// A condition of the body at its depth, over the rows first..row.
inline Item cond(int number, int depth, int first, int row, const char* tree) {
  return {true, number, depth, first, row, tree, false, 0};
}
// The same in the nested loop, rows counted from the step's first.
inline Item step(int number, int row, const char* tree) { return {false, number, 0, 0, row, tree, true, 0}; }
inline Item stepCond(int number, int depth, int first, int row, const char* tree) {
  return {true, number, depth, first, row, tree, true, 0};
}
// The equation the emission picks for the loop's first element, and the one for the others.
inline Item atFirst(int number, int row, const char* tree) { return {false, number, 0, 0, row, tree, false, 1}; }
inline Item afterFirst(int number, int row, const char* tree) { return {false, number, 0, 0, row, tree, false, 2}; }

// The nested loop of a pass: its elements, the row of its first step in the
// pass and the rows of one step.
struct Steps {
  int from = 0, to = 0, firstRow = 0, rows = 0;
};

// One statement: its group, its loop's elements (0, 0: a single equation),
// the rows of one pass, the nested loop, and the body in emission order.
struct Statement {
  int group = 0;
  int from = 0, to = 0;
  int rows = 1;
  Steps steps;
  std::vector<Item> items;
};

// Statements 1 to 195 in emission order.
const std::vector<Statement>& statements();

}  // namespace morlith_written

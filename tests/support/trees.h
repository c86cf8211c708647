// Expression trees as text: a tree the host recorded, and a tree written out
// by hand in the same prefix tokens, so that the two compare as strings; and
// a registration as one line, its name, place and tree.
//
// Tokens, in prefix order and separated by spaces:
//   #<code>     an operation;
//   <number>    a real constant ("2", "-0.5", "1e-06"), shown in its shortest
//               exact form ("2.0", "-0.5", "1e-06");
//   int:<n>     an integer constant;
//   NAME, NAME(s), NAME(s,t)
//               a variable. Each subscript is a whole number, i or j with an
//               optional +n or -n, or a named index; written trees take i, j
//               and the named indices from the Subscripts they are read with.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "session.h"
#include "zelvox/inspect.h"

namespace testing_support {

// One token of a recorded tree.
inline std::string tokenText(const zelvox::TreeToken& t) {
  switch (t.kind) {
    case zelvox::TreeToken::Op: return "#" + std::to_string(t.code);
    case zelvox::TreeToken::Real: return host::formatReal(t.real);
    case zelvox::TreeToken::Integer: return "int:" + std::to_string(t.integer);
    case zelvox::TreeToken::Variable: break;
  }
  return zelvox::displayName(*t.variable);
}

// The tokens of a recorded tree by kind.
struct TokenCounts {
  int operations = 0, reals = 0, integers = 0, variables = 0;
};
inline TokenCounts tokenCounts(const zelvox::ExpressionRecord& record) {
  TokenCounts counts;
  for (const auto& t : record.tokens) {
    counts.operations += t.kind == zelvox::TreeToken::Op;
    counts.reals += t.kind == zelvox::TreeToken::Real;
    counts.integers += t.kind == zelvox::TreeToken::Integer;
    counts.variables += t.kind == zelvox::TreeToken::Variable;
  }
  return counts;
}

// The number of variable occurrences of a recorded tree: its entries in the
// pattern.
inline int variablesIn(const zelvox::ExpressionRecord& record) { return tokenCounts(record).variables; }

// The record of the n-th registration (from 0) of an equation or condition.
inline const zelvox::ExpressionRecord& registration(const zelvox::ModelState& state, const std::string& name,
                                                    int n = 0) {
  for (const auto& r : state.expressions)
    if (r.name == name && n-- == 0) return r;
  throw std::runtime_error("no registration " + name);
}

// A recorded tree.
inline std::string treeText(const zelvox::ExpressionRecord& record) {
  std::string text;
  for (const auto& t : record.tokens) {
    if (!text.empty()) text += ' ';
    text += tokenText(t);
  }
  return text;
}

// Where a registration stands, groups and rows counted from the model's
// first: an equation's group and row, "g<group> e<row>"; a condition's depth,
// the row of its first equation and its own row, "d<depth> f<first> e<row>".
inline std::string placeOf(const zelvox::ExpressionRecord& record, int groupBase, int counterBase) {
  const std::string row = "e" + std::to_string(record.equationIndex - counterBase);
  if (record.condition)
    return "d" + std::to_string(record.depth) + " f" + std::to_string(record.firstEquation - counterBase) + " " + row;
  return "g" + std::to_string(record.group - groupBase) + " " + row;
}

// A recorded registration as one line: "<name> <place>: <tree>".
inline std::string registrationText(const zelvox::ExpressionRecord& record, int groupBase, int counterBase) {
  return record.name + " " + placeOf(record, groupBase, counterBase) + ": " + treeText(record);
}

// The values a written tree's subscripts take: the loop elements i and j of
// the pass, and named indices such as a model's index parameters.
struct Subscripts {
  Subscripts(int i = 0, int j = 0, std::map<std::string, int> named = {}) : i(i), j(j), named(std::move(named)) {}
  int i;
  int j;
  std::map<std::string, int> named;
};

namespace written_detail {

[[noreturn]] inline void fail(const std::string& why, const std::string& token) {
  throw std::runtime_error("a written tree: " + why + ": " + token);
}

inline bool wholeNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

inline int subscript(const std::string& s, const Subscripts& at, const std::string& token) {
  if (wholeNumber(s)) return std::stoi(s);
  if (s[0] == 'i' || s[0] == 'j') {
    const int base = s[0] == 'i' ? at.i : at.j;
    if (s.size() == 1) return base;
    if ((s[1] == '+' || s[1] == '-') && wholeNumber(s.substr(2)))
      return s[1] == '+' ? base + std::stoi(s.substr(2)) : base - std::stoi(s.substr(2));
  }
  const auto named = at.named.find(s);
  if (named == at.named.end()) fail("an index expected, not " + s, token);
  return named->second;
}

inline std::string variable(const std::string& token, const Subscripts& at) {
  const auto open = token.find('(');
  const std::string name = token.substr(0, open);
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) ||
      name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
    fail("not a name", token);
  if (open == std::string::npos) return name;
  if (token.back() != ')') fail("a subscript without its end", token);
  const std::string inside = token.substr(open + 1, token.size() - open - 2);
  const auto comma = inside.find(',');
  std::string out = name + "(" + std::to_string(subscript(inside.substr(0, comma), at, token));
  if (comma != std::string::npos) out += "," + std::to_string(subscript(inside.substr(comma + 1), at, token));
  return out + ")";
}

}  // namespace written_detail

// A tree written out in the tokens above, with its subscripts' values at;
// returns the text treeText gives the same tree.
inline std::string writtenTree(const std::string& text, const Subscripts& at = {}) {
  using namespace written_detail;
  std::istringstream in(text);
  std::string token, out;
  while (in >> token) {
    if (!out.empty()) out += ' ';
    if (token[0] == '#') {
      if (!wholeNumber(token.substr(1))) fail("an operation code expected", token);
      out += token;
    } else if (token.rfind("int:", 0) == 0) {
      const std::string digits = token.substr(token[4] == '-' ? 5 : 4);
      if (!wholeNumber(digits)) fail("an integer expected", token);
      out += "int:" + std::to_string(std::stoll(token.substr(4)));
    } else if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '+' ||
               token[0] == '.') {
      char* end = nullptr;
      const double value = std::strtod(token.c_str(), &end);
      if (*end != '\0') fail("a number expected", token);
      out += host::formatReal(value);
    } else {
      out += variable(token, at);
    }
  }
  if (out.empty()) fail("no tokens", text);
  return out;
}

// A registration written out: its name, its place as placeOf gives it, and
// its tree in the tokens above.
struct WrittenRegistration {
  std::string name;
  std::string place;
  std::string tree;
};

// The line registrationText gives the registration written out.
inline std::string registrationText(const WrittenRegistration& written, const Subscripts& at = {}) {
  return written.name + " " + written.place + ": " + writtenTree(written.tree, at);
}

}  // namespace testing_support

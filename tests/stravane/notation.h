// Equations and conditions as the model's definition writes them, read into
// the prefix tokens that JacPattern emits for them:
//
//   L = R    the subtraction over L and R;   X = 0   the identity over X;
//   E = 0    E's own tree;
//   and < comparisons < + - < * / < ^, equal levels grouping from the left;
//   exp, ln, log10, sqr; a constant with a point or an exponent is real, a
//   bare one an integer, a leading minus belongs to the constant;
//   NAME(k), NAME(i), NAME(i-1), NAME(BENLUMPINDEX).
//
// Tokens: "#<code>" per operation, "real:<shortest form>", "int:<n>", and the
// variable's display name NAME or NAME(k).
#pragma once

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "session.h"
#include "zelvox/inspect.h"

namespace notation {

using Tokens = std::vector<std::string>;

// The element indices of the pass being read: i, and BENLUMPINDEX.
struct Indices {
  int i = 0;
  int benzene = 0;
};

class Reader {
 public:
  Reader(const std::string& text, Indices indices) : text_(text), indices_(indices) {}

  Tokens expression() {
    Tokens tree = level(0);
    skip();
    if (at_ != text_.size()) fail("text after the end");
    return tree;
  }

 private:
  struct Operator {
    const char* text;
    int level;
    int code;
  };
  static constexpr Operator kOperators[] = {
      {"and", 0, 5}, {">=", 1, 11}, {"<=", 1, 12}, {">", 1, 9}, {"<", 1, 10}, {"+", 2, 19},
      {"-", 2, 20},  {"*", 3, 21},  {"/", 3, 22},  {"^", 4, 24}};

  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(why + " at " + std::to_string(at_) + " in: " + text_);
  }
  void skip() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool take(const std::string& word) {
    skip();
    if (text_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  void expect(const std::string& word) {
    if (!take(word)) fail("expected '" + word + "'");
  }

  Tokens level(int least) {
    Tokens left = operand();
    for (;;) {
      skip();
      const Operator* found = nullptr;
      for (const auto& op : kOperators)
        if (op.level >= least && text_.compare(at_, std::string(op.text).size(), op.text) == 0) {
          found = &op;
          break;
        }
      if (!found) return left;
      at_ += std::string(found->text).size();
      Tokens right = level(found->level + 1);
      Tokens tree{"#" + std::to_string(found->code)};
      tree.insert(tree.end(), left.begin(), left.end());
      tree.insert(tree.end(), right.begin(), right.end());
      left = std::move(tree);
    }
  }

  Tokens operand() {
    skip();
    if (at_ >= text_.size()) fail("an operand expected");
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      Tokens inner = level(0);
      expect(")");
      return inner;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1]))))
      return {number()};
    const std::string name = word();
    if (name.empty()) fail("an operand expected");
    static const std::pair<const char*, int> kFunctions[] = {{"exp", 36}, {"ln", 37}, {"log10", 38}, {"sqr", 40}};
    for (const auto& [function, code] : kFunctions)
      if (name == function) {
        expect("(");
        Tokens tree{"#" + std::to_string(code)};
        Tokens inner = level(0);
        expect(")");
        tree.insert(tree.end(), inner.begin(), inner.end());
        return tree;
      }
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      const int k = index();
      expect(")");
      return {name + "(" + std::to_string(k) + ")"};
    }
    return {name};
  }

  std::string word() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    return text_.substr(start, at_ - start);
  }

  int index() {
    skip();
    if (take("BENLUMPINDEX")) return indices_.benzene;
    if (take("i-1")) return indices_.i - 1;
    if (take("i")) return indices_.i;
    const std::string digits = word();
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) fail("an index expected");
    return std::stoi(digits);
  }

  std::string number() {
    const std::size_t start = at_;
    if (text_[at_] == '-') ++at_;
    bool real = false;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
      real = real || text_[at_] == '.';
      ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      real = true;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    const std::string literal = text_.substr(start, at_ - start);
    if (real) return "real:" + host::formatReal(std::strtod(literal.c_str(), nullptr));
    return "int:" + std::to_string(std::stoi(literal));
  }

  const std::string& text_;
  Indices indices_;
  std::size_t at_ = 0;
};

// An equation in one of its three written forms.
inline Tokens equation(const std::string& text, Indices indices = {}) {
  const auto equals = text.find(" = ");
  if (equals == std::string::npos || text.find(" = ", equals + 1) != std::string::npos)
    throw std::runtime_error("an equation has one ' = ': " + text);
  const std::string left = text.substr(0, equals), right = text.substr(equals + 3);
  Tokens l = Reader(left, indices).expression();
  if (right == "0") {
    if (l.size() == 1 && l[0][0] != '#' && l[0].rfind("real:", 0) != 0 && l[0].rfind("int:", 0) != 0)
      return {"#1", l[0]};
    return l;
  }
  Tokens r = Reader(right, indices).expression();
  Tokens tree{"#20"};
  tree.insert(tree.end(), l.begin(), l.end());
  tree.insert(tree.end(), r.begin(), r.end());
  return tree;
}

inline Tokens condition(const std::string& text, Indices indices = {}) { return Reader(text, indices).expression(); }

// A recorded tree in the same tokens.
inline Tokens recorded(const std::vector<zelvox::TreeToken>& tokens) {
  Tokens out;
  for (const auto& t : tokens) {
    switch (t.kind) {
      case zelvox::TreeToken::Op: out.push_back("#" + std::to_string(t.code)); break;
      case zelvox::TreeToken::Real: out.push_back("real:" + host::formatReal(t.real)); break;
      case zelvox::TreeToken::Integer: out.push_back("int:" + std::to_string(t.integer)); break;
      case zelvox::TreeToken::Variable: out.push_back(zelvox::displayName(*t.variable)); break;
    }
  }
  return out;
}

// Tokens as one line, for messages.
inline std::string line(const Tokens& tokens) {
  std::string text;
  for (const auto& t : tokens) text += (text.empty() ? "" : " ") + t;
  return text;
}

}  // namespace notation

// The elements of Morlith's "init" script: which variable elements have a
// line, the name each is written with, and the order of the lines.
#pragma once

#include <string>
#include <vector>

#include "session.h"

namespace morlith_init {

struct Element {
  std::string name;         // as the script writes it ("Base_BN", "mw_twu_mw", "h_VBI38_cum")
  std::vector<int> indices;  // none, one or two
  QX_REALVARIABLE* variable = nullptr;  // null for a host property
  std::string text;         // a host property's value text
  bool fixed = false;       // specification 4: a fixed input
};

// The script's form of a registered name: one of the model's mixed-case
// names, else lower case with the letters VBI kept upper.
std::string scriptName(const std::string& registered);

// Every variable element that the equations read, and the two host
// properties, in the script's order.
std::vector<Element> scriptElements(host::Session& session);

// The elements no equation reads, which have no line.
bool unread(const std::string& registered, const std::vector<int>& indices);

// The value line of an element, ended by a line feed.
std::string valueLine(const Element& element);

// The header that the plug-in compiles (models/morlith/init_values.h): the
// value lines of `elements` as string literals and their count of
// characters, after `note` (comment lines on how the values were found).
std::string headerText(const std::string& note, const std::vector<Element>& elements);

}  // namespace morlith_init

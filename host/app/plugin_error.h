// The error of a plug-in that could not be loaded or used.
#pragma once

#include <stdexcept>

namespace host {

// A plug-in that could not be loaded or used; the message says why, in one line.
class PluginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host

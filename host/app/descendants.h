// The processes a plug-in starts and leaves: this process is their subreaper
// while the work runs, so that they come to it when their parent ends, and
// they end with the work.
#pragma once

#include <sys/types.h>

#include <vector>

namespace host {

// The processes whose parent is this one, as /proc lists them.
std::vector<pid_t> children();

// Ends every process that is this one's child, and those that come to it as
// they end (it is their subreaper), until none is left.
void endDescendants();

}  // namespace host

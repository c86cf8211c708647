// Quendry's equations: 105 equations in 94 groups with six conditions, in
// five families, one file each, and the members as terms of the equations.
#pragma once

#include "protocol/families.h"
#include "protocol/terms.h"
#include "quendry.h"

// Each family with the group, equation and condition it starts at; then one
// past the last of each.
#define QUENDRY_FAMILIES(FAMILY, END)   \
  FAMILY(feed_corrections, 1, 1, 1)     \
  FAMILY(heavy_fractions, 8, 8, 1)      \
  FAMILY(contents, 11, 13, 3)           \
  FAMILY(lump_outputs, 13, 24, 7)       \
  FAMILY(content_sums, 81, 92, 7)       \
  END(95, 106, 7)

PROTOCOL_DECLARE_FAMILIES(QX_QUENDRY, QUENDRY_FAMILIES)

namespace quendry_terms {
PROTOCOL_TERMS(QX_QUENDRY, QUENDRY_MEMBERS)
}  // namespace quendry_terms

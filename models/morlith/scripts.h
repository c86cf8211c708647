// Morlith's scripts: the "init" script, the library script and the model
// script with its base64 block, published to the host by ScriptText.
#pragma once

namespace morlith {

// The host's answer for the script `name` of Morlith's table (n passed on).
const char16_t* scriptText(const char16_t* name, int n);

}  // namespace morlith

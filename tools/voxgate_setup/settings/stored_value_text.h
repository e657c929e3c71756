// A stored "speed" or "volume" value in words: its type and contents as the user wrote them, and,
// when the front cannot use it, why (it then counts as 100 percent). Whether the front ignores it
// is decided by the front's own rule (voxgate::percent_from_value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voxgate_setup {

struct StoredValueText {
  std::wstring stored;            // REG_DWORD 150, REG_SZ "80", REG_BINARY 2 bytes (2c 01), ...
  std::wstring unusable_because;  // why it counts as 100, after "because": "it holds more than one
                                  // string"; "" when usable
};

// `data` holds the value's bytes, or nothing when it is too large to show; `size` is its length.
StoredValueText describe_stored_value(uint32_t type, const std::vector<uint8_t>& data,
                                      uint32_t size);

}  // namespace voxgate_setup

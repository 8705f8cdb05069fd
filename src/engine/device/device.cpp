/*
 * Passes an address to Browse only if it starts with a web scheme, in either letter case, and
 * holds no space or control character.
 */
#include "engine/device/device.h"

#include <algorithm>

#include "engine/core/text.h"

namespace craterwind::inline engine {

bool Device::OpenLink(const std::string& address) {
  const std::string lower = LowerAscii(address);
  const bool isWeb = lower.starts_with("http://") || lower.starts_with("https://");
  // Unsigned, so that bytes above 127 don't compare as negative.
  const bool isOneWord = std::ranges::all_of(address, [](unsigned char c) { return c > ' '; });
  if (!isWeb || !isOneWord) return false;
  Browse(address);
  return true;
}

}  // namespace craterwind::inline engine

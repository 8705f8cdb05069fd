// Reads a Look from the backend's payloads, which do not all spell its keys alike.
#pragma once

#include <string>

#include "avatar/look.h"
#include "net/json.h"

namespace craterwind::avatar {

struct LookKeys {
  // Around every key, in a payload that describes several characters.
  std::string prefix{};
  std::string suffix{};

  const char* hairColor = "hairColor";
  const char* capaColor = "capaColor";
  const char* weaponType = "weaponType";
  const char* hideCup = "HideCup";
  const char* hideCape = "HideCape";
};

// Without the second weapon, which few payloads have. A missing key throws.
Look ReadLook(const net::Json& data, const LookKeys& keys = {});

}  // namespace craterwind::avatar

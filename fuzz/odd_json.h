// JSON that a parser takes but a writer of ours would never make.
#pragma once

#include <string>

#include "fuzz/choices.h"
#include "net/json.h"

namespace craterwind::fuzz {

// `value`, written with one oddity somewhere in it: a key given twice, a NUL or a lone half of a
// surrogate pair in a string, a number beyond every type that reads it, or a value nested deep.
// Some of them are JSON no longer, as a peer may send.
std::string OddJson(const net::Json& value, Choices& choices);

}  // namespace craterwind::fuzz

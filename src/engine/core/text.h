// Numbers as text and back, the same in every locale, and measures of UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace craterwind::inline engine {

// "12,345". Wherever digits are dropped, an exact half goes to the even neighbour.
std::string Grouped(std::int64_t value);
// "12,345.60"
std::string Grouped(double value, int decimals);
// "12345.60"
std::string Fixed(double value, int decimals);
// The shortest text that reads back as the same float: "30", "12.5".
std::string Shortest(float value);

// The whole text, but for blanks around it, must be the number: "12.5" is no integer.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
// Finite numbers only.
std::optional<float> ParseFloat(std::string_view text);

std::string_view Trim(std::string_view text);
// The pieces between separators, without empty ones.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators = " \t\r\n");
std::string LowerAscii(std::string_view text);
// Every letter in lower case, of any script: "ÉMILE" and "émile" are one name, as are "ΝΙΚΟΣ" and
// "Νικος". A broken sequence becomes U+FFFD.
std::string LowerCase(std::string_view text);

// Whether it is a mark that sits on the character before it, as an accent or a vowel sign does.
bool IsCombiningMark(char32_t character);
// Reads the character at `offset` and moves past it. A broken sequence reads as U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& offset);
// Where the character that ends at `offset` begins.
std::size_t PreviousCharacter(std::string_view text, std::size_t offset);
// Whether it is whole, well-formed UTF-8: no stray byte, overlong form, surrogate or cut-off end.
bool IsUtf8(std::string_view text);
// Every length limit of the game counts UTF-16 units, as the backend does.
int Utf16Length(std::string_view text);
// The longest run of whole characters from the start that has at most `units` UTF-16 units.
std::string_view Utf16Prefix(std::string_view text, int units);

}  // namespace craterwind::inline engine

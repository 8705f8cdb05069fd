/*
 * Converts numbers to and from text and walks UTF-8 one character at a time. NextCharacter is the
 * core: LowerCase, IsUtf8 and the UTF-16 measures loop over it, and it moves the offset at least
 * one byte even in broken input, so those loops end. Trim, Split and Utf16Prefix return views into
 * the caller's text, which must outlive them.
 */
#include "engine/core/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cwctype>

#include <fmt/core.h>
#include <locale.h>

namespace craterwind::inline engine {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Each branch writes the lead byte and the middle ones, and the last line adds the final six bits
// for all the longer forms. U+00E9 becomes C3 A9. The character must be a valid one, as
// NextCharacter's results are.
void AppendCharacter(std::string& text, char32_t character) {
  const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (character < 0x80) return byte(character);
  if (character < 0x800) {
    byte(0xC0 | character >> 6);
  } else if (character < 0x10000) {
    byte(0xE0 | character >> 12);
    byte(0x80 | (character >> 6 & 0x3F));
  } else {
    byte(0xF0 | character >> 18);
    byte(0x80 | (character >> 12 & 0x3F));
    byte(0x80 | (character >> 6 & 0x3F));
  }
  byte(0x80 | (character & 0x3F));
}

// The C library knows the letters of every script, given a Unicode locale.
locale_t UnicodeLocale() {
  // Made once and kept for the life of the process; callers pass it explicitly, so the program's
  // own locale plays no part.
  static const locale_t locale = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return locale;
}

std::string WithCommas(std::string number) {
  const std::size_t firstDigit = number.starts_with('-') ? 1 : 0;
  // Works leftward from the point, or from the end if there is none: "-1234567.5" becomes
  // "-1234,567.5", then "-1,234,567.5". The strict comparison keeps a comma from landing before
  // the first digit.
  for (std::size_t at = std::min(number.find('.'), number.size()); at > firstDigit + 3;) {
    number.insert(at -= 3, 1, ',');
  }
  return number;
}

template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  text = Trim(text);
  // from_chars takes no plus sign, so one is dropped. Before a minus it stays, which makes "+-5"
  // fail instead of reading as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow sets the error, and leftover text such as the ".5" of "12.5" for an int leaves `end`
  // short.
  if (error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
int Utf16Units(char32_t character) { return character > 0xFFFF ? 2 : 1; }

}  // namespace

std::string Grouped(std::int64_t value) { return WithCommas(std::to_string(value)); }
std::string Grouped(double value, int decimals) { return WithCommas(Fixed(value, decimals)); }

std::string Fixed(double value, int decimals) {
  std::string text = fmt::format("{:.{}f}", value, decimals);
  // A value that rounds to zero loses its minus: -0.001 with two decimals is "0.00", not "-0.00".
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// Comparing with 0 also catches negative zero, which would print as "-0".
std::string Shortest(float value) { return value == 0 ? "0" : fmt::format("{}", value); }

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }

std::optional<std::int64_t> ParseLong(std::string_view text) {
  return ParseWhole<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
  const std::optional<float> value = ParseWhole<float>(text);
  // from_chars also reads "inf" and "nan", which are turned away here.
  return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    // Neighbouring separators give end == start, and so no piece.
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string LowerCase(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    auto character = static_cast<char32_t>(
        towlower_l(static_cast<wint_t>(NextCharacter(text, offset)), UnicodeLocale()));
    // The final sigma is the same letter as the other, and has no capital of its own: "ΝΙΚΟΣ" is
    // "Νικος".
    if (character == U'\u03C2') character = U'\u03C3';
    AppendCharacter(lower, character);
  }
  return lower;
}

bool IsCombiningMark(char32_t character) {
  static const wctype_t marks = wctype_l("combining", UnicodeLocale());
  // Where the locale has no such class, no character counts as a mark.
  return marks != 0 && iswctype_l(static_cast<wint_t>(character), marks, UnicodeLocale()) != 0;
}

// `offset` must be below the text's size. The lead byte's leading ones give the length: E2 has
// three, so E2 82 AC reads as U+20AC. A sequence that breaks off leaves the offset at the byte
// that broke it, which is then read afresh.
char32_t NextCharacter(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset++]);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return replacementCharacter;
  char32_t character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (offset == text.size() || !IsContinuation(text[offset])) return replacementCharacter;
    character = character << 6 | (text[offset++] & 0x3F);
  }
  // The least value that needs each length, which rejects overlong forms: C0 80 decodes to 0,
  // below 0x80.
  constexpr char32_t leastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  const bool valid = character >= leastOfLength[length] && character <= 0x10FFFF && !surrogate;
  return valid ? character : replacementCharacter;
}

bool IsUtf8(std::string_view text) {
  constexpr std::string_view encodedReplacement = "\xEF\xBF\xBD";
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    // A genuine U+FFFD in the text decodes to the same value as an error, so its three bytes are
    // compared to tell them apart.
    if (NextCharacter(text, offset) == replacementCharacter &&
        text.substr(start, encodedReplacement.size()) != encodedReplacement) {
      return false;
    }
  }
  return true;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t offset) {
  // Steps back over continuation bytes to a lead byte, or to 0 at the start of the text.
  while (offset > 0 && IsContinuation(text[--offset])) {
  }
  return offset;
}

int Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t at = 0; at < text.size();) units += Utf16Units(NextCharacter(text, at));
  return units;
}

std::string_view Utf16Prefix(std::string_view text, int units) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    units -= Utf16Units(NextCharacter(text, at));
    // The character that overspends is left out whole: with 2 units, "a" and then an emoji of 2
    // units gives just "a".
    if (units < 0) return text.substr(0, start);
  }
  return text;
}

}  // namespace craterwind::inline engine

#include "practice/features/characters.h"

#include "engine/core/text.h"
#include "session/character_name.h"

namespace craterwind::practice {
namespace {

// Fills the fields that the element names, and rejects an attribute that is none of them.
template <net::Record T>
void ReadFields(const Element& element, T& record) {
  const net::Json known = record;
  net::Json given;
  for (const auto& [name, value] : element.attributes) {
    if (!known.Has(name)) element.Reject(fmt::format("unknown attribute \"{}\"", name));
    given.Set(name, value);
  }
  net::Fill(record, &given);
}

struct Patterns {
  explicit Patterns(const Element& root) : root(root) {}

  std::vector<Character> Make(std::string_view kind) const {
    std::vector<Character> made;
    for (const Element& pattern : root.children) {
      if (pattern.name != kind) continue;
      Character& character = made.emplace_back();
      ReadFields(pattern, character);
      for (const Element& part : pattern.children) {
        if (part.name == "Look") {
          ReadFields(part, character.look);
        } else if (part.name == "Wallet") {
          ReadFields(part, character.wallet);
        } else {
          part.Reject(fmt::format("unknown element <{}>", part.name));
        }
      }
    }
    return made;
  }

  Character MakeOne(std::string_view kind) const {
    std::vector<Character> made = Make(kind);
    return std::move(At(made, 0));
  }

  const Element& root;
};

// Clients drop every double quote from what they receive. The rest are controls, marks that draw
// as nothing or turn the text around them, and spaces that are not the plain blank: with them a
// name could be blank to the eye, or pass for another's. The fallback font draws the joiner of
// marks and the variation selectors as nothing, and the blank braille cell as a space; the
// fillers of Hangul and the silent vowels of Khmer are blank wherever a font has them. The shaper
// leaves out every character that Unicode calls ignorable, the format marks of music and the
// reserved ones before the specials among them.
bool IsUnreadable(char32_t c) {
  const auto within = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  return c < U' ' || c == U'"' || within(0x7F, 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C ||
         within(0x115F, 0x1160) || c == 0x1680 || within(0x17B4, 0x17B5) ||
         within(0x180B, 0x180F) || within(0x2000, 0x200F) || within(0x2028, 0x202F) ||
         within(0x205F, 0x206F) || c == 0x2800 || c == 0x3000 || c == 0x3164 ||
         within(0xFE00, 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || within(0xFFF0, 0xFFFF) ||
         within(0x1D173, 0x1D17A) || within(0xE0000, 0xE0FFF);
}

}  // namespace

bool IsReadable(std::string_view name) {
  // Two blanks in a row read as one, so "Ada  Lane" would pass for "Ada Lane".
  if (name.find("  ") != std::string_view::npos) return false;
  // A mark sits on the character before it: one that leads has nothing to sit on, and a name of
  // marks alone draws as a speck.
  if (std::size_t first = 0; !name.empty() && IsCombiningMark(NextCharacter(name, first))) {
    return false;
  }
  for (std::size_t at = 0; at < name.size();) {
    if (IsUnreadable(NextCharacter(name, at))) return false;
  }
  return true;
}

bool ShowsNothing(std::string_view text) {
  // A mark shows only on a letter under it: marks alone, or on blanks, draw as a speck.
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, at);
    if (c != U' ' && !IsUnreadable(c) && !IsCombiningMark(c)) return false;
  }
  return true;
}

Characters::Characters(Backend& backend) : Feature(backend) {
  backend.On("UpdateMoney", this, [](Player& player, const auto&) { player.SendWallet(false); });
}

bool Characters::IsNameFree(std::string_view name, const Character* taker) const {
  const int length = Utf16Length(name);
  if (length < session::shortestCharacterName || length > session::longestCharacterName ||
      Trim(name) != name || !IsReadable(name)) {
    return false;
  }
  const Character* holder = backend.world.FindCharacterNamed(name);
  return holder == nullptr || holder == taker;
}

Character& Characters::CreateNewcomer(const Account& account, std::string name, int gender) {
  Character character =
      backend.Table<Patterns>("characters").MakeOne(gender == female ? "NewGirl" : "NewBoy");
  character.accountId = account.id;
  character.name = std::move(name);
  return backend.AddCharacter(std::move(character));
}

Look Characters::NewcomerLook(int gender) const {
  return backend.Table<Patterns>("characters")
      .MakeOne(gender == female ? "NewGirl" : "NewBoy")
      .look;
}

Character& Characters::CreateVeteran(const Account& account) {
  Character character = backend.Table<Patterns>("characters").MakeOne("Veteran");
  character.accountId = account.id;
  const std::string stem = character.name;
  for (int n = 2; !IsNameFree(character.name); ++n) character.name = fmt::format("{} {}", stem, n);
  return backend.AddCharacter(std::move(character));
}

void Characters::Seed(std::string_view kind) {
  for (Character& character : backend.Table<Patterns>("characters").Make(kind)) {
    backend.AddCharacter(std::move(character));
  }
}

}  // namespace craterwind::practice

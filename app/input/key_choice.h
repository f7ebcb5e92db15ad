// Which keys of the keyboard play the game's four: the defaults (the arrows and A, D; Enter and
// Space; Escape) or four the player names (--keys, ?keys=). Keys go by their place on the keyboard,
// named as a US keyboard prints them: a key's code is the one a Windows PC with the US layout gives
// the key in that place, whatever the layout says it types, as the platforms' key tables give it.
// Pure: it turns the keyboard's codes into the keyboard model's and knows no device or state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KeyChoice {
 public:
  // The game's keys: the arrows, Enter and Escape, and A, D and Space beside them.
  KeyChoice();

  // The keys named in `text`, "LEFT,RIGHT,LAUNCH,END" ("j,l,k,q", blanks around a name aside):
  // names as KeyCodeOfName reads them, each key once, none the system keeps (F11, Alt). False with
  // `why` set (one line, naming the bad name) otherwise, and the choice left as it was.
  bool Read(std::string_view text, std::string& why);

  // The keyboard model's code for the keyboard's `key`: Left, Right, Enter or Escape (37, 39, 13,
  // 27) for a key chosen to play them; none for one of those four codes not chosen, so the arrows
  // do nothing at all once other keys steer; any other key as it is, which the game ignores and a
  // recording keeps (F11, say).
  std::optional<int32_t> GameKey(int32_t key) const;

 private:
  struct Binding {
    int32_t key;   // the keyboard's code
    int32_t game;  // the keyboard model's
  };
  std::vector<Binding> bindings_;
};

// The code of the key `name` names, case aside ("j", "Left", "space", "f5", "kp4", "comma"); 0 for
// a name of no key. The names are the players' pages' list.
int32_t KeyCodeOfName(std::string_view name);

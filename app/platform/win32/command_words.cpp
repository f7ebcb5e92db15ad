// Splitting a Windows command line into words, as the C runtime does for main.
#include "app/platform/win32/command_words.h"

namespace {

bool IsBlank(wchar_t ch) {
  return ch == L' ' || ch == L'\t';
}

// Past the program's name and the blanks after it. A name in quotes ends at its closing quote,
// whatever follows; an unquoted one at the first blank outside quotes, its quotes only grouping.
size_t SkipProgramName(std::wstring_view line) {
  size_t at = 0;
  if (!line.empty() && line[0] == L'"') {
    const size_t close = line.find(L'"', 1);
    at = close == std::wstring_view::npos ? line.size() : close + 1;
  } else {
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
      if (line[at] == L'"') quoted = !quoted;
    }
  }
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

}  // namespace

std::vector<std::wstring> CommandWords(std::wstring_view line) {
  std::vector<std::wstring> words;
  size_t at = SkipProgramName(line);
  while (at < line.size()) {
    std::wstring word;
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
      // The run is held back until the character after it is known, since only a quote there
      // halves it.
      size_t backslashes = 0;
      while (at < line.size() && line[at] == L'\\') ++backslashes, ++at;
      if (at < line.size() && line[at] == L'"') {
        // Three backslashes and a quote: 3 / 2 adds one backslash, and the odd one left makes the
        // quote literal.
        word.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          word += L'"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
          word += L'"';
          ++at;
        } else {
          quoted = !quoted;
        }
        continue;
      }
      word.append(backslashes, L'\\');
      if (at == line.size() || (!quoted && IsBlank(line[at]))) break;
      word += line[at];
    }
    // An empty word is kept too, so `""` counts as an argument.
    words.push_back(std::move(word));
    while (at < line.size() && IsBlank(line[at])) ++at;
  }
  return words;
}

#!/usr/bin/env python3
"""Every repository path that the README, docs/*.md and the sources' comments name is there, and
every code name they give beside a path is in that file.

What counts as a path: a word that starts with one of the repository's top-level folders and a
slash (app/, draw/, objects/, tools/, tests/, bench/, cmake/, packaging/, assets/, docs/), not
glued to what comes before it (so /usr/share/doc/... and $source_dir/tools/... are not read as
ones; build folders such as build/ and build-win/ are no top-level folder and never count). A
word may hold globs, `app/game.*` or `tests/*/lib.sh`, which must match at least one file, and
braces, `app/platform/{sdl,win32,web}/`, each of whose choices must be there. A sentence's full
stop after a path is not part of it; a trailing slash names a folder. In Markdown, a link's target
counts as well, relative to the page, and its #anchor must be one of the target page's headings.
Paths relative to some other folder (`internal/gpu.h`) are not read: write them from the top.

A code name is a word in backticks that could be one in C++, JavaScript or CMake (`ReadScript`,
`ScriptParser::error`, `kLostBelow`, `Startup()`). It is beside a path in three ways, and then
must be in the file the path names (in any one of a glob's files or of a folder's, a name with
`::` having each of its parts there as a whole word):

- the name, then "in" or "from" and the path: "`ReadLines` in `tools/replay_main.cpp`";
- the name, then the path in brackets: "`HeadlessGame` (`tools/headless_game.h`)" (not a folder,
  which is how a name for a whole folder is given: "`orvanta_draw` (`draw/`)");
- the path, then names in brackets: "`objects/bat_ball.h` (`TBat::kSpeed`, `TBat`)";
- in a Markdown table, a row whose first cell is paths alone: every name in its second cell.

Comments are `//` and `/* */` in C, C++ and JavaScript, `#` in shell, Python and CMake, and a
Python file's docstrings.

Usage: test_paths.py SOURCE_DIR. Prints one line per missing path, "FILE:LINE: 'PATH' is not in
the repository", and per missing name, "FILE:LINE: 'NAME' is not in PATH", and ends with status 1
when there is one; 0 when every path and name is there; 2 when SOURCE_DIR is not the repository's
top.
"""
import glob
import os
import re
import sys

TOP_FOLDERS = ("app", "draw", "objects", "tools", "tests", "bench", "cmake", "packaging", "assets", "docs")
C_LIKE = (".cpp", ".h", ".c", ".mjs")
HASH_LIKE = (".sh", ".py", ".cmake")
HASH_NAMES = ("CMakeLists.txt", "play", "test")
SKIPPED_FOLDERS = ("node_modules",)

PATH = re.compile(r"(?<![\w./$~{}*-])((?:%s)/(?:[\w.*+-]|/|\{[\w.,/-]*\})*)" % "|".join(TOP_FOLDERS))
# A path as the names beside it give it, in backticks or not, and the code names themselves.
BARE_PATH = r"(?:%s)/(?:[\w.*+-]|/|\{[\w.,/-]*\})*" % "|".join(TOP_FOLDERS)
NAME = r"~?[A-Za-z_]\w*(?:::~?\w+)*(?:\(\))?"
NAME_IN_PATH = re.compile(r"(?<![\w`])`(%s)`\s+(?:in|from)\s+`?(%s)`?" % (NAME, BARE_PATH))
NAME_THEN_PATH = re.compile(r"(?<![\w`])`(%s)`\s*\(`?(%s)`?\)" % (NAME, BARE_PATH))
PATH_THEN_NAMES = re.compile(r"(?<![\w./$~{}*-])`?(%s)`?\s*\(((?:`%s`(?:,\s*|,?\s+and\s+)?)+)\)" % (BARE_PATH, NAME))
TABLE_ROW = re.compile(r"^\|\s*((?:`%s`(?:,\s*)?)+)\s*\|([^|\n]*)\|" % BARE_PATH, re.MULTILINE)
MD_LINK = re.compile(r"\]\(([^)\s]+)\)")
MD_HEADING = re.compile(r"^#+\s+(.*?)\s*#*\s*$", re.MULTILINE)


def brace_choices(word):
    """`a/{b,c}/d` as a/b/d and a/c/d."""
    match = re.search(r"\{([^{}]*)\}", word)
    if not match:
        return [word]
    return [expanded for choice in match.group(1).split(",")
            for expanded in brace_choices(word[:match.start()] + choice + word[match.end():])]


def missing_parts(top, word):
    """The expansions of a named path that match nothing."""
    word = word.rstrip(".")
    missing = []
    for path in brace_choices(word):
        full = os.path.join(top, path)
        found = glob.glob(full) if any(ch in path for ch in "*?[") else ([full] if os.path.exists(full) else [])
        if path.endswith("/"):
            found = [f for f in found if os.path.isdir(f)]
        if not found:
            missing.append(path)
    return missing


def files_named(top, word):
    """The files a named path stands for: the file, a glob's matches, everything below a folder."""
    files = []
    for path in brace_choices(word.rstrip(".")):
        full = os.path.join(top, path)
        for found in glob.glob(full) if any(ch in path for ch in "*?[") else [full]:
            if os.path.isdir(found):
                files += [os.path.join(root, name) for root, _, names in os.walk(found) for name in names]
            elif os.path.isfile(found):
                files.append(found)
    return files


def holds(files, name, cache={}):
    """Whether one of the files has every part of the name (`A::B`: A and B) as a whole word."""
    parts = [part for part in name.replace("()", "").replace("~", "").split("::") if part]
    for path in files:
        if path not in cache:
            with open(path, encoding="utf-8", errors="replace") as source:
                cache[path] = source.read()
        if all(re.search(r"(?<!\w)%s(?!\w)" % re.escape(part), cache[path]) for part in parts):
            return True
    return False


def names_beside_paths(text, markdown):
    """(offset, names, paths) for every code name the text gives beside a path."""
    names = lambda cell: re.findall(r"`(%s)`" % NAME, cell)
    for match in NAME_IN_PATH.finditer(text):
        yield match.start(), [match.group(1)], [match.group(2)]
    for match in NAME_THEN_PATH.finditer(text):
        if not match.group(2).endswith("/"):
            yield match.start(), [match.group(1)], [match.group(2)]
    for match in PATH_THEN_NAMES.finditer(text):
        yield match.start(), names(match.group(2)), [match.group(1)]
    if markdown:
        for match in TABLE_ROW.finditer(text):
            yield match.start(), names(match.group(2)), re.findall(BARE_PATH, match.group(1))


def missing_names(top, text, markdown):
    for offset, names, paths in names_beside_paths(text, markdown):
        files = [path for word in paths for path in files_named(top, word)]
        if not files:
            continue  # the missing path is told already
        for name in names:
            if not holds(files, name):
                yield line_of(text, offset), f"'{name}' is not in {', '.join(p.rstrip('.') for p in paths)}"


def anchor_of(heading):
    """The anchor a Markdown heading gets: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r"[`*_]", "", heading).strip().lower()
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        with open(path, encoding="utf-8") as page:
            cache[path] = {anchor_of(h) for h in MD_HEADING.findall(page.read())}
    return cache[path]


def comment_text(path, text):
    """The file's comments, everything else blanked out, lines kept where they are."""
    kept = []
    if path.endswith(C_LIKE):
        pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
        comment = lambda m: m.group(0)[:1] == "/"
    else:
        strings = r'"""(?:.|\n)*?"""|' if path.endswith(".py") else ""
        pattern = re.compile(strings + r'(?:(?<=\s)|^)#(?!!)[^\n]*|"(?:\\.|[^"\\\n])*"|\'[^\'\n]*\'', re.MULTILINE)
        comment = lambda m: m.group(0)[:1] == "#" or m.group(0).startswith('"""')
    last = 0
    for match in pattern.finditer(text):
        kept.append(re.sub(r"[^\n]", " ", text[last:match.start()]))
        kept.append(match.group(0) if comment(match) else re.sub(r"[^\n]", " ", match.group(0)))
        last = match.end()
    kept.append(re.sub(r"[^\n]", " ", text[last:]))
    return "".join(kept)


def files_to_read(top):
    yield "README.md"
    for name in sorted(os.listdir(os.path.join(top, "docs"))):
        if name.endswith(".md"):
            yield os.path.join("docs", name)
    for name in HASH_NAMES:
        if os.path.isfile(os.path.join(top, name)):
            yield name
    for folder in TOP_FOLDERS:
        for root, dirs, names in os.walk(os.path.join(top, folder)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS)
            for name in sorted(names):
                if name.endswith(C_LIKE + HASH_LIKE) or name == "CMakeLists.txt":
                    yield os.path.relpath(os.path.join(root, name), top)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check_links(top, name, text):
    for match in MD_LINK.finditer(text):
        target = match.group(1)
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        page = os.path.normpath(os.path.join(os.path.dirname(os.path.join(top, name)), path)) if path else os.path.join(top, name)
        if not os.path.exists(page):
            yield line_of(text, match.start()), f"'{target}' is not in the repository"
        elif anchor and page.endswith(".md") and anchor not in anchors(page):
            yield line_of(text, match.start()), f"'{target}': {os.path.relpath(page, top)} has no heading '#{anchor}'"


def problems(top, name):
    with open(os.path.join(top, name), encoding="utf-8") as source:
        text = source.read()
    markdown = name.endswith(".md")
    searched = text if markdown else comment_text(name, text)
    for match in PATH.finditer(searched):
        for path in missing_parts(top, match.group(1)):
            yield line_of(searched, match.start()), f"'{path}' is not in the repository"
    yield from missing_names(top, searched, markdown)
    if markdown:
        yield from check_links(top, name, text)


def main():
    if len(sys.argv) != 2 or not os.path.isfile(os.path.join(sys.argv[1], "README.md")):
        print("usage: test_paths.py SOURCE_DIR (the repository's top, holding README.md)", file=sys.stderr)
        return 2
    top = sys.argv[1]
    found = [f"{name}:{line}: {what}" for name in files_to_read(top) for line, what in problems(top, name)]
    print("\n".join(found) if found else "every path named in the README, docs/ and the sources' comments is there, with the names given beside it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

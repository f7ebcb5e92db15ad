#!/usr/bin/env python3
"""The rules of test_paths.py, on a small tree of its own: each row is one line of a page (or of a
source's comment) and the problem the check must find in it, or none. A rule that stopped matching
would let every page drift unseen while docs.paths still passed.

Usage: test_paths_rules.py. Prints PASS or FAIL lines per row; status 1 when a row fails.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_paths  # noqa: E402

FILES = {
    "app/seam.h": "bool OpenThing(std::string& why);\nnamespace seam { struct Reader { int Next(); }; }\n",
    "app/seam.cpp": "int Helper() { return 0; }\n",
    "app/sub/one.h": "void DeepName();\n",
}

# (name, where the line goes, the line, the problem expected or None)
ROWS = [
    ("name_in_path_there", "md", "`OpenThing` in `app/seam.h` opens it.", None),
    ("name_in_path_missing", "md", "`CloseThing` in `app/seam.h` closes it.", "'CloseThing' is not in app/seam.h"),
    ("name_from_bare_path", "md", "`Nothing` from app/seam.cpp.", "'Nothing' is not in app/seam.cpp"),
    ("name_then_path", "md", "the reader (`Reader` (`app/seam.h`))", None),
    ("name_then_path_missing", "md", "a writer, `Writer` (`app/seam.h`)", "'Writer' is not in app/seam.h"),
    ("name_then_folder_is_a_label", "md", "`orvanta_sub` (`app/sub/`)", None),
    ("name_in_folder", "md", "`DeepName` in `app/sub/`", None),
    ("name_in_folder_missing", "md", "`ShallowName` in `app/sub/`", "'ShallowName' is not in app/sub/"),
    ("scoped_name_every_part", "md", "`seam::Reader::Next` in `app/seam.h`", None),
    ("scoped_name_one_part_missing", "md", "`seam::Writer::Next` in `app/seam.h`", "'seam::Writer::Next' is not in app/seam.h"),
    ("a_part_of_a_word_is_no_name", "md", "`Open` in `app/seam.h`", "'Open' is not in app/seam.h"),
    ("path_then_names", "md", "`app/seam.h` (`OpenThing`, `Reader`)", None),
    ("path_then_names_one_missing", "md", "`app/seam.h` (`OpenThing` and `Gone`)", "'Gone' is not in app/seam.h"),
    ("glob_any_file", "md", "`Helper` in `app/seam.*`", None),
    ("table_row", "md", "| `app/seam.h`, `app/seam.cpp` | `OpenThing` and `Helper()` |", None),
    ("table_row_missing", "md", "| `app/seam.h` | `Stale`, the reader |", "'Stale' is not in app/seam.h"),
    ("table_row_later_cells_free", "md", "| `app/seam.h` | the seam | `TestName` |", None),
    ("options_are_no_names", "md", "`--record` in `app/seam.h`", None),
    ("missing_path_told_once", "md", "`OpenThing` in `app/gone.h`", "'app/gone.h' is not in the repository"),
    ("in_a_comment", "cpp", "// `Vanished` in app/seam.h", "'Vanished' is not in app/seam.h"),
    ("in_code_not_read", "cpp", 'const char* s = "`Vanished` in app/seam.h";', None),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as top:
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w", encoding="utf-8") as out:
                out.write(text)
        for name, kind, line, expected in ROWS:
            page = "README.md" if kind == "md" else "app/page.cpp"
            with open(os.path.join(top, page), "w", encoding="utf-8") as out:
                out.write(line + "\n")
            found = [what for _, what in test_paths.problems(top, page)]
            os.remove(os.path.join(top, page))
            want = [expected] if expected else []
            if found == want:
                print(f"PASS docs.paths-rules.{name}")
            else:
                failures += 1
                print(f"FAIL docs.paths-rules.{name}: found {found}, not {want}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

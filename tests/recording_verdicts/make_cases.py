#!/usr/bin/env python3
# Makes the recordings of this folder from the corpus's game recorded on Linux, each changed in one
# way a file meets on its way to a player: a byte-order mark, CRLF line ends, a NUL, a byte that is
# not UTF-8, a cut inside the last line at three places, cuts at a line end, a checkpoint taken
# out, the last checkpoint taken out, two events swapped; and files that must never pass as what
# they are not: the header deleted (with the last checkpoints and two keys changed), a checkpoint
# after the game's end, a NaN in a checkpoint, a header alone, an empty file, a picture, a cut
# before the first checkpoint, other rules; and one checkpoint alone. verdicts.txt says, by hand,
# what every reader must make of each. Run from anywhere; it rewrites the .rec files here, the same
# bytes every time.
import pathlib
import re

here = pathlib.Path(__file__).resolve().parent
base = (here.parent / "replay_corpus" / "played_on_linux.rec").read_bytes()
lines = base.split(b"\n")[:-1]


def whole(kept):
    return b"".join(line + b"\n" for line in kept)


def upto(text, after=b""):
    """The file cut right after the first line starting with `text`, and `after` bytes of the next."""
    at = next(i for i, line in enumerate(lines) if line.startswith(text))
    return whole(lines[: at + 1]) + after


def without(text):
    return whole([line for line in lines if not line.startswith(text)])


def replaced(old, new):
    assert base.count(old) == 1, old
    return base.replace(old, new)


cases = {
    "good": base,
    "byte_order_mark": b"\xef\xbb\xbf" + base,
    "crlf": base.replace(b"\n", b"\r\n"),
    "nul": replaced(b"273.4 down 39", b"273.4 do\0wn 39"),
    "not_utf8": replaced(b"# Enter, Left held", b"# Enter, Left h\xe9ld"),
    "cut_in_checkpoint": upto(b"689.4 up 27", b'689 checkpoint {"frame":689,"score":0,"le'),
    "cut_in_key_code": upto(b"566.4 repeat 37", b"569.4 repeat 3"),
    "cut_in_frame": upto(b"595.4 repeat 37", b"59"),
    "cut_after_event": upto(b"569.4 repeat 37"),
    "cut_after_checkpoint": upto(b"540 checkpoint"),
    "thinned_checkpoints": without(b"360 checkpoint"),
    "no_last_checkpoint": without(b"689 checkpoint"),
    "reordered_events": replaced(b"332.4 down 13\n333.4 up 13\n", b"333.4 up 13\n332.4 down 13\n"),
    "no_header": whole(
        line.replace(b"273.4 down 39", b"273.4 down 37").replace(b"328.4 up 39", b"328.4 up 37")
        for line in lines
        if not line.startswith((b"recording ", b"660 checkpoint", b"689 checkpoint"))
    ),
    "after_the_end": base + lines[-1].replace(b"689", b"690").replace(b'"score":0,"level":1', b'"score":99,"level":7') + b"\n",
    "nan": replaced(b'"angle":5.9999967,', b'"angle":-nan,'),
    "header_only": upto(b"recording "),
    "empty": b"",
    "picture": b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x03\x20\x00\x00\x02\x58\x08\x02\x00\x00\x00",
    "cut_before_first_checkpoint": upto(b"recording ", b"60 checkpoint {"),
    # The header, whatever rules it names now, naming rules no game plays.
    "other_rules": whole(
        re.sub(rb" rules [0-9]+$", b"", line) + b" rules 999" if line.startswith(b"recording ") else line
        for line in lines
    ),
    "one_checkpoint": upto(b"60 checkpoint"),
}
for old in here.glob("*.rec"):
    old.unlink()
for name, data in cases.items():
    (here / f"{name}.rec").write_bytes(data)

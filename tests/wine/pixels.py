"""Reads the raw 8-bit RGB screenshots of the Windows checks. Knows pixels only, no window or game.

  pixels.py diff A B WIDTH HEIGHT    -> "<count of differing pixels> <x,y of the first> <its two colours>"
  pixels.py bat FILE WIDTH ROW       -> "<first x> <last x>" of the longest run of pure white in ROW
  pixels.py enlarge IN OUT WIDTH K   -> writes OUT: IN with every pixel a K x K block
"""
import sys


def load(path, width):
    data = open(path, "rb").read()
    if len(data) % (width * 3):
        sys.exit(f"{path}: {len(data)} bytes are not whole rows of {width} RGB pixels")
    return data


def diff(a_path, b_path, width, height):
    a, b = load(a_path, width), load(b_path, width)
    size = width * height * 3
    if len(a) < size or len(b) < size:
        sys.exit(f"need {width}x{height} pixels: {a_path} has {len(a) // 3}, {b_path} has {len(b) // 3}")
    count, first = 0, None
    for i in range(0, size, 3):
        if a[i:i + 3] != b[i:i + 3]:
            count += 1
            if first is None:
                first = i // 3
    if first is None:
        print("0")
    else:
        x, y = first % width, first // width
        print(f"{count} at {x},{y}: {tuple(a[first * 3:first * 3 + 3])} vs {tuple(b[first * 3:first * 3 + 3])}")


def bat(path, width, row):
    # The bat is the only pure white on its rows: the background's brightest colour is (150, 150, 255).
    data = load(path, width)
    line = data[row * width * 3:(row + 1) * width * 3]
    best, start = (None, None), None
    for x in range(width + 1):
        white = x < width and line[x * 3:x * 3 + 3] == b"\xff\xff\xff"
        if white and start is None:
            start = x
        elif not white and start is not None:
            if best[0] is None or x - 1 - start > best[1] - best[0]:
                best = (start, x - 1)
            start = None
    print("none" if best[0] is None else f"{best[0]} {best[1]}")


def enlarge(in_path, out_path, width, k):
    data = load(in_path, width)
    rows = []
    for start in range(0, len(data), width * 3):
        row = data[start:start + width * 3]
        wide = b"".join(row[i:i + 3] * k for i in range(0, len(row), 3))
        rows.append(wide * k)
    with open(out_path, "wb") as out:
        out.write(b"".join(rows))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "diff":
        diff(args[0], args[1], int(args[2]), int(args[3]))
    elif command == "bat":
        bat(args[0], int(args[1]), int(args[2]))
    elif command == "enlarge":
        enlarge(args[0], args[1], int(args[2]), int(args[3]))
    else:
        sys.exit(f"unknown command {command}")

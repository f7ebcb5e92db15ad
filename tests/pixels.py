"""Pixel checks of the window and Wine checks, on screenshots cropped to the game's client area
(8-bit binary PPM, as tests/desktop.sh's desktop_shot writes them): 800 x 600 for the checks of
what a frame shows, any size for `black`, `matches` and `smoothed`, a picture against a frame
enlarged or as it is.

  pixels.py CHECK FILE.ppm [FILE.ppm | VALUE]

Each check prints what it found and exits 0 when the picture shows what is asked, 1 when not, 2
for a file it cannot read or a wrong command line. Only the frame's own facts are used: white
(255, 255, 255) is drawn only by the bat, the ball and text; the status panel is black at alpha
178/255 over the background.
"""
import math
import sys

WIDTH, HEIGHT = 800, 600
PANEL = (10, 535, 120, 55)                          # x, y, w, h
# The ink of "Score: 0" and the other two lines: the built-in font inks only rows 3..11 of its
# 16-row cell, so lines 10 apart keep an empty row between them.
TEXT_BOXES = [(20, 548, 64, 9), (20, 558, 64, 9), (20, 568, 64, 9)]
LIVES_BOX = TEXT_BOXES[2]
PROMPT = (320, 450, 160, 16)                        # "Press ENTER to start", 20 cells of 8 pixels
WAITING_BALL = (380, 400)
KEEP = 1 - 178 / 255                                # what the panel leaves of the background


def refuse(message):
    """A file that cannot be read, or a wrong command line: one line and status 2."""
    print(f"pixels.py: {message}", file=sys.stderr)
    sys.exit(2)


def read_ppm(path):
    """Width, height and the RGB bytes of an 8-bit binary PPM."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        refuse(f"cannot read {path}: {error.strerror}")
    fields, pos = [], 0
    while len(fields) < 4:                          # magic, width, height, maxval; '#' comments
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.find(b"\n", pos)
            if pos < 0:
                refuse(f"{path}: not an 8-bit binary PPM")
            continue
        end = pos
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        if end == pos:
            refuse(f"{path}: not an 8-bit binary PPM")
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or not all(f.isdigit() for f in fields[1:]) or int(fields[3]) != 255:
        refuse(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[pos:pos + 3 * width * height]
    if len(rgb) != 3 * width * height:
        refuse(f"{path}: fewer pixels than {width} x {height}")
    return width, height, rgb


class Frame:
    def __init__(self, path):
        self.width, self.height, self.rgb = read_ppm(path)
        if (self.width, self.height) != (WIDTH, HEIGHT):
            refuse(f"{path}: {self.width} x {self.height}, expected {WIDTH} x {HEIGHT}")

    def at(self, x, y):
        i = 3 * (y * WIDTH + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def white(self, x, y):
        return min(self.at(x, y)) >= 250

    def whites(self, box):
        x0, y0, w, h = box
        return {(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if self.white(x, y)}


def in_box(x, y, box):
    return box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]


def darkened(inside, outside, slack=8):
    return all(abs(i - o * KEEP) <= slack for i, o in zip(inside, outside))


def text_in_boxes(frame):
    counts = [len(frame.whites(box)) for box in TEXT_BOXES]
    return counts, all(c >= 15 for c in counts)


def check_has_panel_text(frame):
    counts, ok = text_in_boxes(frame)
    print("white pixels in the three text lines:", counts)
    return ok


def check_panel(frame):
    ok = True
    counts, text_ok = text_in_boxes(frame)
    print("white pixels in the three text lines:", counts)
    ok &= text_ok

    # The text stays inside its lines' ink, and the rows between the lines stay empty.
    stray = [p for p in frame.whites(PANEL) if not any(in_box(*p, box) for box in TEXT_BOXES)]
    print("white pixels in the panel outside the lines' ink:", len(stray))
    ok &= not stray

    # Translucent black: every edge of the panel shows the background on the outside and the same
    # background at 30 % on the inside. The background changes slowly, so neighbours compare.
    x0, y0, w, h = PANEL
    pairs = []
    pairs += [((x, y0), (x, y0 - 1)) for x in range(x0, x0 + w)]            # top edge
    pairs += [((x, y0 + h - 1), (x, y0 + h)) for x in range(x0, x0 + w)]    # bottom edge
    pairs += [((x0, y), (x0 - 1, y)) for y in range(y0, y0 + h)]            # left edge
    pairs += [((x0 + w - 1, y), (x0 + w, y)) for y in range(y0, y0 + h)]    # right edge
    pairs = [(i, o) for i, o in pairs if not frame.white(*i) and not frame.white(*o)]
    good = sum(darkened(frame.at(*i), frame.at(*o)) for i, o in pairs)
    bright = sum(max(frame.at(*o)) >= 60 for _, o in pairs)
    print(f"panel edge pixels darkened to 30 % of their outside neighbour: {good} of {len(pairs)}")
    print(f"outside neighbours that show a background (not black): {bright} of {len(pairs)}")
    ok &= good >= 0.9 * len(pairs) and bright >= 0.9 * len(pairs)

    inside = frame.at(60, 538)
    print("a panel pixel at (60, 538):", inside, "its outside neighbour (60, 533):", frame.at(60, 533))
    ok &= max(inside) <= 90
    return ok


def components(points):
    """Groups 8-connected points; returns a list of sets."""
    left, groups = set(points), []
    while left:
        seed = left.pop()
        group, todo = {seed}, [seed]
        while todo:
            x, y = todo.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in left:
                        left.remove(n)
                        group.add(n)
                        todo.append(n)
        groups.append(group)
    return groups


def find_ball(frame):
    """The ball's top-left corner, or None: the one white disc of about 20 x 20 above the bat."""
    field = [(x, y) for y in range(0, 580) for x in range(WIDTH)
             if frame.white(x, y) and not in_box(x, y, PANEL)]
    balls = []
    for group in components(field):
        xs = [p[0] for p in group]
        ys = [p[1] for p in group]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        if len(group) >= 200 and 17 <= w <= 21 and 17 <= h <= 21:
            balls.append((min(xs), min(ys)))
    return balls[0] if len(balls) == 1 else None


def check_ball(frame):
    ball = find_ball(frame)
    print("ball at", ball)
    return ball is not None


def check_ball_waiting(frame):
    ball = find_ball(frame)
    prompt = prompt_pixels(frame)
    print("ball at", ball, "; white pixels of the prompt:", prompt)
    return ball is not None and abs(ball[0] - WAITING_BALL[0]) <= 1 and abs(ball[1] - WAITING_BALL[1]) <= 1 and prompt >= 60


def prompt_pixels(frame):
    # The ball falls through the prompt's middle (x 380..399); the text either side tells.
    return sum(1 for (x, _) in frame.whites(PROMPT) if not 378 <= x <= 402)


def check_prompt_gone(frame):
    count = prompt_pixels(frame)
    print("white pixels of the prompt:", count)
    return count <= 2


def bat_run(frame):
    """The first and last x of the longest white run on row 592, or None. Row 592 lies below the
    panel and through both round ends of the bat."""
    runs, start = [], None
    for x in range(WIDTH + 1):
        white = x < WIDTH and frame.white(x, 592)
        if white and start is None:
            start = x
        elif not white and start is not None:
            runs.append((start, x - 1))
            start = None
    return max(runs, key=lambda r: r[1] - r[0]) if runs else None


def check_bat(frame, expected=None):
    """The bat, 110 pixels wide at the bottom; with EXPECTED_CENTRE, centred there. Says where:
    "bat centre C, width W at row 592, x FIRST to LAST"."""
    run = bat_run(frame)
    if run is None:
        print("no bat at row 592")
        return False
    first, last = run
    centre, width = (first + last + 1) / 2, last - first + 1
    print(f"bat centre {centre}, width {width} at row 592, x {first} to {last}")
    if not 100 <= width <= 112:
        return False
    return expected is None or abs(centre - float(expected)) <= 2


def check_mask_differs(a, b):
    ma, mb = a.whites(LIVES_BOX), b.whites(LIVES_BOX)
    print(f"lives line: {len(ma)} and {len(mb)} white pixels, {len(ma ^ mb)} differ")
    return ma != mb and len(mb) >= 15


def check_black(path):
    """Black all over, at any size: the window before its first frame, a full screen's margins."""
    width, height, rgb = read_ppm(path)
    lit = sum(1 for i in range(0, len(rgb), 3) if rgb[i] or rgb[i + 1] or rgb[i + 2])
    print(f"pixels that are not black: {lit} of {width * height}")
    return lit == 0


def check_matches(shown_path, frame_path, factor="1"):
    """The shown picture is the frame with every pixel a factor x factor block of its colour, byte
    for byte (factor 1, the default: the same picture)."""
    k = int(factor)
    width, height, frame = read_ppm(frame_path)
    shown_width, shown_height, shown = read_ppm(shown_path)
    if (shown_width, shown_height) != (width * k, height * k):
        print(f"shown {shown_width} x {shown_height}, the frame {width} x {height} times {k} is {width * k} x {height * k}")
        return False
    wrong, first = 0, None
    for y in range(height):
        row = frame[3 * width * y:3 * width * (y + 1)]
        wide = b"".join(row[i:i + 3] * k for i in range(0, len(row), 3))
        for copy in range(k):
            start = 3 * width * k * (y * k + copy)
            got = shown[start:start + len(wide)]
            if got != wide:
                bad = [x for x in range(width * k) if got[3 * x:3 * x + 3] != wide[3 * x:3 * x + 3]]
                wrong += len(bad)
                if first is None:
                    x = bad[0]
                    first = (x, y * k + copy, tuple(got[3 * x:3 * x + 3]), tuple(wide[3 * x:3 * x + 3]))
    how = "the frame" if k == 1 else f"the frame enlarged {k} times"
    print(f"pixels that differ from {how}: {wrong} of {width * height * k * k}"
          + ("" if first is None else f"; the first at {first[:2]}: {first[2]}, expected {first[3]}"))
    return wrong == 0


def smoothed_axis(size, shown, k):
    """For each of `shown` pixels along an axis: the two frame pixels the frame enlarged k times
    (nearest) gives its linear sample at the pixel's centre, and the second one's weight."""
    taps = []
    big = size * k
    for i in range(shown):
        at = (i + 0.5) * big / shown - 0.5
        below = math.floor(at)
        a = min(max(below, 0), big - 1) // k
        b = min(max(below + 1, 0), big - 1) // k
        taps.append((a, b, at - below))
    return taps


def check_smoothed(shown_path, frame_path, least_psnr):
    """The shown picture is the frame enlarged by the next whole number above its scale, every
    pixel a block, then smoothed down linearly to the shown size (a picture smaller than the frame:
    the frame itself smoothed down): the peak signal-to-noise ratio of
    the shown picture against that, computed here, is at least LEAST_PSNR dB."""
    width, height, frame = read_ppm(frame_path)
    shown_width, shown_height, shown = read_ppm(shown_path)
    if shown_width * height != shown_height * width or shown_width == width:
        print(f"shown {shown_width} x {shown_height} is not the {width} x {height} frame's shape, enlarged or made smaller")
        return False
    k = -(-shown_width // width)  # 1 for a picture smaller than the frame: only smoothed
    across = smoothed_axis(width, shown_width, k)
    down = smoothed_axis(height, shown_height, k)
    # Along the rows first, then down the columns, as the smoothing is one along each axis.
    rows = []
    for y in range(height):
        row = frame[3 * width * y:3 * width * (y + 1)]
        rows.append([row[3 * a + c] * (1 - w) + row[3 * b + c] * w for a, b, w in across for c in range(3)])
    squared = 0.0
    for y, (a, b, w) in enumerate(down):
        top, bottom = rows[a], rows[b]
        got = shown[3 * shown_width * y:3 * shown_width * (y + 1)]
        for i in range(3 * shown_width):
            d = got[i] - round(top[i] * (1 - w) + bottom[i] * w)
            squared += d * d
    mse = squared / (3 * shown_width * shown_height)
    psnr = float("inf") if mse == 0 else 10 * math.log10(255 * 255 / mse)
    print(f"shown {shown_width} x {shown_height} against the frame enlarged {k} times and smoothed down: "
          f"PSNR {psnr:.1f} dB (at least {least_psnr})")
    return psnr >= float(least_psnr)


CHECKS = {
    "has-panel-text": (1, check_has_panel_text),
    "panel": (1, check_panel),
    "ball": (1, check_ball),
    "ball-waiting": (1, check_ball_waiting),
    "prompt-gone": (1, check_prompt_gone),
    "bat": (1, check_bat),                 # bat FILE [EXPECTED_CENTRE]
    "lives-changed": (2, check_mask_differs),
    "black": (0, check_black),             # black FILE.ppm, any size
    "matches": (0, check_matches),         # matches SHOWN.ppm FRAME.ppm [FACTOR], any sizes
    "smoothed": (0, check_smoothed),       # smoothed SHOWN.ppm FRAME.ppm LEAST_PSNR_DB
}


def main(argv):
    if len(argv) < 3 or argv[1] not in CHECKS:
        refuse("usage: pixels.py " + "|".join(CHECKS) + " FILE.ppm [FILE.ppm | VALUE]")
    frames_needed, check = CHECKS[argv[1]]
    frames = [Frame(p) for p in argv[2:2 + frames_needed]]
    extra = argv[2 + frames_needed:]
    return 0 if check(*frames, *extra) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

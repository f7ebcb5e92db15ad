#!/usr/bin/env python3
"""Reads back what orvanta.exe carries for Windows, for tests/wine/exe_checks.sh. No Windows needed.

  exe_resources.py version FILE          a raw VS_VERSIONINFO resource -> "Key=Value" lines, the
                                         fixed part as FileVersion#=a.b.c.d and ProductVersion#=...
  exe_resources.py manifest FILE         an application manifest -> its facts, one per line
  exe_resources.py icons XPROP W:RGBA... xprop's _NET_WM_ICON (format 32c) against raw RGBA
                                         drawings of width W; prints "W x H same" or what differs
"""
import re
import struct
import sys
import xml.etree.ElementTree as ET


def align4(offset):
    return (offset + 3) & ~3


def version_blocks(data, offset, end, found):
    """Walks the nested blocks of a VS_VERSIONINFO: each is wLength, wValueLength, wType, a
    NUL-ended UTF-16 key, padding to 4 bytes, the value, padding, then its children."""
    while offset + 6 <= end:
        length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        block_end = offset + length
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_start = align4(key_end + 2)
        if key == "VS_VERSION_INFO" and value_length >= 52:
            signature, _, fmajor, fminor, pmajor, pminor = struct.unpack_from("<6I", data, value_start)
            if signature == 0xFEEF04BD:
                found["FileVersion#"] = "%d.%d.%d.%d" % (fmajor >> 16, fmajor & 0xFFFF, fminor >> 16, fminor & 0xFFFF)
                found["ProductVersion#"] = "%d.%d.%d.%d" % (pmajor >> 16, pmajor & 0xFFFF, pminor >> 16, pminor & 0xFFFF)
            children = align4(value_start + value_length)
        elif value_type == 1 and value_length > 0:  # a string: its length counts UTF-16 units
            text = data[value_start:value_start + 2 * value_length].decode("utf-16-le").rstrip("\0")
            found[key] = text
            children = align4(value_start + 2 * value_length)
        else:
            children = align4(value_start + value_length)
        version_blocks(data, children, block_end, found)
        offset = align4(block_end)


def version(path):
    data = open(path, "rb").read()
    found = {}
    version_blocks(data, 0, len(data), found)
    for key in sorted(found):
        print("%s=%s" % (key, found[key]))


def manifest(path):
    root = ET.parse(path).getroot()
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        if tag == "requestedExecutionLevel":
            print("level=%s uiAccess=%s" % (element.get("level"), element.get("uiAccess")))
        elif tag == "supportedOS":
            print("supportedOS=%s" % element.get("Id").lower())
        elif tag in ("dpiAware", "dpiAwareness"):
            print("%s=%s" % (tag, (element.text or "").strip()))


def icons(xprop_text, drawings):
    values = [int(v) for v in re.findall(r"\d+", xprop_text.split("=", 1)[-1])]
    shown = {}
    i = 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        shown[width] = (height, values[i + 2:i + 2 + width * height])
        i += 2 + width * height
    for drawing in drawings:
        width, path = drawing.split(":", 1)
        width = int(width)
        rgba = open(path, "rb").read()
        if width not in shown:
            print("%d x %d missing (the window shows %s)" % (width, width, sorted(shown)))
            continue
        height, argb = shown[width]
        differ = 0
        for n in range(width * width):
            r, g, b, a = rgba[4 * n:4 * n + 4]
            p = argb[n] if n < len(argb) else -1
            seen = ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24)
            # A fully transparent pixel has no colour to compare.
            if seen != (r, g, b, a) and not (a == 0 and seen[3] == 0):
                differ += 1
        print("%d x %d %s" % (width, height, "same" if differ == 0 and height == width else "%d pixels differ" % differ))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "version":
        version(args[0])
    elif command == "manifest":
        manifest(args[0])
    elif command == "icons":
        icons(open(args[0]).read(), args[1:])
    else:
        sys.exit("exe_resources.py: unknown command " + command)

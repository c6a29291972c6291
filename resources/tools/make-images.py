#!/usr/bin/env python3
"""Makes the client's own pictures, resources/images/, from the table resources/images.txt.

Each picture is either a line icon of the open icon set @tabler/icons (MIT; the SVGs the table uses are kept in
resources/tools/icons/, so making the pictures needs no network) or a simple drawn shape: a rounded button
background, an outline, a line, a dot, a gradient banner with its text, a stand-in photograph. Every picture is
written at twice its size in points as "<name>@2x.png" (a name the code asks for with ".jpg" keeps it, as
"<name>@2x.jpg": the picture is PNG data all the same, and the client reads a picture by its content); the stretchable ones (caps=L,T) are listed with their caps in
resources/images/caps.json.

    python3 resources/tools/make-images.py                  # make resources/images/ from the table
    python3 resources/tools/make-images.py --check          # make them in a scratch folder and compare: exit 1 on
                                                            # any difference (run by the tests)
    npm pack @tabler/icons && tar xzf tabler-icons-*.tgz
    python3 resources/tools/make-images.py --icons-from package/icons
                                                            # copy the icons the table names into resources/tools/icons

Rendering goes through rsvg-convert (package librsvg2-bin) with the WenQuanYi Micro Hei font (fonts-wqy-microhei).

The table, one picture a line (blank lines and lines beginning with "#" are skipped):

    NAME  WxH  KIND ARGUMENTS...  [OPTION=VALUE ...]

    icon ICON COLOUR          the outline icon ICON in COLOUR, centred, as large as the box less its padding
    solid ICON COLOUR         the filled icon ICON (icons/filled/) likewise
    button COLOUR             a rounded box filled with COLOUR (radius=R, default 4; border=COLOUR; head=COLOUR,H
                              fills its top H points with the other colour, as a ticket's coloured head)
    frame COLOUR              a rounded box outlined in COLOUR, clear inside (radius=R, width=W)
                              (button and frame: label=TEXT writes TEXT in the middle, in ink=COLOUR, size=S)
    marks TITLE ITEM...       a white card with TITLE at its top over a grid of marks (columns=N, default 3), each
                              ITEM "NAME:COLOUR" a disc of COLOUR with the name's first character in white and the
                              name under it, as a picture of the banks a card may come from
    line COLOUR               a line across the box's middle, as thick as the box is high (vertical when the box is
                              higher than wide)
    dot COLOUR                a disc filling the box (ring=COLOUR draws an outline round it)
    caret COLOUR              a triangle filling the box, its point at the middle of the top edge (a pointer from
                              a menu up to what opened it)
    banner COLOUR COLOUR TEXT a gradient from the first colour to the second, left to right (top to bottom with
                              direction=down), with TEXT in white (ink=COLOUR; size=S points; "\\n" in TEXT breaks
                              the line; at=F puts the text's middle at F of the height, default 0.5)
    scene ICON COLOUR COLOUR  a page picture: a gradient from the first colour at the top to the second at the
                              bottom, with the outline icon large below the middle (ink=COLOUR, default brand)
    photo ICON                a light grey picture with the icon in its middle, for photographs not yet loaded
    range LOW NORMAL HIGH     a rounded bar of a measure's range: its first quarter LOW, its middle half NORMAL,
                              its last quarter HIGH
    road SKY HORIZON GROUND   a road running from the horizon (horizon=F of the height, default 0.62) to the
                              bottom: a sky from SKY at the top to HORIZON, GROUND under it, the road with its
                              edges and centre dashes (road=COLOUR, the asphalt)
    clear                     a transparent picture (a spacer the code asks for by name)

Options: pad=P points around an icon; bg=COLOUR puts a disc (or, with radius=R, a rounded box) behind it;
stroke=W sets an outline icon's line width in the icon's 24-unit grid (default 2); caps=L,T makes the picture
stretchable. COLOUR is "#rrggbb", "#rrggbbaa" or a role of PALETTE, the client's colour table
src/controls/StyleColours.def (the code's style header reads the same table).
"""
import argparse
import concurrent.futures
import filecmp
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "images.txt")
ICONS = os.path.join(ROOT, "tools", "icons")
OUTPUT = os.path.join(ROOT, "images")
SCALE = 2
FONT = "WenQuanYi Micro Hei"

STYLE_COLOURS = os.path.join(os.path.dirname(ROOT), "src", "controls", "StyleColours.def")


def read_palette(path):
    """The client's opaque colours by role, from the table the code's style header includes: each line
    MULAN_COLOUR(role, 0xRR, 0xGG, 0xBB, 1) gives "#rrggbb" under the role's name written with dashes (brandDark is
    "brand-dark")."""
    line = re.compile(r"^MULAN_COLOUR\((\w+),\s*0x([0-9A-Fa-f]{2}),\s*0x([0-9A-Fa-f]{2}),\s*0x([0-9A-Fa-f]{2}),\s*1\)")
    palette = {}
    with open(path, encoding="utf-8") as table:
        for text in table:
            match = line.match(text)
            if match:
                name = re.sub(r"([A-Z])", lambda upper: "-" + upper.group(1).lower(), match.group(1))
                palette[name] = "#" + "".join(match.group(i) for i in (2, 3, 4)).lower()
    return palette


PALETTE = read_palette(STYLE_COLOURS)


class TableError(Exception):
    pass


def colour(text, line):
    value = PALETTE.get(text, text)
    if not re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", value):
        raise TableError(f"line {line}: not a colour: {text}")
    return value.lower()


def paint(attribute, value):
    """An SVG paint attribute; "#rrggbbaa" becomes the colour and its opacity."""
    if len(value) == 9:
        return f'{attribute}="{value[:7]}" {attribute}-opacity="{int(value[7:], 16) / 255:.3f}"'
    return f'{attribute}="{value}"'


def stop(value):
    """A gradient stop's colour and, for "#rrggbbaa", its opacity."""
    if len(value) == 9:
        return f'stop-color="{value[:7]}" stop-opacity="{int(value[7:], 16) / 255:.3f}"'
    return f'stop-color="{value}"'


def parse_table(path):
    entries = {}
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            words = shlex.split(text)
            if len(words) < 3:
                raise TableError(f"line {number}: want NAME WxH KIND")
            name, size, kind = words[0], words[1], words[2]
            if not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9_\-]*(\.jpg)?", name):
                raise TableError(f"line {number}: bad name {name}")
            if name in entries:
                raise TableError(f"line {number}: {name} is already in the table")
            match = re.fullmatch(r"(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)", size)
            if not match:
                raise TableError(f"line {number}: bad size {size}")
            arguments = [w for w in words[3:] if "=" not in w or w.startswith('"')]
            options = dict(w.split("=", 1) for w in words[3:] if "=" in w and not w.startswith('"'))
            entries[name] = {"line": number, "width": float(match.group(1)), "height": float(match.group(2)),
                             "kind": kind, "arguments": arguments, "options": options}
    return entries


def icon_body(file_name, line):
    """The drawing elements of an icon file, without its outer element and the invisible frame path."""
    path = os.path.join(ICONS, file_name)
    if not os.path.isfile(path):
        raise TableError(f"line {line}: no icon {file_name} in {ICONS} (--icons-from copies it in)")
    with open(path, encoding="utf-8") as source:
        text = source.read()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    inner = re.sub(r'<path stroke="none" d="M0 0h24v24H0z" fill="none"\s*/>', "", inner)
    return inner.strip()


def icon_file(kind, icon):
    return os.path.join("filled" if kind == "solid" else "outline", icon + ".svg")


def number(options, key, default):
    return float(options.get(key, default))


def text_element(text, x, baseline, size, ink):
    escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x:g}" y="{baseline:g}" text-anchor="middle" font-family="{FONT}" font-size="{size:g}" '
            f'{paint("fill", ink)}>{escaped}</text>')


def label_of(options, w, h, line):
    """The word a button picture carries in its middle (label=TEXT, ink=COLOUR, size=S), or nothing."""
    if "label" not in options:
        return ""
    size = number(options, "size", min(h * 0.4, 16))
    return text_element(options["label"], w / 2, h / 2 + size * 0.35, size, colour(options.get("ink", "brand"), line))


def draw(entry):
    """The SVG text of one table entry, in points."""
    w, h = entry["width"], entry["height"]
    kind, args, options, line = entry["kind"], entry["arguments"], entry["options"], entry["line"]

    def arg(i):
        if i >= len(args):
            raise TableError(f"line {line}: {kind} wants more arguments")
        return args[i]

    parts = []
    if kind in ("icon", "solid", "photo"):
        pad = number(options, "pad", 0 if kind != "photo" else min(w, h) * 0.3)
        if kind == "photo":
            parts.append(f'<rect width="{w:g}" height="{h:g}" fill="#e9ecef"/>')
            ink = "#b8c0c8"
        else:
            ink = colour(arg(1), line)
        if "bg" in options:
            background = colour(options["bg"], line)
            if "radius" in options:
                parts.append(f'<rect width="{w:g}" height="{h:g}" rx="{number(options, "radius", 0):g}" '
                             f'{paint("fill", background)}/>')
            else:
                parts.append(f'<circle cx="{w / 2:g}" cy="{h / 2:g}" r="{min(w, h) / 2:g}" {paint("fill", background)}/>')
        side = max(1.0, min(w, h) - 2 * pad)
        scale = side / 24
        x, y = (w - side) / 2, (h - side) / 2
        body = icon_body(icon_file(kind, arg(0)), line).replace("currentColor", ink[:7])
        if kind == "solid":
            style = f'{paint("fill", ink)} stroke="none"'
        else:
            style = (f'fill="none" {paint("stroke", ink)} stroke-width="{number(options, "stroke", 2):g}" '
                     f'stroke-linecap="round" stroke-linejoin="round"')
        parts.append(f'<g transform="translate({x:g} {y:g}) scale({scale:g})" {style}>{body}</g>')
    elif kind == "button":
        radius = number(options, "radius", 4)
        border = f' {paint("stroke", colour(options["border"], line))} stroke-width="1"' if "border" in options else ""
        inset = 0.5 if border else 0
        box = f'x="{inset:g}" y="{inset:g}" width="{w - 2 * inset:g}" height="{h - 2 * inset:g}" rx="{radius:g}"'
        if "head" not in options:
            parts.append(f'<rect {box} {paint("fill", colour(arg(0), line))}{border}/>')
        else:
            head_colour, _, head_height = options["head"].partition(",")
            if not head_height:
                raise TableError(f"line {line}: head wants COLOUR,HEIGHT")
            parts.append(f'<rect {box} {paint("fill", colour(arg(0), line))}/>')
            parts.append(f'<clipPath id="box"><rect {box}/></clipPath>')
            parts.append(f'<rect width="{w:g}" height="{float(head_height):g}" clip-path="url(#box)" '
                         f'{paint("fill", colour(head_colour, line))}/>')
            if border:
                parts.append(f'<rect {box} fill="none"{border}/>')
        parts.append(label_of(options, w, h, line))
    elif kind == "frame":
        width = number(options, "width", 1)
        radius = number(options, "radius", 4)
        parts.append(f'<rect x="{width / 2:g}" y="{width / 2:g}" width="{w - width:g}" height="{h - width:g}" '
                     f'rx="{radius:g}" fill="none" {paint("stroke", colour(arg(0), line))} stroke-width="{width:g}"/>')
        parts.append(label_of(options, w, h, line))
    elif kind == "marks":
        columns = int(number(options, "columns", 3))
        items = [item.rpartition(":") for item in args[1:]]
        if not items or any(not name or not ink for name, _, ink in items):
            raise TableError(f"line {line}: marks wants a title and NAME:COLOUR items")
        title_height = 40
        rows = (len(items) + columns - 1) // columns
        cell_w, cell_h = w / columns, (h - title_height - 8) / rows
        parts.append(f'<rect width="{w:g}" height="{h:g}" fill="#ffffff"/>')
        parts.append(text_element(arg(0), w / 2, title_height / 2 + 5, 15, colour("ink", line)))
        parts.append(f'<rect x="15" y="{title_height:g}" width="{w - 30:g}" height="1" '
                     f'{paint("fill", colour("hairline", line))}/>')
        radius = min(cell_w, cell_h) * 0.24
        for i, (name, _, ink) in enumerate(items):
            cx = cell_w * (i % columns + 0.5)
            cy = title_height + cell_h * (i // columns) + cell_h * 0.42
            parts.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" {paint("fill", colour(ink, line))}/>')
            parts.append(text_element(name[0], cx, cy + radius * 0.36, radius, "#ffffff"))
            parts.append(text_element(name, cx, cy + radius + 16, 12, colour("ink", line)))
    elif kind == "line":
        parts.append(f'<rect width="{w:g}" height="{h:g}" {paint("fill", colour(arg(0), line))}/>')
    elif kind == "dot":
        ring = options.get("ring")
        r = min(w, h) / 2 - (0.5 if ring else 0)
        stroke = f' {paint("stroke", colour(ring, line))} stroke-width="1"' if ring else ""
        parts.append(f'<circle cx="{w / 2:g}" cy="{h / 2:g}" r="{r:g}" {paint("fill", colour(arg(0), line))}{stroke}/>')
    elif kind == "caret":
        parts.append(f'<path d="M{w / 2:g} 0 L{w:g} {h:g} L0 {h:g} Z" {paint("fill", colour(arg(0), line))}/>')
    elif kind == "banner":
        start, end, text = colour(arg(0), line), colour(arg(1), line), arg(2)
        size = number(options, "size", min(h * 0.3, 18))
        ink = colour(options.get("ink", "white"), line)
        radius = number(options, "radius", 0)
        across = 'x2="0" y2="1"' if options.get("direction") == "down" else 'x2="1" y2="0"'
        parts.append(f'<defs><linearGradient id="g" x1="0" y1="0" {across}>'
                     f'<stop offset="0" {stop(start)}/><stop offset="1" {stop(end)}/>'
                     '</linearGradient></defs>')
        parts.append(f'<rect width="{w:g}" height="{h:g}" rx="{radius:g}" fill="url(#g)"/>')
        rows = text.split("\\n")
        top = h * number(options, "at", 0.5) - (len(rows) - 1) * size * 0.65
        for i, row in enumerate(rows):
            escaped = row.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            parts.append(f'<text x="{w / 2:g}" y="{top + i * size * 1.3 + size * 0.35:g}" text-anchor="middle" '
                         f'font-family="{FONT}" font-size="{size:g}" {paint("fill", ink)}>{escaped}</text>')
    elif kind == "scene":
        top, bottom, ink = colour(arg(1), line), colour(arg(2), line), colour(options.get("ink", "brand"), line)
        parts.append('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                     f'<stop offset="0" {stop(top)}/><stop offset="1" {stop(bottom)}/></linearGradient></defs>')
        parts.append(f'<rect width="{w:g}" height="{h:g}" fill="url(#g)"/>')
        side = w * 0.45
        body = icon_body(icon_file("icon", arg(0)), line)
        parts.append(f'<g transform="translate({(w - side) / 2:g} {h * 0.6 - side / 2:g}) scale({side / 24:g})" '
                     f'fill="none" {paint("stroke", ink)} stroke-width="1.5" stroke-linecap="round" '
                     f'stroke-linejoin="round">{body}</g>')
    elif kind == "range":
        parts.append(f'<clipPath id="bar"><rect width="{w:g}" height="{h:g}" rx="{h / 2:g}"/></clipPath>')
        for i, (start, width) in enumerate(((0, w / 4), (w / 4, w / 2), (w * 3 / 4, w / 4))):
            parts.append(f'<rect x="{start:g}" width="{width:g}" height="{h:g}" clip-path="url(#bar)" '
                         f'{paint("fill", colour(arg(i), line))}/>')
    elif kind == "road":
        sky, far, ground = colour(arg(0), line), colour(arg(1), line), colour(arg(2), line)
        asphalt = colour(options.get("road", "#3a4048"), line)
        horizon = h * number(options, "horizon", 0.62)
        parts.append('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                     f'<stop offset="0" {stop(sky)}/><stop offset="1" {stop(far)}/></linearGradient></defs>')
        parts.append(f'<rect width="{w:g}" height="{horizon:g}" fill="url(#g)"/>')
        parts.append(f'<rect y="{horizon:g}" width="{w:g}" height="{h - horizon:g}" {paint("fill", ground)}/>')

        def across(t, half_far, half_near):
            """The x of the road's centre line offset at depth t (0 the horizon, 1 the bottom)."""
            return horizon + (h - horizon) * t, half_far + (half_near - half_far) * t

        top, bottom = across(0, 4, w * 0.45), across(1, 4, w * 0.45)
        parts.append(f'<path d="M{w / 2 - top[1]:g} {top[0]:g} L{w / 2 + top[1]:g} {top[0]:g} '
                     f'L{w / 2 + bottom[1]:g} {bottom[0]:g} L{w / 2 - bottom[1]:g} {bottom[0]:g} Z" '
                     f'{paint("fill", asphalt)}/>')
        for side in (-1, 1):
            parts.append(f'<path d="M{w / 2 + side * 3:g} {horizon:g} L{w / 2 + side * w * 0.42:g} {h:g}" '
                         'stroke="#ffffff" stroke-opacity="0.55" stroke-width="2" fill="none"/>')
        for start, end in ((0.06, 0.12), (0.2, 0.3), (0.4, 0.55), (0.68, 0.92)):
            y0, x0 = across(start, 0.5, 4)
            y1, x1 = across(end, 0.5, 4)
            parts.append(f'<path d="M{w / 2 - x0:g} {y0:g} L{w / 2 + x0:g} {y0:g} L{w / 2 + x1:g} {y1:g} '
                         f'L{w / 2 - x1:g} {y1:g} Z" fill="#ffffff" fill-opacity="0.8"/>')
    elif kind == "clear":
        pass
    else:
        raise TableError(f"line {line}: unknown kind {kind}")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * SCALE:g}" height="{h * SCALE:g}" '
            f'viewBox="0 0 {w:g} {h:g}">' + "".join(parts) + "</svg>\n")


def caps_of(entries):
    caps = {}
    for name, entry in sorted(entries.items()):
        if "caps" in entry["options"]:
            left, top = entry["options"]["caps"].split(",")
            caps[name] = {"left": float(left), "top": float(top)}
    return caps


def file_name(name):
    base, extension = os.path.splitext(name)
    return base + "@2x" + (extension or ".png")


def render(name, entry, folder):
    svg = draw(entry)
    target = os.path.join(folder, file_name(name))
    width, height = round(entry["width"] * SCALE), round(entry["height"] * SCALE)
    result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", target],
                            input=svg.encode("utf-8"), capture_output=True)
    if result.returncode != 0:
        raise TableError(f"line {entry['line']}: rsvg-convert failed for {name}: {result.stderr.decode().strip()}")


def make(entries, folder):
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for future in [pool.submit(render, name, entry, folder) for name, entry in entries.items()]:
            future.result()
    with open(os.path.join(folder, "caps.json"), "w", encoding="utf-8") as out:
        json.dump(caps_of(entries), out, indent=1, sort_keys=True)
        out.write("\n")
    shutil.copyfile(os.path.join(ICONS, "NOTICE.md"), os.path.join(folder, "NOTICE.md"))


def made_files(folder):
    return sorted(f for f in os.listdir(folder) if os.path.isfile(os.path.join(folder, f)))


def check(entries):
    with tempfile.TemporaryDirectory() as scratch:
        make(entries, scratch)
        expected, shipped = made_files(scratch), made_files(OUTPUT) if os.path.isdir(OUTPUT) else []
        problems = [f"missing from resources/images: {f}" for f in expected if f not in shipped]
        problems += [f"not made from the table: {f}" for f in shipped if f not in expected]
        problems += [f"differs from what the table makes: {f}" for f in expected
                     if f in shipped and not filecmp.cmp(os.path.join(scratch, f), os.path.join(OUTPUT, f),
                                                         shallow=False)]
    for problem in problems:
        print(problem)
    if problems:
        print("run resources/tools/make-images.py and ship the result")
    return not problems


def copy_icons(entries, package_icons):
    os.makedirs(os.path.join(ICONS, "outline"), exist_ok=True)
    os.makedirs(os.path.join(ICONS, "filled"), exist_ok=True)
    wanted = {icon_file(e["kind"], e["arguments"][0]) for e in entries.values()
              if e["kind"] in ("icon", "solid", "photo", "scene")}
    for relative in sorted(wanted):
        source = os.path.join(package_icons, relative)
        if not os.path.isfile(source):
            raise TableError(f"the icon set has no {relative}")
        shutil.copyfile(source, os.path.join(ICONS, relative))
    for folder in ("outline", "filled"):
        for present in os.listdir(os.path.join(ICONS, folder)):
            if os.path.join(folder, present) not in wanted:
                os.remove(os.path.join(ICONS, folder, present))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare what the table makes with resources/images")
    parser.add_argument("--icons-from", metavar="DIR", help="the icons folder of an unpacked @tabler/icons package")
    options = parser.parse_args()
    try:
        entries = parse_table(TABLE)
        if options.icons_from:
            copy_icons(entries, options.icons_from)
        if options.check:
            return 0 if check(entries) else 1
        if os.path.isdir(OUTPUT):
            shutil.rmtree(OUTPUT)
        make(entries, OUTPUT)
    except TableError as error:
        print(f"images.txt: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

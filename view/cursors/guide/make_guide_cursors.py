#!/usr/bin/env python3
"""Draws the guide tool's cursors as 32x32 SVGs (black strokes over a white
halo, like the split cursors of the widget pictures).

Run from this folder; the SVGs are committed with this script."""

ARROW = "4,3 4,22 9,17 13,25 16,24 12,16 19,16"  # pointer with its tip at (4, 3)
PLUS = ["M23,20 L23,30", "M18,25 L28,25"]


def svg(name, paths, filled=()):
    def group(stroke, width):
        items = [f'<path d="{d}"/>' for d in paths]
        items += [f'<polygon points="{p}" fill="#ffffff"/>' for p in filled]
        return (f'<g stroke="{stroke}" stroke-width="{width}" fill="none" stroke-linejoin="round" '
                f'stroke-linecap="round">' + "".join(items) + "</g>")

    body = group("#ffffff", 4) + group("#000000", 1.5)
    with open(name, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
                + body + "</svg>\n")


def split(horizontal):
    # Two parallel lines with arrows pointing away from them.
    if horizontal:
        return ["M14,6 L14,26", "M18,6 L18,26", "M9,12 L5,16 L9,20", "M23,12 L27,16 L23,20",
                "M5,16 L12,16", "M20,16 L27,16"]
    return ["M6,14 L26,14", "M6,18 L26,18", "M12,9 L16,5 L20,9", "M12,23 L16,27 L20,23",
            "M16,5 L16,12", "M16,20 L16,27"]


def size(horizontal):
    if horizontal:
        return ["M4,16 L28,16", "M9,11 L4,16 L9,21", "M23,11 L28,16 L23,21"]
    return ["M16,4 L16,28", "M11,9 L16,4 L21,9", "M11,23 L16,28 L21,23"]


def rotate():
    return ["M8,20 A9,9 0 1 1 22,24", "M22,18 L22,24 L16,24"]


def main():
    # A four-way arrow beside a pointer whose tip is at (3.5, 1.5).
    move_arrows = ["M23,11 L23,29", "M14,20 L31,20", "M21,13 L23,11 L25,13", "M21,27 L23,29 L25,27",
                   "M16,18 L14,20 L16,22", "M29,18 L31,20 L29,22"]
    svg("move_pivot_cursor.svg", ["M23,18 m-4,0 a4,4 0 1 0 8,0 a4,4 0 1 0 -8,0", "M23,11 L23,25", "M16,18 L30,18"],
        filled=[ARROW])
    svg("move_cursor.svg", move_arrows, filled=["3.5,1.5 3.5,18 7.5,14 10.5,20 12.5,19 9.5,13 15,13"])
    svg("copy_cursor.svg", PLUS, filled=[ARROW])
    svg("split_hor_copy_cursor.svg", split(True) + PLUS)
    svg("split_ver_copy_cursor.svg", split(False) + PLUS)
    svg("size_hor_cursor.svg", size(True))
    svg("size_hor_copy_cursor.svg", size(True) + PLUS)
    svg("size_ver_cursor.svg", size(False))
    svg("size_ver_copy_cursor.svg", size(False) + PLUS)
    svg("rotate_cursor.svg", rotate())
    svg("copy_rotate_cursor.svg", rotate() + PLUS)


if __name__ == "__main__":
    main()

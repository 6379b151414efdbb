#!/usr/bin/env python3
"""The peer of the viewer's start: a plain Python/Tk program that reads a
pattern file, opens a window and draws both polarizations as a polar chart
(grid circles, azimuth spokes and labels, figures), then ends once the
window has been shown and drawn. bench/compare/run.sh times it from process
start to exit, beside the viewer, under the same X server.

    tk_polar.py FILE
"""
import math
import sys
import tkinter

from csv_peer import pattern_values

SIZE = 420       # pixels, about the viewer's sheet at 96 dpi
RADIUS = 170


def draw(canvas, horizontal, vertical):
    cx = cy = SIZE // 2
    for step in range(1, 11):
        r = RADIUS * step / 10
        canvas.create_oval(cx - r, cy - r, cx + r, cy + r, outline="#a0a0a0")
    for azimuth in range(0, 360, 10):
        a = math.radians(azimuth)
        x, y = cx + RADIUS * math.sin(a), cy - RADIUS * math.cos(a)
        canvas.create_line(cx, cy, x, y, fill="#c0c0c0")
        lx, ly = cx + (RADIUS + 14) * math.sin(a), cy - (RADIUS + 14) * math.cos(a)
        canvas.create_text(lx, ly, text=f"{azimuth}\u00b0", font=("Arial", 7))
    peak = max(max(horizontal), max(vertical or [0])) or 1
    for field, colour in ((horizontal, "red"), (vertical, "blue")):
        if field is None:
            continue
        points = []
        for azimuth in range(361):
            v = field[azimuth % 360] / peak
            a = math.radians(azimuth)
            points += [cx + RADIUS * v * math.sin(a), cy - RADIUS * v * math.cos(a)]
        canvas.create_line(*points, fill=colour, width=2)
        rms = math.sqrt(sum(v * v for v in field) / 360)
        canvas.create_text(10, 10 if colour == "red" else 24, anchor="nw", fill=colour, font=("Arial", 8),
                           text=f"RMS {rms:.3f}  max {max(field):.3f}  min {min(field):.3f}")


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    horizontal, vertical = pattern_values(arguments[0])
    root = tkinter.Tk()
    root.title("Pattern")
    canvas = tkinter.Canvas(root, width=SIZE, height=SIZE, background="white")
    canvas.pack()
    draw(canvas, horizontal, vertical)
    shown = []

    def exposed(_event):
        if not shown:
            shown.append(True)
            # Drawing happens when Tk is idle; end right after it.
            root.after_idle(root.destroy)

    canvas.bind("<Expose>", exposed)
    root.mainloop()
    return 0 if shown else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

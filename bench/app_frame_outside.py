#!/usr/bin/env python3
"""Instructions per operation of a callgrind dump outside SDL, SDL_mixer, GL and
EGL: the dump's total less the cost of every call that our code makes into them
(calls between their own functions are not counted twice).

usage: app_frame_outside.py callgrind.out.<pid>.<n> <operations>
"""
import re
import subprocess
import sys

OUTSIDE = re.compile(r"^(?:[^:]*:)?(SDL_|Mix_|gl[A-Z]|egl[A-Z])")
# GL entry points reached through the dispatch table have no name: their
# objects tell them (and the renderer's generated code has no object at all)
GL_OBJECT = re.compile(r"(libGLES|libglapi|_dri\.so|libgallium|libEGL|libGLX|libGL\.so|^\?\?\?$)")
LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?([<*>])\s+(.*)$")


def name_of(text):
    return re.sub(r"\s*\(\d+x\)", "", text.split(" [")[0]).strip()


def is_outside(text):
    if OUTSIDE.match(name_of(text)):
        return True
    m = re.search(r"\[([^\]]*)\]\s*$", text)
    return bool(m and GL_OBJECT.search(m.group(1)))


def main():
    dump, operations = sys.argv[1], int(sys.argv[2])
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", "--threshold=100", dump],
                          capture_output=True, encoding="utf-8", errors="replace", check=True).stdout
    total = None
    outside = 0
    callers = []
    for line in text.splitlines():
        if "PROGRAM TOTALS" in line:
            total = int(line.split()[0].replace(",", ""))
            continue
        m = LINE.match(line)
        if not m:
            callers = [] if not line.strip() else callers
            continue
        cost, kind, rest = int(m.group(1).replace(",", "")), m.group(2), m.group(3)
        if kind == "<":
            callers.append((cost, rest))
        elif kind == "*":
            if is_outside(rest):
                outside += sum(c for c, caller in callers if not is_outside(caller))
            callers = []
    if total is None:
        sys.exit("no totals in " + dump)
    print("total %.0f, outside SDL, SDL_mixer and GL %.0f per operation" % (total / operations,
                                                                          (total - outside) / operations))


if __name__ == "__main__":
    main()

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
# objects tell them (and the renderer's generated code has no object at all).
# SDL's and SDL_mixer's own functions are told by their objects too: their
# audio thread's loop and mixing have no exported name, and the thread runs as
# often as the wall clock lets it, which callgrind slows down by a load's worth
GL_OBJECT = re.compile(r"(libGLES|libglapi|_dri\.so|libgallium|libEGL|libGLX|libGL\.so|libSDL-1\.2\.so|libSDL_mixer|^\?\?\?$)")
LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?([<*>])\s+(.*)$")


def name_of(text):
    return re.sub(r"\s*\(\d+x\)", "", text.split(" [")[0]).strip()


def is_outside(text):
    if OUTSIDE.match(name_of(text)):
        return True
    m = re.search(r"\[([^\]]*)\]\s*$", text)
    return bool(m and GL_OBJECT.search(m.group(1)))


def is_own(text):
    """Our program's own code: not outside, and in no shared library (libc's and
    the C++ library's count where they are called from)."""
    m = re.search(r"\[([^\]]*)\]\s*$", text)
    return not is_outside(text) and bool(m) and ".so" not in m.group(1)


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
                # a thread that they start (SDL's audio thread) has no caller
                outside += sum(c for c, caller in callers if not is_outside(caller)) if callers else cost
            elif is_own(rest):
                # our callbacks that they call are ours again (their calls out were taken off)
                outside -= sum(c for c, caller in callers if is_outside(caller))
            callers = []
    if total is None:
        sys.exit("no totals in " + dump)
    print("total %.0f, outside SDL, SDL_mixer and GL %.0f per operation" % (total / operations,
                                                                          (total - outside) / operations))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Compiles the German help file: the UTF-8 sources become Windows-1252, then chmcmd builds the .chm."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

SOURCES = ["OrvantaHilfedatei.hhp", "Inhalt.hhc", "Index.hhk", "intro.htm", "fast.htm", "wipefreespace.htm",
           "cryptintro.htm", "Splitter.htm", "zelvar.css"]


def without_time_stamps(chm):
    """chmcmd stamps the build time twice, both in uncompressed headers; zero them so equal sources give
    an equal file."""
    data = bytearray(chm)
    if data[:4] != b"ITSF":
        raise ValueError("not a compiled help file")
    data[0x10:0x14] = bytes(4)
    # The #SYSTEM record of code 10 (4 bytes of time) stands right before code 9, the compiler's name.
    stamps = [m.start() for m in re.finditer(rb"\x0a\x00\x04\x00....\x09\x00", bytes(data), re.DOTALL)]
    if len(stamps) != 1:
        raise ValueError("the time stamp record of #SYSTEM was not found exactly once")
    data[stamps[0] + 4:stamps[0] + 8] = bytes(4)
    return bytes(data)


def main(chmcmd, source_dir, work_dir, output):
    source, work = Path(source_dir), Path(work_dir)
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    for name in SOURCES:
        # The help viewer reads the pages in the ANSI code page their meta tag names; a character
        # outside Windows-1252 is an error here rather than a question mark on screen.
        text = (source / name).read_text(encoding="utf-8")
        (work / name).write_bytes(text.replace("\n", "\r\n").encode("cp1252"))
        # chmcmd stores the files' times inside the compressed content: fixed times, equal output.
        os.utime(work / name, (0, 0))
    result = subprocess.run([chmcmd, "OrvantaHilfedatei.hhp"], cwd=work, capture_output=True, text=True)
    built = work / "OrvantaHilfedatei.chm"
    if result.returncode != 0 or not built.exists():
        sys.stderr.write(result.stdout + result.stderr)
        return 1
    Path(output).write_bytes(without_time_stamps(built.read_bytes()))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))

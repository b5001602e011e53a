#!/usr/bin/env python3
"""Build step: cuts each face the page carries down to the characters the program draws in it,
as WOFF2 files. The characters come from the program itself (the glyph tool run under node); the
faces are the installed ones fontconfig names. Keeps the copyright and licence records."""

import argparse
import os
import subprocess
import sys


def fail(sentence):
    print(f"make_fonts: {sentence}", file=sys.stderr)
    sys.exit(1)


def installed_face(fc_match, family):
    out = subprocess.run([fc_match, "-f", "%{file}\t%{index}\t%{family[0]}", family],
                         capture_output=True, text=True, check=False).stdout
    parts = out.split("\t")
    if len(parts) != 3 or parts[2] != family:
        fail(f"the face {family!r} is not installed (scripts/install-dependencies.sh installs it)")
    return parts[0], parts[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--node", required=True)
    parser.add_argument("--glyphs", required=True, help="the glyph tool, an emscripten program for node")
    parser.add_argument("--pyftsubset", required=True)
    parser.add_argument("--fc-match", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    listed = subprocess.run([args.node, args.glyphs], capture_output=True, text=True, check=False)
    if listed.returncode != 0:
        fail("the glyph tool failed: " + " | ".join(listed.stderr.strip().splitlines()[-3:])[-500:])
    os.makedirs(args.out, exist_ok=True)
    for line in listed.stdout.splitlines():
        file_name, family, characters = line.split("\t")
        if not characters:
            fail(f"the program draws nothing in {family}")
        path, index = installed_face(args.fc_match, family)
        done = subprocess.run([args.pyftsubset, path, f"--font-number={index}", f"--text={characters}",
                               "--flavor=woff2", "--no-hinting", "--name-IDs=0,1,2,3,4,5,6,13,14",
                               f"--output-file={os.path.join(args.out, file_name)}"],
                              capture_output=True, text=True, check=False)
        if done.returncode != 0:
            fail(f"pyftsubset could not cut {family}: {done.stderr.strip()}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Build step: copies the page's own files into the page folder, with the page's texts written into
index.html, and writes the service worker's list of every file there, named by a digest of their
contents."""

import argparse
import hashlib
import json
import os
import re
import shutil

# Names the page uses for files kept elsewhere in the source tree.
RENAMED = {"numira-256.png": "icon-256.png", "numira.svg": "icon.svg"}


def page_texts(header):
    """The texts PageTexts.h names, as name -> text."""
    with open(header, encoding="utf-8") as f:
        return dict(re.findall(r'\b(k\w+) = "([^"\\]*)";', f.read()))


def fill_in(path, texts, out):
    """Writes the page with each @kName@ replaced by that text as a JavaScript string."""
    with open(path, encoding="utf-8") as f:
        page = f.read()

    def text(match):
        if match.group(1) not in texts:
            raise SystemExit(f"{path} asks for {match.group(1)}, which PageTexts.h does not hold")
        return json.dumps(texts[match.group(1)], ensure_ascii=False)

    with open(out, "w", encoding="utf-8") as f:
        f.write(re.sub(r"@(k\w+)@", text, page))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--texts", required=True, help="PageTexts.h")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    worker = None
    for path in args.files:
        name = RENAMED.get(os.path.basename(path), os.path.basename(path))
        if name == "sw.js":
            worker = path
            continue
        if name == "index.html":
            fill_in(path, page_texts(args.texts), os.path.join(args.out, name))
            continue
        shutil.copyfile(path, os.path.join(args.out, name))
    # A file's precompressed siblings are the same file to the browser, which never asks for them.
    served = sorted(f for f in os.listdir(args.out)
                    if f != "sw.js" and not f.startswith(".") and not f.endswith((".br", ".gz")))
    digest = hashlib.sha256()
    for name in served:
        with open(os.path.join(args.out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(worker, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(served))
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

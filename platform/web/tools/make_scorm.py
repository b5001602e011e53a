#!/usr/bin/env python3
"""Build step: packs the page folder as a SCORM 1.2 package that a learning platform plays as one
lesson, with an imsmanifest.xml that lists every file. The same page gives the same bytes."""

import argparse
import json
import os
import zipfile
from xml.sax.saxutils import quoteattr, escape

# Zip cannot say 1970; its own epoch keeps the package free of build times.
STAMP = (1980, 1, 1, 0, 0, 0)

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="numira" version={version}
  xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
  xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
  xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="numira-course">
    <organization identifier="numira-course">
      <title>{name}</title>
      <item identifier="numira-lesson" identifierref="numira-page" isvisible="true">
        <title>{title}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="numira-page" type="webcontent" adlcp:scormtype="sco" href="index.html">
{files}
    </resource>
  </resources>
</manifest>
"""


def page_files(folder):
    found = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            # A learning platform serves the files as they are: no precompressed siblings.
            if not name.startswith(".") and not name.endswith((".br", ".gz")):
                found.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return sorted(found)


def entry(name):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3
    info.external_attr = 0o100644 << 16
    return info


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="the page folder")
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    files = page_files(args.page)
    if "index.html" not in files:
        parser.error(f"{args.page} holds no index.html")
    with open(os.path.join(args.page, "manifest.webmanifest"), encoding="utf-8") as f:
        app = json.load(f)
    manifest = MANIFEST.format(
        version=quoteattr(args.version), name=escape(app["name"]), title=escape(app["description"]),
        files="\n".join(f"      <file href={quoteattr(name)}/>" for name in files))
    partial = args.out + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr(entry("imsmanifest.xml"), manifest.encode("utf-8"))
        for name in files:
            with open(os.path.join(args.page, name), "rb") as f:
                package.writestr(entry(name), f.read())
    os.replace(partial, args.out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks the SCORM 1.2 package as a learning platform reads it: a well-formed imsmanifest.xml at
its root describing one lesson that starts at index.html, which lists exactly the package's files;
and that packing the same page again gives the same bytes.

Usage: scorm_package.py PACKAGE.zip MAKE_SCORM.py"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
MANIFEST = "imsmanifest.xml"


class Failure(Exception):
    pass


def one(parent, path, what):
    found = parent.findall(path)
    if len(found) != 1:
        raise Failure(f"the manifest has {len(found)} {what}, not one")
    return found[0]


def check_manifest(package):
    names = package.namelist()
    if MANIFEST not in names:
        raise Failure(f"there is no {MANIFEST} at the package's root: {names[:5]}")
    try:
        root = ET.fromstring(package.read(MANIFEST))
    except ET.ParseError as e:
        raise Failure(f"{MANIFEST} is not well-formed XML: {e}") from None
    if root.tag != CP + "manifest":
        raise Failure(f"the manifest's root is {root.tag}, not an IMS content package manifest")
    schema = (root.findtext(f"{CP}metadata/{CP}schema"), root.findtext(f"{CP}metadata/{CP}schemaversion"))
    if schema != ("ADL SCORM", "1.2"):
        raise Failure(f"the manifest says its schema is {schema}, not ADL SCORM 1.2")

    organizations = one(root, f"{CP}organizations", "organizations elements")
    organization = one(organizations, f"{CP}organization", "organizations")
    if organizations.get("default") != organization.get("identifier"):
        raise Failure(f"the default organization {organizations.get('default')!r} is not the one there is")
    item = one(organization, f".//{CP}item", "items")
    resource = one(root, f"{CP}resources/{CP}resource", "resources")
    if item.get("identifierref") != resource.get("identifier"):
        raise Failure(f"the item points at {item.get('identifierref')!r}, not at the resource")
    shape = (resource.get(ADLCP + "scormtype"), resource.get("href"))
    if shape != ("sco", "index.html"):
        raise Failure(f"the resource is (scormtype, href) = {shape}, not ('sco', 'index.html')")

    listed = [f.get("href") for f in resource.findall(f"{CP}file")]
    if len(set(listed)) != len(listed):
        raise Failure("the manifest lists a file twice")
    packed = set(names) - {MANIFEST}
    unlisted = sorted(packed - set(listed))
    missing = sorted(set(listed) - packed)
    if unlisted or missing:
        raise Failure(f"the manifest and the package disagree: files not listed {unlisted}, "
                      f"listed but not in the package {missing}")
    if "index.html" not in packed:
        raise Failure("the package holds no index.html")
    return root.get("version")


def check_reproducible(path, package, version, tool):
    """Packs the package's own page again, from files with new dates, and compares."""
    with tempfile.TemporaryDirectory() as scratch:
        page = os.path.join(scratch, "page")
        for name in set(package.namelist()) - {MANIFEST}:
            package.extract(name, page)
        again = os.path.join(scratch, "again.zip")
        subprocess.run([sys.executable, tool, "--page", page, "--version", version, "--out", again], check=True)
        with open(path, "rb") as f, open(again, "rb") as g:
            if f.read() != g.read():
                raise Failure("packing the same page again gives other bytes")


def main():
    if len(sys.argv) != 3:
        print(__doc__.splitlines()[-1], file=sys.stderr)
        return 2
    path, tool = sys.argv[1:]
    try:
        if not os.path.isfile(path):
            raise Failure(f"{path} is missing (the web-release build makes it)")
        with zipfile.ZipFile(path) as package:
            version = check_manifest(package)
            check_reproducible(path, package, version, tool)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    print(f"ok: {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads a saved report page as a browser does (html5lib) and checks that every
picture it shows is a plain file beside the page that decodes (Pillow) at the
expected size.

usage: check_saved_report.py PAGE WxH [WxH ...]   one size per img, in order
"""
import os
import sys
import urllib.parse

import html5lib
from PIL import Image


def fail(text):
    print("check_saved_report: " + text)
    sys.exit(1)


def main():
    page, sizes = sys.argv[1], sys.argv[2:]
    with open(page, "rb") as f:
        document = html5lib.parse(f, treebuilder="etree", namespaceHTMLElements=False)
    images = document.findall(".//img")
    if len(images) != len(sizes):
        fail("%d pictures, %d expected" % (len(images), len(sizes)))
    folder = os.path.dirname(os.path.abspath(page))
    for image, size in zip(images, sizes):
        src = image.get("src") or ""
        name = urllib.parse.unquote(urllib.parse.urlsplit(src).path)
        if not name or "/" in name or "\\" in src or name in (".", ".."):
            fail("%r is no plain file name" % src)
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            fail("%r is not beside the page" % src)
        with Image.open(path) as picture:
            picture.load()
            if picture.format != "JPEG":
                fail("%r is %s, not JPEG" % (src, picture.format))
            if "%dx%d" % picture.size != size:
                fail("%r is %dx%d, not %s" % ((src,) + picture.size + (size,)))
    print("check_saved_report: %d pictures" % len(images))


main()

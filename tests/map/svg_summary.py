#!/usr/bin/python3
"""Reads an SVG file with a real XML parser and prints what the tests check:

    svg <version> <width> <height>
    text <content>          for every <text>, in document order
    fills <n>               the number of filled <path> elements
    subpaths <n>            the number of 'M' commands in their data
    href <target>           for every xlink:href

Exits non-zero (with the parser's message) when the file is not well-formed.
"""
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"

root = ET.parse(sys.argv[1]).getroot()
assert root.tag == SVG + "svg", root.tag
print("svg", root.get("version"), root.get("width"), root.get("height"))
fills = subpaths = 0
for element in root.iter():
    if element.tag == SVG + "text":
        print("text", "".join(element.itertext()))
    elif element.tag == SVG + "path" and element.get("fill", "none") != "none":
        fills += 1
        subpaths += element.get("d", "").count("M")
    href = element.get(XLINK + "href")
    if href is not None:
        print("href", href)
print("fills", fills)
print("subpaths", subpaths)

#!/usr/bin/env python3
"""Prints every GoogleTest case a test run skipped, with its reason, from the XML reports the test
programs wrote, and fails when a skip is not listed with that reason in the allow-list: a skipped
case passes in ctest's count and shows nowhere else.

Usage: check_skips.py ALLOW_LIST NAME=REPORTS...
  NAME names the run in the output (ctest, ctest-release, xcb); REPORTS is a report file or a
  folder searched for *.xml below it.
The allow-list has one line per allowed skip, "Suite.Case: reason", with the reason exactly as the
test gives it; the name may hold * wildcards (the cases of a parameterized suite). Blank lines and
lines starting with # are ignored.
"""
import fnmatch
import os
import sys
import xml.etree.ElementTree as ET


def reason_of(text):
    # "file:line" first, then what the test gave as its reason, on one line or more.
    lines = [l.strip() for l in (text or "").splitlines()][1:]
    return " ".join(l for l in lines if l) or "(no reason given)"


def reports(path):
    if os.path.isfile(path):
        yield path
        return
    for root, _, files in os.walk(path):
        for f in sorted(files):
            if f.endswith(".xml"):
                yield os.path.join(root, f)


def skips_in(report):
    try:
        tree = ET.parse(report)
    except (ET.ParseError, OSError) as e:
        print(f"skips: cannot read the report {report}: {e}")
        return None
    found = []
    for case in tree.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None and case.get("result") != "skipped":
            continue
        text = skipped.text if skipped is not None and skipped.text else (skipped.get("message") if skipped is not None else "")
        found.append((f"{case.get('classname')}.{case.get('name')}", reason_of(text)))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    allowed = []
    with open(argv[0], encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, sep, reason = line.partition(": ")
            if not sep:
                print(f"skips: {argv[0]}:{n}: not \"Suite.Case: reason\": {line}")
                return 2
            allowed.append((name.strip(), reason.strip()))

    status = 0
    total = unlisted = 0
    for arg in argv[1:]:
        run, sep, path = arg.partition("=")
        if not sep:
            run, path = os.path.basename(arg), arg
        if not os.path.exists(path):
            print(f"skips: no reports of {run} at {path}")
            status = 1
            continue
        for report in reports(path):
            found = skips_in(report)
            if found is None:
                status = 1
                continue
            for name, reason in found:
                total += 1
                listed = any(fnmatch.fnmatchcase(name, n) and reason == r for n, r in allowed)
                mark = "" if listed else "  <- NOT LISTED"
                print(f"skipped ({run}): {name}: {reason}{mark}")
                if not listed:
                    unlisted += 1
                    status = 1
    if unlisted:
        print(f"skips: {unlisted} of {total} skipped cases are not listed with their reason in {argv[0]}")
    else:
        print(f"skips: {total} skipped cases, each listed with its reason in {argv[0]}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

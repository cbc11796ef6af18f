#!/usr/bin/env python3
"""Prints every GoogleTest case a test run skipped, with its reason, from the XML reports the test
programs wrote, and fails when a skip is not allowed where it happened: a skipped case passes in
ctest's count and shows nowhere else.

Usage: check_skips.py ALLOW_LIST NAME=REPORTS...
  NAME names the run (ctest, ctest-release, xcb); REPORTS is a report file or a folder searched
  for *.xml below it.
The allow-list has one line per allowed skip:
  [RUNS] Suite.Case: reason
  [RUNS; USER] Suite.Case: reason
RUNS are the runs the skip may happen in, USER (root or non-root) the user the tests ran as when
it may; the reason is the test's, exactly; the name may hold * wildcards (the cases of a
parameterized suite). Blank lines and lines starting with # are ignored. The user comes from the
report (the test programs record it as run_as), else it is this script's.
"""
import fnmatch
import os
import sys
import xml.etree.ElementTree as ET

RUNS = ("ctest", "ctest-release", "xcb")
USERS = ("root", "non-root")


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


def user_of(root):
    # Recorded by the test program's main as an attribute of <testsuites>, or as a property.
    user = root.get("run_as")
    if user is None:
        for prop in root.iter("property"):
            if prop.get("name") == "run_as":
                user = prop.get("value")
                break
    if user is None:
        user = "root" if os.geteuid() == 0 else "non-root"
    return user


def skips_in(report):
    try:
        tree = ET.parse(report)
    except (ET.ParseError, OSError) as e:
        print(f"skips: cannot read the report {report}: {e}")
        return None, None
    found = []
    for case in tree.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None and case.get("result") != "skipped":
            continue
        text = skipped.text if skipped is not None and skipped.text else (skipped.get("message") if skipped is not None else "")
        found.append((f"{case.get('classname')}.{case.get('name')}", reason_of(text)))
    return user_of(tree.getroot()), found


def parse_allowed(path):
    """[(runs, user or None, name, reason)], or an error message."""
    allowed = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{n}"
            if not line.startswith("[") or "]" not in line:
                return f"{where}: not \"[RUNS] Suite.Case: reason\" or \"[RUNS; USER] Suite.Case: reason\": {line}"
            bound, _, rest = line[1:].partition("]")
            runs_text, _, user = bound.partition(";")
            runs = runs_text.replace(",", " ").split()
            user = user.strip() or None
            if not runs or any(r not in RUNS for r in runs):
                return f"{where}: the runs are some of {', '.join(RUNS)}: [{bound}]"
            if user is not None and user not in USERS:
                return f"{where}: the user is root or non-root: [{bound}]"
            name, sep, reason = rest.strip().partition(": ")
            if not sep or not name.strip() or not reason.strip():
                return f"{where}: not \"[RUNS] Suite.Case: reason\": {line}"
            if "needs root" in reason and user is None:
                return f"{where}: a skip for want of root names the user it may happen as: {line}"
            allowed.append((set(runs), user, name.strip(), reason.strip()))
    return allowed


def verdict(allowed, run, user, name, reason):
    """Empty when allowed, else why not."""
    listed = [(runs, u) for runs, u, n, r in allowed if fnmatch.fnmatchcase(name, n) and reason == r]
    if not listed:
        return "NOT LISTED"
    if any(run in runs and (u is None or u == user) for runs, u in listed):
        return ""
    if not any(run in runs for runs, _ in listed):
        return f"NOT ALLOWED in the {run} run"
    return f"NOT ALLOWED as {user}"


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    allowed = parse_allowed(argv[0])
    if isinstance(allowed, str):
        print(f"skips: {allowed}")
        return 2

    status = 0
    total = refused = 0
    for arg in argv[1:]:
        run, sep, path = arg.partition("=")
        if not sep:
            run, path = os.path.basename(arg), arg
        if run not in RUNS:
            print(f"skips: the run {run} is none of {', '.join(RUNS)}")
            status = 1
            continue
        if not os.path.exists(path):
            print(f"skips: no reports of {run} at {path}")
            status = 1
            continue
        for report in reports(path):
            user, found = skips_in(report)
            if found is None:
                status = 1
                continue
            for name, reason in found:
                total += 1
                why = verdict(allowed, run, user, name, reason)
                mark = f"  <- {why}" if why else ""
                print(f"skipped ({run}, {user}): {name}: {reason}{mark}")
                if why:
                    refused += 1
                    status = 1
    if refused:
        print(f"skips: {refused} of {total} skipped cases are not allowed where they happened by {argv[0]}")
    else:
        print(f"skips: {total} skipped cases, each allowed in its run by {argv[0]}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

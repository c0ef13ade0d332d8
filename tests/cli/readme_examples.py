#!/usr/bin/python3
"""The README's command examples run against the built command: each fenced block's `$ cat FILE`
gives a file's lines, each `$ geodatum-convert ...` is run in a fresh folder holding those files,
and what the README prints after it must be what the command prints (standard output then
standard error, as a terminal shows them when only one of them is written). `$ echo $?` prints
the status of the command before it. A "..." line stands for any lines. A block whose command
reads a file the README does not show is left out and named.

Usage: readme_examples.py README.md PATH/TO/geodatum-convert
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile


def blocks(text):
    """The fenced blocks holding a `$ ` command, as lists of lines."""
    found = []
    for match in re.finditer(r"^```[^\n]*\n(.*?)^```", text, re.S | re.M):
        lines = match.group(1).split("\n")[:-1]
        if any(line.startswith("$ ") for line in lines):
            found.append(lines)
    return found


def matches(expected, actual):
    """Whether the lines match, a "..." line of expected standing for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def run_block(lines, command_path, files):
    """Runs one block with the files shown so far (a block may read a file an earlier one
    showed); returns (commands checked, failures, skipped command or None)."""
    steps = []  # (command, printed lines)
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
    checked = 0
    failures = []
    status = None
    with tempfile.TemporaryDirectory() as folder:
        for command, printed in steps:
            words = shlex.split(command, comments=True)
            for name, content in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            if words[0] == "cat":
                files[words[1]] = "".join(line + "\n" for line in printed)
                continue
            if words == ["echo", "$?"]:
                actual = [str(status)]
            else:
                assert words[0] == "geodatum-convert", command
                inputs = [w for w in words[1:] if re.search(r"\.(csv|txt|geojson|gpkg)$", w)]
                # The first such name is read; the last, when another, is written.
                if inputs and inputs[0] not in files:
                    return checked, failures, command
                run = subprocess.run([command_path] + words[1:], cwd=folder, capture_output=True,
                                     timeout=60)
                status = run.returncode
                actual = (run.stdout + run.stderr).decode("utf-8").replace("\r\n", "\n")
                actual = actual.split("\n")
                if actual and actual[-1] == "":
                    actual.pop()
            checked += 1
            if not matches(printed, actual):
                failures.append("$ %s\nREADME:\n%s\ncommand:\n%s" % (
                    command, "\n".join(printed), "\n".join(actual)))
    return checked, failures, None


def main():
    readme, command_path = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(readme, encoding="utf-8") as source:
        text = source.read()
    checked = 0
    failures = []
    files = {}
    for lines in blocks(text):
        count, failed, skipped = run_block(lines, command_path, files)
        checked += count
        failures += failed
        if skipped:
            print("left out (its input is not shown): $ " + skipped)
    for failure in failures:
        print("FAILED " + failure + "\n")
    print("%d README commands checked, %d differ" % (checked, len(failures)))
    # A README whose examples were all left out would check nothing.
    return 1 if failures or checked < 8 else 0


if __name__ == "__main__":
    sys.exit(main())

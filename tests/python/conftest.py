# Shared by the package's tests: the built command, run on the same points as the package, whose
# output is the expectation.
import os
import subprocess

import pytest


def command_path():
    path = os.environ.get("GEODATUM_CONVERT")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("GEODATUM_CONVERT must name the built geodatum-convert (ctest sets it)")
    return path


def run_command(*arguments, stdin=None):
    """geodatum-convert with the arguments: (exit status, standard output, standard error)."""
    done = subprocess.run([command_path(), *arguments], input=stdin, capture_output=True,
                          text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


@pytest.fixture
def command():
    return run_command

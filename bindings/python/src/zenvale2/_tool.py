# SPDX-License-Identifier: MIT
"""Finding and running zenvale2-batch: arguments in a list, never through a shell."""

import os
import shutil
import subprocess

# Exit status of the tool for a usage error (a bad setting).
EXIT_USAGE = 2

# Paths go on the command line in groups whose total stays well below the
# system's limit on the arguments of one process.
ARGUMENT_BYTES_PER_RUN = 100_000


class BatchError(RuntimeError):
    """zenvale2-batch could not be run, or failed as a whole."""


class SettingError(BatchError, ValueError):
    """zenvale2-batch refused a setting; the message is the tool's."""


def find_batch():
    """The tool given by ZENVALE2_BATCH, or zenvale2-batch on PATH."""
    given = os.environ.get("ZENVALE2_BATCH")
    if given:
        if not (os.path.isfile(given) and os.access(given, os.X_OK)):
            raise BatchError(f"ZENVALE2_BATCH={given}: not an executable file")
        return given
    found = shutil.which("zenvale2-batch")
    if not found:
        raise BatchError(
            "zenvale2-batch not found on PATH; install it or set ZENVALE2_BATCH to its path"
        )
    return found


def command_path(path):
    """The path as bytes, so that it cannot be taken for an option."""
    raw = os.fsencode(path)
    return b"./" + raw if raw.startswith(b"-") else raw


def path_groups(paths):
    """The paths in runs of the tool."""
    group, size = [], 0
    for path in paths:
        if group and size + len(path) + 1 > ARGUMENT_BYTES_PER_RUN:
            yield group
            group, size = [], 0
        group.append(path)
        size += len(path) + 1
    if group:
        yield group


def run_batch(options, paths):
    """Runs the tool on the paths (bytes); returns its standard output and error lines."""
    tool = find_batch()
    command = [os.fsencode(tool)] + [os.fsencode(o) for o in options] + [b"--"] + list(paths)
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True)
    except OSError as e:
        raise BatchError(f"{tool}: cannot run: {e.strerror}") from e
    message = done.stderr.decode("utf-8", "replace")
    if done.returncode == EXIT_USAGE:
        first = message.splitlines()[0] if message else "usage error"
        prefix = "zenvale2-batch: "
        raise SettingError(first[len(prefix):] if first.startswith(prefix) else first)
    if done.returncode not in (0, 1):
        raise BatchError(f"{tool} ended with status {done.returncode}: {message.strip()}")
    return done.stdout, done.stderr.splitlines()

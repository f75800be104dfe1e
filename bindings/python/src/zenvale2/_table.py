# SPDX-License-Identifier: MIT
"""Reading the tool's table and its messages back into one row per photograph."""

import re
import warnings

_ESCAPE = re.compile(rb"\\(x[0-9A-Fa-f]{2}|[tnr\\])")
_PLAIN = {b"t": b"\t", b"n": b"\n", b"r": b"\r", b"\\": b"\\"}


def unescape(text):
    """The bytes of a name as the tool escapes it (\\t, \\n, \\r, \\\\, \\xHH)."""

    def one(match):
        code = match.group(1)
        return bytes([int(code[1:], 16)]) if code[:1] == b"x" else _PLAIN[code]

    return _ESCAPE.sub(one, text)


def value(text):
    """A table field: None for NA, an int or a float for a number, else the text."""
    if text == "NA":
        return None
    try:
        return int(text)
    except ValueError:
        pass
    try:
        return float(text)
    except ValueError:
        return text


def split_table(stdout):
    """The header and the lines of fields of a TAB-separated table."""
    lines = [line[:-1] if line.endswith(b"\r") else line for line in stdout.split(b"\n") if line]
    if not lines:
        return [], []
    header = lines[0].decode("utf-8", "replace").split("\t")
    return header, [line.split(b"\t") for line in lines[1:]]


def read_messages(stderr_lines, paths):
    """The error of each path (None when it has none) from the tool's 'PATH: reason' lines.

    Warnings are passed on as Python warnings; a line that names no path is
    returned among the general messages. Of a path given more than once,
    its last occurrences take its errors, as the tool fails a photograph
    when an earlier one with its name has claimed the result files.
    """
    errors = [None] * len(paths)
    general = []
    by_path = {}
    for index, path in enumerate(paths):
        by_path.setdefault(path, []).append(index)
    for line in stderr_lines:
        raw = unescape(line)
        owner = _owner(raw, by_path)
        if owner is None:
            general.append(line.decode("utf-8", "replace"))
            continue
        reason = raw[len(owner) + 2:].decode("utf-8", "replace")
        if reason.startswith("warning: "):
            warnings.warn(line.decode("utf-8", "replace"), stacklevel=4)
            continue
        free = [i for i in by_path[owner] if errors[i] is None]
        if free:
            errors[free[-1]] = reason
    return errors, general


def _owner(raw, by_path):
    """The longest path that a message line starts with, followed by ': ' (a path may hold ': ')."""
    end = raw.rfind(b": ")
    while end > 0:
        if raw[:end] in by_path:
            return raw[:end]
        end = raw.rfind(b": ", 0, end)
    return None

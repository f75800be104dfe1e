# SPDX-License-Identifier: MIT
"""Canopy openness, sun penetration and canopy structure of hemispherical photographs.

Each function runs zenvale2-batch (found on PATH, or given by the
environment variable ZENVALE2_BATCH) on a list of photographs and returns one
row per photograph, in the order given: a dict of the file as given, the
tool's columns (numbers; None for NA) and ``error``, None or the reason why
the photograph could not be analysed. A bad setting raises SettingError with
the tool's message.

Settings, all optional, by name:
  center=(x, y), radius, north (degrees), reduction (percent), lens (0, 1, 2
  or "equidistant", "equisolid", "orthogonal"), threshold (0..1, or "otsu",
  "isodata", "minimum"), gamma, weights=(r, g, b), fit_circle=True,
  sun_days=[(latitude, month, day), ...], decimals, jobs; for canopy() and
  gap_fractions() also rings=(start, end, count) or "lai2000", segments and
  lens_function ("FC-E8" and the tool's other lens names, or ("rel" or "rad",
  [C1, C2, ...])).
"""

import os

from ._settings import options
from ._table import read_messages, split_table, value
from ._tool import BatchError, SettingError, command_path, path_groups, run_batch

__all__ = ["openness", "canopy", "gap_fractions", "BatchError", "SettingError"]
__version__ = "0.1.0"


def _paths(files):
    if isinstance(files, (str, bytes, os.PathLike)):
        files = [files]
    given = list(files)
    for f in given:
        if os.path.isdir(f):
            raise ValueError(f"{os.fsdecode(f)}: a folder; give its photographs' paths")
    return given


def _frame(rows, columns, as_frame):
    if not as_frame:
        return rows
    try:
        import pandas
    except ImportError as e:
        raise ImportError("as_frame=True needs pandas") from e
    return pandas.DataFrame.from_records(rows, columns=columns)


def _runs(files):
    """The paths of each run of the tool, as given and as passed to it."""
    given = _paths(files)
    passed = [command_path(f) for f in given]
    start = 0
    for group in path_groups(passed):
        yield given[start:start + len(group)], group
        start += len(group)


def _run(group, arguments):
    """The header, the lines of fields and each path's error, of one run."""
    stdout, stderr_lines = run_batch(arguments, group)
    header, lines = split_table(stdout)
    errors, general = read_messages(stderr_lines, group)
    if not header:
        raise BatchError(_failure(general, stderr_lines, "zenvale2-batch wrote no table"))
    return header, lines, errors, general, stderr_lines


def _failure(general, stderr_lines, fallback):
    text = "\n".join(general) or b"\n".join(stderr_lines).decode("utf-8", "replace")
    return text or fallback


def _analysed(group, arguments):
    """The header, each path's fields or None, and each path's error, of one run."""
    header, lines, errors, general, stderr_lines = _run(group, arguments)
    analysed = [i for i, e in enumerate(errors) if e is None]
    if len(lines) != len(analysed):
        raise BatchError(_failure(general, stderr_lines,
                                  "zenvale2-batch gave a table that matches no photograph"))
    fields = [None] * len(group)
    for index, line in zip(analysed, lines):
        fields[index] = line
    return header, fields, errors


def _analysed_rings(group, arguments):
    """The ring table's header, each path's ring lines or None, and each path's error."""
    header, lines, errors, general, stderr_lines = _run(group, arguments)
    # A photograph's rows start again at ring 1, in the order of the paths.
    photographs = []
    for line in lines:
        if not photographs or (len(line) > 1 and line[1] == b"1"):
            photographs.append([])
        photographs[-1].append(line)
    analysed = [i for i, e in enumerate(errors) if e is None]
    if len(photographs) != len(analysed):
        raise BatchError(_failure(general, stderr_lines,
                                  "zenvale2-batch gave a ring table that matches no photograph"))
    rings = [None] * len(group)
    for index, own in zip(analysed, photographs):
        rings[index] = own
    return header, rings, errors


def _table(files, settings, extra_options, as_frame):
    rows, columns = [], ["file"]
    arguments = options(settings) + list(extra_options)
    for given, group in _runs(files):
        header, fields, errors = _analysed(group, arguments)
        columns = ["file"] + header[1:] + ["error"]
        for path, line, error in zip(given, fields, errors):
            row = {"file": os.fsdecode(path)}
            for name, text in zip(header[1:], line[1:] if line else []):
                row[name] = value(text.decode("utf-8", "replace"))
            for name in header[1:]:
                row.setdefault(name, None)
            row["error"] = error
            rows.append(row)
    return _frame(rows, columns if len(columns) > 1 else ["file", "error"], as_frame)


def openness(files, as_frame=False, extra_options=(), **settings):
    """Openness, site factors (percent) and, with sun_days, day length and penetration (minutes)."""
    return _table(files, settings, extra_options, as_frame)


def canopy(files, as_frame=False, extra_options=(), **settings):
    """The openness columns and threshold, le, l, lx, lxg1, lxg2, difn, mta, x (and with
    rings="lai2000" lai2000, difn2000)."""
    return _table(files, settings, ["--canopy"] + list(extra_options), as_frame)


def gap_fractions(files, as_frame=False, extra_options=(), **settings):
    """One row per zenith ring of each photograph: file, ring (from 1), from, to, centre
    (degrees), pixels, sky, gap_fraction, segment_1 ... and error; one row with ring None
    for a photograph that failed."""
    rows, columns = [], ["file", "ring", "error"]
    # The tool streams every photograph's rings as one table.
    arguments = options(settings) + list(extra_options) + ["--gap-fractions", "-"]
    for given, group in _runs(files):
        header, rings, errors = _analysed_rings(group, arguments)
        columns = ["file"] + header[1:] + ["error"]
        for path, own, error in zip(given, rings, errors):
            name = os.fsdecode(path)
            if own is None:
                rows.append({"file": name, "ring": None, "error": error})
                continue
            for line in own:
                row = {"file": name}
                row.update((n, value(t.decode())) for n, t in zip(header[1:], line[1:]))
                row["error"] = None
                rows.append(row)
    rows = [{name: row.get(name) for name in columns} for row in rows]
    return _frame(rows, columns, as_frame)

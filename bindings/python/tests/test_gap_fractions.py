# SPDX-License-Identifier: MIT
import shutil
import subprocess
import tempfile

import pytest

import zenvale2
from conftest import WEB, write_bmp

SETTINGS = dict(WEB, rings=(0, 60, 3), segments=4)
TOOL_ARGS = ["--reduction", "100", "--center", "100", "100", "--radius", "90", "--rings", "0",
             "60", "3", "--segments", "4"]


def tool_ring_table(batch, photo, folder):
    subprocess.run([batch, *TOOL_ARGS, "--gap-fractions", str(folder), photo], check=True,
                   capture_output=True)
    (table,) = folder.glob("*.gf.tsv")
    return [line.split("\t") for line in table.read_text().splitlines()]


def test_a_row_per_ring_as_the_tools_ring_table(tmp_path, photos, batch, monkeypatch):
    # The same file name in two folders: each keeps its own rings.
    other = tmp_path / "other"
    other.mkdir()
    same_name = str(write_bmp(other / "open.bmp", gaps=((100, 100, 60),)))
    files = [photos[0], str(tmp_path / "missing.bmp"), same_name]
    # The rings come through the tool's standard output: no temporary file.
    monkeypatch.setattr(tempfile, "tempdir", str(tmp_path / "no temporary folder"))
    rows = zenvale2.gap_fractions(files, **SETTINGS)

    header = ["from", "to", "centre", "pixels", "sky", "gap_fraction"] + [
        f"segment_{j}" for j in range(1, 5)]
    assert all(list(r) == ["file", "ring"] + header + ["error"] for r in rows)
    assert [(r["file"], r["ring"]) for r in rows] == [
        (photos[0], 1), (photos[0], 2), (photos[0], 3), (files[1], None),
        (same_name, 1), (same_name, 2), (same_name, 3)]
    assert rows[3]["error"] == "no such file or folder" and rows[3]["gap_fraction"] is None
    for index, (photo, own) in enumerate(((photos[0], rows[0:3]), (same_name, rows[4:7]))):
        table = tool_ring_table(batch, photo, tmp_path / f"gf{index}")
        assert table[0] == header
        for row, line in zip(own, table[1:]):
            assert [row[n] for n in header] == [float(t) for t in line]
            assert row["error"] is None
    assert rows[0]["gap_fraction"] != rows[4]["gap_fraction"]


def test_data_frames_have_numeric_columns(photos):
    pandas = pytest.importorskip("pandas")
    frame = zenvale2.canopy(photos + ["missing.jpg"], as_frame=True, sun_days=(47, 6, 21), **WEB)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame["file"]) == photos + ["missing.jpg"]
    for name in ("openness", "daylength_47_6_21", "le", "difn"):
        assert pandas.api.types.is_numeric_dtype(frame[name]), name
    assert frame["openness"].isna().tolist() == [False, False, True]
    rings = zenvale2.gap_fractions(photos, as_frame=True, **SETTINGS)
    assert list(rings["ring"]) == [1, 2, 3, 1, 2, 3]
    assert pandas.api.types.is_numeric_dtype(rings["segment_4"])

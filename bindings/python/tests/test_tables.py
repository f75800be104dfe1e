# SPDX-License-Identifier: MIT
import os
import shutil

import pytest

import zenvale2
from conftest import SAMPLE, WEB, run_tool, write_bmp

WEB_ARGS = ["--reduction", "100", "--center", "100", "100", "--radius", "90"]

SETTINGS = [
    pytest.param(
        zenvale2.openness,
        dict(WEB, north=10, lens="equisolid", threshold=0.4, weights=(1, 1, 0.5),
             sun_days=[(-35.5, 9, 20), (47, 6, 21)], decimals=3),
        WEB_ARGS + ["--north", "10", "--lens", "1", "--threshold", "0.4", "--weights", "1", "1",
                    "0.5", "--sun", "-35.5", "9", "20", "--sun", "47", "6", "21", "--decimals", "3"],
        id="openness-and-sun"),
    pytest.param(
        zenvale2.canopy,
        dict(WEB, threshold="otsu", gamma=2.2, weights=(0, 0, 1), rings=(0, 60, 6), segments=4,
             lens_function="FC-E8"),
        WEB_ARGS + ["--threshold", "otsu", "--gamma", "2.2", "--weights", "0", "0", "1", "--rings",
                    "0", "60", "6", "--segments", "4", "--canopy-lens", "FC-E8", "--canopy"],
        id="canopy-rings-lens"),
    pytest.param(
        zenvale2.canopy,
        dict(WEB, rings="lai2000", lens_function=("rel", [0.9, 0.1]), sun_days=(10, 3, 21)),
        WEB_ARGS + ["--lai2000", "--canopy-lens-poly", "rel", "0.9", "0.1", "--sun", "10", "3",
                    "21", "--canopy"],
        id="lai2000-polynomial"),
]


@pytest.mark.parametrize("job, settings, args", SETTINGS)
def test_rows_are_the_tools_table_as_numbers(job, settings, args, photos, batch):
    rows = job(photos, **settings)
    table = run_tool(batch, args + photos)
    names = [n.decode() for n in table[0]]
    assert [list(r) for r in rows] == [["file"] + names[1:] + ["error"]] * len(photos)
    for row, line in zip(rows, table[1:]):
        for name, text in zip(names[1:], line[1:]):
            assert row[name] == (None if text == b"NA" else float(text)), name
            assert row[name] is None or isinstance(row[name], (int, float))
        assert row["error"] is None
    assert rows[0]["openness"] > rows[1]["openness"]


def test_readme_example_on_the_sample(batch):
    (row,) = zenvale2.canopy([SAMPLE], reduction=100, center=(500, 375), radius=360,
                             weights=(0, 0, 1), threshold="otsu", gamma=2.2)
    assert row == {"file": str(SAMPLE), "openness": 52.9, "soc": 41.8, "uoc": 45.6,
                   "threshold": 0.695, "le": 1.44, "l": 2.78, "lx": 0.52, "lxg1": 0.55,
                   "lxg2": 0.40, "difn": 44.026, "mta": 9.55, "x": 10.00, "error": None}


def test_every_photograph_gets_its_row_in_order(tmp_path, photos, monkeypatch):
    dense = photos[1]
    odd = tmp_path / "odd"
    odd.mkdir()
    names = ["tab\there.bmp", "line\nfeed.bmp", "back\\slash.bmp", "colon: x.bmp", "-dash.bmp",
             "\u00e4\u00f6.bmp", "bad.bmp: no such file or folder.bmp", b"\xff.bmp"]
    copies = [os.path.join(os.fsencode(odd), os.fsencode(n)) for n in names]
    for copy in copies:
        shutil.copy(photos[0], copy)
    junk = tmp_path / "junk.jpg"
    junk.write_bytes(b"not a photograph")
    missing = str(tmp_path / "missing.jpg")
    monkeypatch.chdir(odd)
    files = [dense, missing, *copies, str(junk), "-dash.bmp", dense]
    rows = zenvale2.openness(files, **WEB)

    assert [r["file"] for r in rows] == [os.fsdecode(f) for f in files]
    errors = {r["file"]: r["error"] for r in rows if r["error"]}
    assert errors.keys() == {missing, str(junk)}
    assert errors[missing] == "no such file or folder"
    assert "Not a JPEG file" in errors[str(junk)]
    assert rows[1]["openness"] is None
    (expected,) = zenvale2.openness(photos[0], **WEB)
    for row in rows:
        if row["error"] is None:
            want = expected if row["file"] != dense else rows[0]
            assert row["openness"] == want["openness"], row["file"]
    assert rows[0]["openness"] != expected["openness"]


@pytest.mark.parametrize("job, settings, message", [
    (zenvale2.canopy, dict(segments=0), "--segments: '0' is not within 1..3600"),
    (zenvale2.openness, dict(segments=4), "--rings, --segments, --lai2000 and the lens options "
                                          "need --canopy or --gap-fractions"),
    (zenvale2.canopy, dict(threshold="median"), "--threshold"),
    (zenvale2.gap_fractions, dict(lens_function="no-such-lens"), "--canopy-lens"),
])
def test_a_bad_setting_raises_the_tools_message(job, settings, message, photos):
    with pytest.raises(zenvale2.SettingError) as raised:
        job(photos, **settings)
    assert message in str(raised.value)


@pytest.mark.parametrize("settings, error", [
    (dict(centre=(1, 2)), TypeError),
    (dict(center=(1, 2, 3)), ValueError),
    (dict(radius="90"), TypeError),
    (dict(fit_circle=True, radius=True), TypeError),
    (dict(north=float("nan")), ValueError),
    (dict(lens="fisheye"), ValueError),
])
def test_settings_of_the_wrong_shape_are_refused_before_a_run(settings, error, photos):
    with pytest.raises(error):
        zenvale2.openness(photos, **settings)


def test_warnings_of_the_tool_become_python_warnings(batch):
    with pytest.warns(UserWarning, match="segment without pixels"):
        rows = zenvale2.canopy([SAMPLE])
    assert rows[0]["error"] is None


def test_a_missing_tool_is_named(monkeypatch, tmp_path):
    monkeypatch.setenv("ZENVALE2_BATCH", str(tmp_path / "nothing"))
    with pytest.raises(zenvale2.BatchError, match="ZENVALE2_BATCH=.*nothing"):
        zenvale2.openness([SAMPLE])
    monkeypatch.delenv("ZENVALE2_BATCH")
    monkeypatch.setenv("PATH", str(tmp_path))
    with pytest.raises(zenvale2.BatchError, match="not found on PATH"):
        zenvale2.openness([SAMPLE])


def test_a_folder_is_refused(tmp_path, batch):
    with pytest.raises(ValueError, match="a folder"):
        zenvale2.openness([tmp_path])


@pytest.mark.parametrize("job", [zenvale2.openness, zenvale2.gap_fractions])
def test_runs_of_one_photograph_each_give_what_one_run_gives(job, photos, monkeypatch):
    files = [photos[0], "missing.jpg", photos[1], photos[0]]
    whole = job(files, **WEB)
    monkeypatch.setattr(zenvale2._tool, "ARGUMENT_BYTES_PER_RUN", 1)
    assert job(files, **WEB) == whole
    assert job([], **WEB) == []


def test_of_a_photograph_given_twice_the_later_one_fails_for_its_result_files(photos, tmp_path):
    rows = zenvale2.openness([photos[0], photos[0]], extra_options=["--zvl", str(tmp_path / "z")],
                             **WEB)
    assert rows[0]["error"] is None and rows[0]["openness"] is not None
    assert rows[1]["error"].startswith("its result files would replace those of")

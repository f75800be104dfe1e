# SPDX-License-Identifier: MIT
import os
import pathlib
import struct
import subprocess

import pytest

import zenvale2

SAMPLE = pathlib.Path(__file__).resolve().parents[3] / "samples" / "sky-sample.jpg"

# The web that fits the synthetic photographs.
WEB = dict(reduction=100, center=(100, 100), radius=90)


def write_bmp(path, width=200, height=200, gaps=((60, 60, 40), (130, 90, 25))):
    """A 24-bit BMP: black canopy with round white gaps (centre x, y and radius)."""
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray(row_size)
        for x in range(width):
            if any((x - cx) ** 2 + (y - cy) ** 2 <= r * r for cx, cy, r in gaps):
                row[x * 3:x * 3 + 3] = b"\xff\xff\xff"
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)
    return path


@pytest.fixture
def batch():
    """The tool the package runs; the tests skip without one."""
    try:
        return zenvale2._tool.find_batch()
    except zenvale2.BatchError as e:
        pytest.skip(str(e))


@pytest.fixture
def photos(tmp_path, batch):
    """Two synthetic photographs of different openness."""
    return [
        str(write_bmp(tmp_path / "open.bmp")),
        str(write_bmp(tmp_path / "dense.bmp", gaps=((100, 100, 20),))),
    ]


def run_tool(batch, args):
    """The tool's own table, as lists of fields."""
    out = subprocess.run([batch] + args, capture_output=True, check=False).stdout
    return [line.split(b"\t") for line in out.splitlines()]

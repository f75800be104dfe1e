# SPDX-License-Identifier: MIT
"""The settings by name, turned into zenvale2-batch's options."""

import math
import numbers

LENSES = {"equidistant": 0, "equisolid": 1, "orthogonal": 2}
METHODS = ("otsu", "isodata", "minimum")


def number(name, value):
    """A number as the tool reads it: '.' as the decimal point, never a bool."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: {value!r} is not a number")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{name}: {value!r} is not a finite number")
    return repr(value)


def numbers_of(name, values, count):
    if isinstance(values, (str, bytes)) or not hasattr(values, "__len__") or len(values) != count:
        raise ValueError(f"{name}: needs {count} numbers, got {values!r}")
    return [number(name, v) for v in values]


def _lens(value):
    if isinstance(value, str):
        if value not in LENSES:
            raise ValueError(f"lens: {value!r} is none of {', '.join(LENSES)} (or 0, 1, 2)")
        return [str(LENSES[value])]
    return [number("lens", value)]


def _threshold(value):
    if isinstance(value, str):
        # An unknown method name goes to the tool, whose message names it.
        return [value.lower()]
    return [number("threshold", value)]


def _rings(value):
    if isinstance(value, str) and value.lower() == "lai2000":
        return None
    return numbers_of("rings", value, 3)


def _lens_function(value):
    if isinstance(value, str):
        return ["--canopy-lens", value]
    if len(value) != 2 or value[0] not in ("rel", "rad"):
        raise ValueError(
            "lens_function: a lens name such as 'FC-E8', or ('rel' or 'rad', [C1, ...])"
        )
    convention, coefficients = value
    if isinstance(coefficients, numbers.Real):
        coefficients = [coefficients]
    return ["--canopy-lens-poly", convention] + [
        number("lens_function", c) for c in coefficients
    ]


def _sun_days(value):
    days = list(value)
    # One day alone may be given without its list.
    if len(days) == 3 and all(isinstance(v, numbers.Real) for v in days):
        days = [days]
    args = []
    for day in days:
        args += ["--sun"] + numbers_of("sun_days", day, 3)
    return args


def options(settings):
    """zenvale2-batch's arguments for the settings given by name; None values are left out."""
    args = []
    for name, value in settings.items():
        if value is None:
            continue
        if name == "center":
            args += ["--center"] + numbers_of(name, value, 2)
        elif name in ("radius", "north", "reduction", "gamma", "decimals", "jobs", "segments"):
            args += ["--" + name, number(name, value)]
        elif name == "weights":
            args += ["--weights"] + numbers_of(name, value, 3)
        elif name == "lens":
            args += ["--lens"] + _lens(value)
        elif name == "threshold":
            args += ["--threshold"] + _threshold(value)
        elif name == "rings":
            rings = _rings(value)
            args += ["--lai2000"] if rings is None else ["--rings"] + rings
        elif name == "lens_function":
            args += _lens_function(value)
        elif name == "sun_days":
            args += _sun_days(value)
        elif name == "fit_circle":
            if value:
                args.append("--fit-circle")
        else:
            raise TypeError(f"unknown setting {name!r}")
    return args

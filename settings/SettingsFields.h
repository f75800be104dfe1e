// SPDX-License-Identifier: MIT
#pragma once

namespace zv {

// The fields of a settings line by index, in the order they are written and
// read; the batch tool's options replace fields by the same indices.
enum TSettingsField {
    kNameField = 0, // the photograph's file name
    kThresholdField,
    kRedField,
    kGreenField,
    kBlueField,
    kCenterXField,
    kCenterYField,
    kRadiusField,
    kNorthField,
    kReductionField,
    kLensField,
    kViewAngleField,
    kSettingsFieldCount,
};

// A line is read when it holds the fields up to the reduction; lines from
// before the lens type was stored end there.
inline constexpr int kSettingsFieldsRead = kReductionField + 1;

// How the writer puts the fields, in the order above, one TAB between each.
inline constexpr const char* kSettingsLineFormat =
    "%s\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%d\t%.3f\t%d\t%d\t%.2f";

} // namespace zv

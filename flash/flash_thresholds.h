// The numbers that make a flash and a failing second, in one place. They are those of the general-flash
// and red-flash thresholds of WCAG 2.x (success criterion 2.3.1), which ITU-R BT.1702 shares.
#pragma once

namespace vesk::flash {

// A luminance transition, measured from a peak to the following trough or the other way (not frame to
// frame), counts when relative luminance (0..1) changes by at least this much...
constexpr float kLuminanceChange = 0.1f;
// ...and its darker state is below this relative luminance.
constexpr float kDarkerStateBelow = 0.8f;

// A state is saturated red when R / (R + G + B) of its linear components is at least this.
constexpr float kSaturatedRedShare = 0.8f;
// Red transitions are measured on kRedMeasureScale * max(0, R - G - B) of linear R, G, B (0 to 320)
// and count when that changes by more than kRedChangeAbove, with a saturated red at either end: the
// red measure of the thresholds' working definition (negative values taken as zero). The newer
// wording of that definition measures the change instead as a distance of more than 0.2 in the CIE
// 1976 u'v' chromaticity diagram; that is not implemented here. The scalar measure has peaks and
// troughs like luminance, so both go through the same tracker (reversal_tracker.h).
constexpr float kRedMeasureScale = 320.0f;
constexpr float kRedChangeAbove = 20.0f;

// More flashes than this in any one-second window fail.
constexpr int kMostFlashesPerSecond = 3;

// The 10-degree field of view is 341x256 pixels of a 1024x768 picture, and scales with the picture.
// Flashing counts when the area flashing together covers at least this share of one such field.
// The area is summed over the whole picture, not sought inside one field's rectangle: the stricter
// reading, and the show's flashes cover most of the picture anyway.
constexpr double kFieldWidthShare = 341.0 / 1024.0;
constexpr double kFieldHeightShare = 256.0 / 768.0;
constexpr double kFlashingShareOfField = 0.25;
// The field's width in degrees, for the cell size of about a tenth of a degree (cell_grid.h).
constexpr double kFieldDegrees = 10.0;
constexpr double kCellDegrees = 0.1;

}  // namespace vesk::flash

// SPDX-License-Identifier: MIT
#pragma once

namespace zv {

// Exposure parameters of the black/white classification. No range is
// enforced: the window gives 0..1, a settings file may give anything.
class TBW_Info {
public:
    TBW_Info() = default;
    void CopyFrom(const TBW_Info& other) { *this = other; }
    void SetValues(double threshold, double redWeight, double greenWeight, double blueWeight) {
        Threshold = threshold;
        RedWeight = redWeight;
        GreenWeight = greenWeight;
        BlueWeight = blueWeight;
    }
    double GetThreshold() const { return Threshold; }
    double GetRedWeight() const { return RedWeight; }
    double GetGreenWeight() const { return GreenWeight; }
    double GetBlueWeight() const { return BlueWeight; }

private:
    double Threshold = 0.5; // fraction of the largest weighted sum above which a pixel is sky
    double RedWeight = 1.0;
    double GreenWeight = 1.0;
    double BlueWeight = 1.0;
};

} // namespace zv

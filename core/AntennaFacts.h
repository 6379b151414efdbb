#pragma once
// What an exchange-format file tells of the antenna beside the 360 azimuth
// values: maker and model, gain with its unit, electrical tilt, frequency,
// polarization, comments and the elevation cuts. Carried by the document so
// that a writer can put into its format what the format holds, and name
// what it cannot.

#include <optional>
#include <string>
#include <vector>

namespace lobex {

enum class GainUnit { dBd, dBi };

// A half-wave dipole's gain over the isotropic radiator.
inline constexpr double dipoleGainDbi = 2.15;

struct AntennaGain {
    double value = 0;
    GainUnit unit = GainUnit::dBd;

    double dBd() const { return unit == GainUnit::dBd ? value : value - dipoleGainDbi; }
    double dBi() const { return unit == GainUnit::dBi ? value : value + dipoleGainDbi; }
};

// One point of an elevation cut: the angle as the file gives it (degrees,
// positive below the horizon; MSI's 0..359 and NSMA's -180..180 both count
// that way) and the relative field there.
struct ElevationPoint {
    double angle = 0;
    double field = 0;
};

struct ElevationCut {
    double azimuth = 0;    // the azimuth of the vertical plane the cut lies in
    bool vertical = false; // the polarization of the cut
    std::vector<ElevationPoint> points; // in the file's order and step
};

struct AntennaFacts {
    std::string maker;
    std::string model;
    std::optional<AntennaGain> gain;
    std::optional<double> electricalTilt; // degrees, positive down
    std::optional<double> lowFrequency;   // MHz
    std::optional<double> highFrequency;  // MHz; the same as low for one frequency
    std::string polarization;             // as the file names it
    // The file gave comments; the document's header holds them (a comment
    // may be megabytes long, and is held once).
    bool hasComments = false;
    std::vector<ElevationCut> elevationCuts;

    bool empty() const
    {
        return maker.empty() && model.empty() && !gain && !electricalTilt && !lowFrequency && !highFrequency &&
               polarization.empty() && !hasComments && elevationCuts.empty();
    }
};

} // namespace lobex

// The one record of a run: every input and result of the calculation at hand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orifice {

// Tap arrangement (field ITAP). Any 32-bit value can be held; the dialogs store 1 to 4.
enum TapType : int32_t {
  kCornerTaps = 1,
  kDAndDHalfTaps = 2,
  kFlangeTaps = 3,
  kVenaContractaTaps = 4,
};

// Unit in which the flows are entered and reported.
enum FlowUnit : int32_t {
  kCubicMetresPerHour = 1,
  kKilolitresPerHour = 2,
};

// Material class of pipe and orifice plate; the dialogs store 1 to 9.
enum MaterialCode : int32_t {
  SS41P = 1,
  SCPH2 = 2,
  FC20 = 3,
  SUS410 = 4,
  SUS310 = 5,
  SUS304 = 6,
  SUS316 = 7,
  HC = 8,
  TITAN = 9,
};

// Output unit numbers: the console (also the default unit) and the printer.
inline constexpr int32_t kConsoleUnit = 0;
inline constexpr int32_t kPrinterUnit = 6;

// A 20-byte Shift-JIS text, padded with blanks.
struct Text20 {
  std::array<char, 20> bytes{};
  std::string_view view() const { return {bytes.data(), bytes.size()}; }
};

// All reals are single precision and hold the value as stored (rounded to float); every
// field starts at zero and keeps its value until a dialog or the calculation rewrites it.
// (The dialog's answer where the sheet goes is the dialog's own, not the case's: flow/.)
struct OrificeCase {
  Text20 TagNo;
  Text20 SerialNo;
  Text20 FluidName;
  TapType ITAP{};
  ::orifice::FlowUnit FlowUnit{};

  float Qnmax = 0, Qnav = 0;      // m3/h at the reference state; working flows
  float QnmaxKl = 0, QnavKl = 0;  // Kl/h, as entered when FlowUnit is 2
  float GAMMA1 = 0;               // kg/m3, operating state
  float GAMMAn = 0;               // kg/m3, reference state
  float T1 = 0;                   // deg C
  float P1 = 0;                   // kg/cm2 G (shown only)
  float IITA = 0;                 // cP
  MaterialCode PipeMaterial{};
  MaterialCode OrificeMaterial{};
  float D20 = 0;  // mm, pipe inner diameter as entered (20 deg C)
  float DP = 0;   // mmH2O at the maximum flow

  float PipeExpansionCoeff = 0;     // 1/deg C at T1
  float OrificeExpansionCoeff = 0;  // 1/deg C at T1
  float Dt = 0;                     // mm, pipe inner diameter at T1
  float AB2 = 0;                    // ALPHA x BETA^2 required for Qnmax at DP
  float REDmax = 0, REDav = 0;      // pipe Reynolds numbers, whole multiples of 10
  float BETA = 0, BETA2 = 0;        // diameter ratio and its square
  float C = 0, E = 0, ALPHA = 0;    // discharge coefficient, approach factor, flow coefficient
  float dt = 0, d20 = 0;            // mm, bore at T1 and at 20 deg C
  float XDRatio = 0;                // downstream tap distance over pipe diameter (vena contracta)
  float XU = 0, XD = 0;             // mm, tap distances (D and D/2, vena contracta taps)
  float PL = 0;                     // mmH2O, pressure loss
  float E1 = 0, E2 = 0;             // area expansion factors of pipe and orifice
  float Qcal = 0;                   // m3/h, check flow computed back from the result
};

}  // namespace orifice

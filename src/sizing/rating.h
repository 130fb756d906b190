// Rating an existing plate: the bore is given and the maximum flow or the differential
// pressure is solved for, with the calculator's own equations in the calculator's precision.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// The quantity a rating solves for; the other one is given.
enum class RatedQuantity {
  kMaximumFlow,           // Qnmax (QnmaxKl when FlowUnit is 2) from the bore at DP
  kDifferentialPressure,  // DP from the bore at Qnmax
};

// What a rated case states beyond the conditions of the dialog.
struct RatingRequest {
  float d20 = 0;  // mm, the bore at 20 deg C
  RatedQuantity solve_for = RatedQuantity::kMaximumFlow;
  bool has_average_flow = false;  // false: Qnav (QnavKl) is blank
};

enum class RatingStatus {
  kSolved,           // the value below is the rating's result
  kBoreNotInPipe,    // d20 not above 0, or the bore at T1 not smaller than Dt: no orifice
  kNotConverged,     // flow and average-flow Reynolds number still moving after the last pass
  kNoFiniteResult,   // the equations gave inf or NaN (REDav of 0: a flow too small to rate)
};

// Everything a rating computed, as stored single-precision values in the calculator's units.
struct Rating {
  RatingStatus status = RatingStatus::kNoFiniteResult;
  RatedQuantity solved = RatedQuantity::kMaximumFlow;
  bool average_flow_given = false;
  float Qnmax = 0;  // m3/h (the same number in Kl/h): given, or solved
  float Qnav = 0;   // m3/h: given, or the maximum flow standing in for it
  float DP = 0;     // mmH2O: given, or solved
  float PipeExpansionCoeff = 0, OrificeExpansionCoeff = 0;  // 1/deg C at T1
  float Dt = 0, dt = 0;  // mm at T1
  float BETA = 0, BETA2 = 0;
  float REDav = 0;  // the Reynolds number the coefficient was taken at (multiple of 10)
  float C = 0, E = 0;  // the Stolz equation's; 0 for vena contracta taps, whose equation
                       // gives ALPHA directly
  float ALPHA = 0;
  float AB2 = 0;    // ALPHA x BETA2
  // The flow sits where REDav steps by 10 and no flow reproduces its own REDav: Qnmax is the
  // flow at the upper REDav (reported in REDav), whose own REDav is the one below.
  bool at_reynolds_step = false;
  int passes = 0;   // passes of the flow -> REDav -> C loop (1 when nothing was iterated)
};

// The most passes RateBore makes of its flow -> REDav -> C loop.
inline constexpr int kMaxRatingPasses = 50;

// Rates the bore `request.d20` in the pipe and conditions of `conditions` (its inputs as the
// dialog stores them; the quantity solved for and, when `has_average_flow` is false, the
// average flow are ignored). Reads FlowUnit, Qnmax/Qnav or QnmaxKl/QnavKl, GAMMA1, GAMMAn, T1,
// IITA, D20, DP, ITAP and both materials; writes nothing.
//
// With the sizing's steps and roundings: Dt = ((T1 - 20) x pipe coefficient + 1) x D20;
// dt = d20 x ((T1 - 20) x plate coefficient + 1); BETA = dt / Dt; REDav from the average flow
// (354 x Qnav x GAMMAn / (Dt x IITA), cut to a multiple of 10); C, E, ALPHA of the Stolz
// equation (tap types 1 to 3) or ALPHA of the vena contracta equation (4) at BETA and REDav;
// AB2 = ALPHA x BETA2; and then Qn x GAMMAn = 0.012522 x AB2 x Dt^2 x sqrt(DP x GAMMA1) solved
// for the flow or DP. When the flow is solved and the average flow is blank, the solved flow
// stands in for it: flow -> REDav -> C -> flow is repeated until the flow changes by no more
// than 1e-6 relative, at most kMaxRatingPasses times; when it swings between the two sides of
// a step of REDav, the flow at the upper REDav is taken (at_reynolds_step). Every other rating is
// direct. A tap type outside 1 to 4 is rated with the corner-tap terms.
Rating RateBore(const OrificeCase& conditions, const RatingRequest& request);

// The case the calculator's sheet of a rated case is written from: `conditions` with the
// rating's solved value filled in (Qnmax, or QnmaxKl when FlowUnit is 2, or DP), the average
// flow set to the maximum flow when it was blank, and CalculateCase applied. Its d20 is the
// calculator's sizing of the rated flow, which gives the bore back to within the sizing's
// five (ten) fixed passes.
OrificeCase RatedCase(const OrificeCase& conditions, const Rating& rating);

// The case the sheet of a rated plate shows: `resized` (RatedCase of the same rating) with the
// plate that was given in place of the calculator's re-sizing of it, so that the sheet states
// the bore `d20` and what the rating computed from it: dt, BETA, BETA2, REDav, C, E, ALPHA
// and AB2 = ALPHA x BETA2 of `rating`; then what follows from them as CalculateCase has it:
// the vena contracta taps' XD (from BETA), PL = (1 - AB2) DP / (1 + AB2), and the sheet's
// values of CompleteSheetValues (Qcal, which gives back the solved flow; C and E of vena
// contracta taps). Dt, REDmax, the expansion coefficients and factors, XU and the inputs are
// those of `resized`, which are the rating's own.
OrificeCase GivenPlateCase(const OrificeCase& resized, const Rating& rating, float d20);

}  // namespace orifice

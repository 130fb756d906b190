#include "materials/expansion_tables.h"

#include <algorithm>
#include <cstddef>

namespace orifice {
namespace {

// One material's step table: alpha[i] covers the temperatures above bound[i - 1] up to and
// including bound[i]; the last alpha has no bound and covers everything above. Bounds and
// coefficients are single-precision constants, as the legacy tables held them.
struct ExpansionTable {
  const float* bound;  // rows - 1 upper bounds, deg C, ascending
  const float* alpha;  // rows coefficients, 1/deg C
  size_t rows;
};

// The 20-degree bounds that SS41P and the 18-row tables share (SS41P adds 400 and 500).
constexpr float kSS41PBound[] = {0,   20,  40,  60,  80,  100, 120, 140, 160, 180,
                                 200, 220, 240, 260, 280, 300, 320, 340, 400, 500};
constexpr float kSS41P[] = {10.8e-6f,  10.96e-6f, 11.1e-6f,  11.23e-6f, 11.36e-6f, 11.5e-6f,
                            11.63e-6f, 11.77e-6f, 11.91e-6f, 12.08e-6f, 12.25e-6f, 12.4e-6f,
                            12.56e-6f, 12.7e-6f,  12.85e-6f, 12.99e-6f, 13.13e-6f, 13.28e-6f,
                            13.9e-6f,  14.3e-6f,  14.7e-6f};
constexpr float kSCPH2[] = {12.4e-6f,  12.49e-6f, 12.6e-6f,  12.71e-6f, 12.81e-6f, 13.14e-6f,
                            13.24e-6f, 13.35e-6f, 13.43e-6f, 13.5e-6f,  13.57e-6f, 13.68e-6f,
                            13.79e-6f, 13.9e-6f,  13.97e-6f, 14.04e-6f, 14.12e-6f, 14.19e-6f};
constexpr float kFC20[] = {9.8e-6f,   9.9e-6f,   10.01e-6f, 10.12e-6f, 10.23e-6f, 10.34e-6f,
                           10.44e-6f, 10.55e-6f, 10.66e-6f, 10.77e-6f, 10.87e-6f, 10.98e-6f,
                           11.09e-6f, 11.2e-6f,  11.35e-6f, 11.49e-6f, 11.64e-6f, 11.78e-6f};
constexpr float kSUS410[] = {9.55e-6f,  9.62e-6f,  9.69e-6f,  9.76e-6f,  9.84e-6f,  9.91e-6f,
                             9.98e-6f,  10.05e-6f, 10.16e-6f, 10.27e-6f, 10.38e-6f, 10.48e-6f,
                             10.59e-6f, 10.7e-6f,  10.81e-6f, 10.92e-6f, 11.02e-6f, 11.32e-6f};
constexpr float kSUS310[] = {13.55e-6f, 13.62e-6f, 13.69e-6f, 13.76e-6f, 13.83e-6f, 13.91e-6f,
                             13.98e-6f, 14.05e-6f, 14.19e-6f, 14.34e-6f, 14.48e-6f, 14.56e-6f,
                             14.63e-6f, 14.7e-6f,  14.85e-6f, 14.99e-6f, 15.14e-6f, 15.28e-6f};

// SUS304 ends its third row at 21 and its fifth at 316, unlike the neighbouring tables.
constexpr float kSUS304Bound[] = {-73, -17.8f, 21, 100, 316, 538};
constexpr float kSUS304[] = {13.3e-6f, 14.8e-6f, 15.7e-6f, 17.3e-6f, 17.8e-6f, 18.4e-6f, 18.9e-6f};
constexpr float kSUS316Bound[] = {0, 100, 315, 538, 650};
constexpr float kSUS316[] = {15.8e-6f, 16.0e-6f, 16.2e-6f, 17.5e-6f, 18.5e-6f, 20.0e-6f};
constexpr float kHCBound[] = {100, 315, 427, 538};
constexpr float kHC[] = {11.3e-6f, 12.7e-6f, 13.1e-6f, 13.4e-6f, 14.0e-6f};
constexpr float kTITAN[] = {8.4e-6f};

template <size_t N>
constexpr ExpansionTable Table(const float* bound, const float (&alpha)[N]) {
  return {bound, alpha, N};
}

// Indexed by MaterialCode - 1.
constexpr ExpansionTable kTables[] = {
    Table(kSS41PBound, kSS41P),   Table(kSS41PBound, kSCPH2),   Table(kSS41PBound, kFC20),
    Table(kSS41PBound, kSUS410),  Table(kSS41PBound, kSUS310),  Table(kSUS304Bound, kSUS304),
    Table(kSUS316Bound, kSUS316), Table(kHCBound, kHC),         Table(nullptr, kTITAN),
};

static_assert(sizeof(kSS41PBound) / sizeof(float) + 1 == sizeof(kSS41P) / sizeof(float));
static_assert(sizeof(kSUS304Bound) / sizeof(float) + 1 == sizeof(kSUS304) / sizeof(float));
static_assert(sizeof(kSUS316Bound) / sizeof(float) + 1 == sizeof(kSUS316) / sizeof(float));
static_assert(sizeof(kHCBound) / sizeof(float) + 1 == sizeof(kHC) / sizeof(float));
static_assert(sizeof(kSCPH2) / sizeof(float) == 18);  // the first 17 SS41P bounds

}  // namespace

void MeanExpansionCoefficient(MaterialCode material, float temperature, float& alpha) {
  if (material < 1 || material > 9) return;
  const ExpansionTable& table = kTables[material - 1];
  size_t row = 0;
  // A temperature equal to a bound stays in the row that ends there. A NaN passes every
  // bound and takes the last row.
  while (row + 1 < table.rows && !(table.bound[row] >= temperature)) ++row;
  alpha = table.alpha[row];
}

bool ExpansionTableRange(MaterialCode material, float* low, float* high) {
  if (material < 1 || material > 9) return false;
  const ExpansionTable& table = kTables[material - 1];
  if (table.rows < 2) return false;
  *low = std::min(table.bound[0], 20.0f);
  *high = std::max(table.bound[table.rows - 2], 20.0f);
  return true;
}

}  // namespace orifice

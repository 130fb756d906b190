// One case of a case file (an instrument index) as read: the conditions of the dialog, stored
// exactly as the dialog stores them, and what a file adds (whole texts, a bore to rate,
// uncertainties, the title block of a PDF sheet).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case/orifice_case.h"
#include "records/case_columns.h"

namespace orifice {

// Something in a record the engineer should look at; the case is still sized.
struct CaseInputWarning {
  std::string id;       // "text_cut", "not_shift_jis", "average_above_maximum", ...
  std::string column;   // the column it concerns ("tag"), empty when none
  std::string message;  // in words, with the value: "tag \"...\" is 24 bytes in Shift-JIS; the sheet shows the first 20"
};

struct CaseRecord {
  size_t line = 0;  // the file line on which the record begins, from 1

  // TagNo, SerialNo, FluidName (Shift-JIS, cut to 20 bytes, blank-padded), ITAP, FlowUnit,
  // the flows of that unit (Qnmax and Qnav for m3/h, QnmaxKl and QnavKl for Kl/h; a flow
  // given in m3/s or l/min is converted to m3/h), GAMMA1, GAMMAn, T1, P1, IITA,
  // PipeMaterial, D20, OrificeMaterial, DP. The result fields are zero. A value blank in the
  // file (only q_max or dp of a rated case, q_avg) is 0.
  OrificeCase inputs;

  // The three texts whole, in UTF-8, as the file holds them.
  std::string tag, serial, fluid;

  // A rated case: the bore at 20 deg C (mm). Exactly one of q_max and dp is then blank.
  std::optional<float> d20;
  bool has_q_max = true;
  bool has_q_avg = true;
  bool has_dp = true;

  // Uncertainties in percent (columns u_d_pipe, u_d20, u_dp, u_rho), when given.
  std::optional<double> u_d_pipe, u_d20, u_dp, u_rho;

  // The unit of the file's dp column (its heading's, or mmH2O): the unit the engineer gave
  // the differential pressure in, which a PDF sheet shows beside mmH2O. Never null.
  const ColumnUnit* dp_unit = &ColumnOf(ColumnId::kDp).units.front();
  // The upper range value of the transmitter's calibrated range (column dp_range), in mmH2O
  // as DP is; empty when not given.
  std::optional<float> dp_range;

  // The title block of the PDF sheet, UTF-8; empty when not given.
  std::string client, project, title, document, revision, date, prepared_by, checked_by,
      approved_by;

  std::vector<CaseInputWarning> warnings;

  // The cells of the file's columns that the program does not use (a CSV header's `remarks`,
  // `P&ID`), in the order of CaseReader::ColumnsNotUsed, as the file holds them in UTF-8: the
  // results carry them through after their own columns.
  std::vector<std::string> extra;
};

// A record that cannot be used. `message` names the column and the text, without the file
// and the line: column 'dp': "2,500" is not a number
struct CaseError {
  CaseError() = default;
  CaseError(size_t at, std::string why) : line(at), message(std::move(why)) {}

  size_t line = 0;
  std::string message;
  // What identifies the record, each text (UTF-8, whole) when it could be read itself, empty
  // for a blank or missing cell, none when its cell could not be read or the record's cells
  // could not be told apart (a CSV row with too many or too few cells, malformed JSON): the
  // failed record's result keeps them.
  std::optional<std::string> tag, serial, fluid;
  // The column whose cell broke a rule of the record ("dp"; for a rule on two columns the
  // first the message names), so that a form can show the message beside its field; empty
  // for a fault of the file itself (malformed JSON, a row of the wrong length).
  std::string column;
  // The cells of the columns not used, as CaseRecord::extra, when the row's cells could be
  // told apart; else empty.
  std::vector<std::string> extra;
};

}  // namespace orifice

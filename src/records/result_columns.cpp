#include "records/result_columns.h"

#include <vector>

namespace orifice {
namespace {

// Keeps the name of every column it is handed.
struct ColumnNames {
  void Empty(std::string_view name) { names.push_back(name); }
  void Number(std::string_view name, float) { names.push_back(name); }
  void Real(std::string_view name, double) { names.push_back(name); }
  void Integer(std::string_view name, long) { names.push_back(name); }
  void Text(std::string_view name, std::string_view) { names.push_back(name); }
  void Word(std::string_view name, std::string_view) { names.push_back(name); }
  void Warnings(std::string_view name, std::span<const ResultWarning>) { names.push_back(name); }
  std::vector<std::string_view> names;
};

std::vector<std::string_view> Names() {
  ColumnNames names;
  VisitResultColumns(CaseResult{}, names);
  return std::move(names.names);
}

}  // namespace

std::span<const std::string_view> ResultColumnNames() {
  static const std::vector<std::string_view> kNames = Names();  // built once, then only read
  return kNames;
}

}  // namespace orifice

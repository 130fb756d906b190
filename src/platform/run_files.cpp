#include "platform/run_files.h"

#include <vector>

namespace orifice {
namespace {

bool IsStandardStream(const RunFile& file) { return file.path.empty() || file.path == "-"; }

}  // namespace

std::string RunFileName(const RunFile& file) {
  if (!IsStandardStream(file)) return file.path;
  return file.output ? "standard output" : "standard input";
}

std::string CheckRunFiles(FileSystem& files, std::span<const RunFile> run_files) {
  std::vector<FileIdentity> identities;
  for (const RunFile& file : run_files) {
    FileIdentity identity = !IsStandardStream(file) ? files.Identify(file.path)
                            : file.output           ? files.IdentifyStandardOutput()
                                                    : files.IdentifyStandardInput();
    if (file.output && identity.kind == FileIdentity::Kind::kFolder) {
      return RunFileName(file) + ": is a folder, not a file name";
    }
    identities.push_back(std::move(identity));
  }
  for (size_t j = 0; j < run_files.size(); ++j) {
    const FileIdentity& b = identities[j];
    if (b.key.empty() || b.kind == FileIdentity::Kind::kDevice) continue;
    for (size_t i = 0; i < j; ++i) {
      const FileIdentity& a = identities[i];
      if (a.key != b.key || !(run_files[i].output || run_files[j].output)) continue;
      std::string message = RunFileName(run_files[j]) + ": is also " + run_files[i].role;
      if (RunFileName(run_files[i]) != RunFileName(run_files[j])) {
        message += " (" + RunFileName(run_files[i]) + ")";
      }
      return message;
    }
  }
  return "";
}

}  // namespace orifice

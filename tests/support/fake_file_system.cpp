#include "fake_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/temporary_name.h"

namespace orifice {
namespace {

class FakeInput : public InputFile {
 public:
  FakeInput(const FakeFileSystem* files, std::string bytes, std::optional<size_t> fails_at)
      : files_(files), bytes_(std::move(bytes)), fails_at_(fails_at) {}

  ReadStatus Read(std::span<char> buffer, size_t* got, std::string* error) override {
    size_t end = bytes_.size();
    if (fails_at_) end = std::min(end, *fails_at_);
    if (at_ >= end) {
      if (end == bytes_.size()) return ReadStatus::kEnd;
      *error = FakeFileSystem::kIoError;
      return ReadStatus::kError;
    }
    size_t n = std::min(buffer.size(), end - at_);
    if (files_->read_piece_bytes) n = std::min(n, *files_->read_piece_bytes);
    memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    *got = n;
    return ReadStatus::kBytes;
  }
  std::optional<uint64_t> Size() const override { return bytes_.size(); }

 private:
  const FakeFileSystem* files_;
  std::string bytes_;
  std::optional<size_t> fails_at_;
  size_t at_ = 0;
};

// An output. Named: its bytes go to files[temporary], renamed to files[target] by Commit.
// In place: standard output (`place` null: FakeFileSystem::standard_output) or a device or a
// FIFO (`place` its bytes); temporary empty.
class FakeOutput : public OutputFile {
 public:
  FakeOutput(FakeFileSystem* files, std::string name, std::string target, std::string temporary,
             std::string* place, FakeFileSystem::Faults faults)
      : files_(files), name_(std::move(name)), target_(std::move(target)),
        temporary_(std::move(temporary)), place_(place), faults_(faults) {}
  ~FakeOutput() override {
    if (!committed_ && !temporary_.empty()) files_->files.erase(temporary_);
  }

  void Append(std::string_view bytes) override {
    if (finished_) Misuse("bytes appended after Finish");
    if (!error_.empty()) return;
    if (faults_.write_fails_at && written_ + bytes.size() > *faults_.write_fails_at) {
      bytes = bytes.substr(0, *faults_.write_fails_at - written_);
      error_ = faults_.reader_gone ? FakeFileSystem::kBrokenPipe : FakeFileSystem::kNoSpace;
    }
    (temporary_.empty() ? *place_ : files_->files[temporary_]).append(bytes);
    written_ += bytes.size();
  }

  std::string WriteError() const override { return error_; }

  bool ReaderGone() const override {
    return place_ == &files_->standard_output && error_ == FakeFileSystem::kBrokenPipe;
  }

  bool Finish(std::string* error) override {
    if (finished_) {
      Misuse("a second Finish");
      *error = "the output is finished already";
      return false;
    }
    finished_ = true;
    const bool named = !temporary_.empty();
    if (error_.empty() && named && faults_.sync_fails) error_ = FakeFileSystem::kIoError;
    if (error_.empty() && place_ != &files_->standard_output && faults_.close_fails) {
      error_ = FakeFileSystem::kIoError;
    }
    if (!error_.empty()) {
      *error = error_;
      return false;
    }
    complete_ = true;
    return true;
  }

  bool Commit(std::string* error) override {
    if (!complete_ || committed_) {
      Misuse(committed_ ? "a second Commit" : "Commit without a Finish that succeeded");
      *error = committed_ ? "the output is in place already" : "the output was not finished";
      return false;
    }
    if (temporary_.empty()) {
      committed_ = true;
      return true;
    }
    if (faults_.rename_fails) {
      *error = FakeFileSystem::kDenied;
      return false;
    }
    auto earlier = files_->files.find(target_);
    if (earlier != files_->files.end()) earlier_ = std::move(earlier->second);
    files_->files[target_] = std::move(files_->files[temporary_]);
    files_->files.erase(temporary_);
    committed_ = true;
    return true;
  }

  bool Revert(std::string* error) override {
    if (!committed_ || reverted_) {
      Misuse(reverted_ ? "a second Revert" : "Revert without a Commit that succeeded");
      *error = "the output is not in place";
      return false;
    }
    reverted_ = true;
    if (temporary_.empty()) return true;  // written in place: nothing to put back
    if (earlier_) {
      files_->files[target_] = std::move(*earlier_);
    } else {
      files_->files.erase(target_);
    }
    return true;
  }

  const std::string& name() const override { return name_; }

 private:
  void Misuse(const std::string& what) { files_->misuses.push_back(name_ + ": " + what); }

  FakeFileSystem* files_;
  std::string name_;
  std::string target_;
  std::string temporary_;
  std::string* place_;
  FakeFileSystem::Faults faults_;
  size_t written_ = 0;
  std::string error_;
  bool finished_ = false;
  bool complete_ = false;
  bool committed_ = false;
  bool reverted_ = false;
  std::optional<std::string> earlier_;  // what the target held before the commit
};

}  // namespace

std::vector<std::string> FakeFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files) paths.push_back(path);
  return paths;
}

std::string FakeFileSystem::Contents(const std::string& path) const {
  auto file = files.find(path);
  return file == files.end() ? "(no file)" : file->second;
}

FakeFileSystem::Faults FakeFileSystem::FaultsOf(const std::string& path) const {
  auto found = faults.find(path);
  return found == faults.end() ? Faults{} : found->second;
}

std::string FakeFileSystem::Target(const std::string& path) const {
  std::string target = path;
  for (int hop = 0; hop < 40; ++hop) {
    auto link = links.find(target);
    if (link == links.end()) break;
    target = link->second;
  }
  return target;
}

std::unique_ptr<InputFile> FakeFileSystem::OpenInput(const std::string& path, std::string* error) {
  const std::string target = Target(path);
  if (folders.contains(target)) {
    *error = kIsFolder;
    return nullptr;
  }
  auto file = files.find(target);
  if (file == files.end()) {
    *error = kNoFile;
    return nullptr;
  }
  return std::make_unique<FakeInput>(this, file->second, FaultsOf(path).read_fails_at);
}

std::unique_ptr<InputFile> FakeFileSystem::StandardInput() {
  return std::make_unique<FakeInput>(this, standard_input, FaultsOf(kStandardInput).read_fails_at);
}

std::unique_ptr<OutputFile> FakeFileSystem::CreateOutput(const std::string& path, std::string* error) {
  if (path == "-") return StandardOutput();
  const Faults faults = FaultsOf(path);
  const std::string target = Target(path);
  if (target.empty() || target.back() == '/' || folders.contains(target)) {
    *error = "is a folder, not a file name";
    return nullptr;
  }
  if (faults.create_fails) {
    *error = kDenied;
    return nullptr;
  }
  for (auto* special : {&devices, &fifos}) {
    auto found = special->find(target);
    if (found != special->end()) {
      return std::make_unique<FakeOutput>(this, path, target, "", &found->second, faults);
    }
  }
  std::string temporary;
  do {
    temporary = TemporaryNameBeside(target, "/");
  } while (files.contains(temporary));
  files[temporary];  // the new file, empty
  return std::make_unique<FakeOutput>(this, path, target, temporary, nullptr, faults);
}

std::unique_ptr<OutputFile> FakeFileSystem::StandardOutput() {
  return std::make_unique<FakeOutput>(this, kStandardOutput, "", "", &standard_output,
                                      FaultsOf(kStandardOutput));
}

std::unique_ptr<OutputFile> FakeFileSystem::StandardTextOutput(TextEncoding text) {
  standard_output_encoding = text;
  return StandardOutput();
}

FileIdentity FakeFileSystem::Identify(const std::string& path) {
  if (!path.empty() && path.back() == '/') return {FileIdentity::Kind::kFolder, ""};
  std::string target = Target(path);
  // "./a" is "a".
  while (target.starts_with("./")) target.erase(0, 2);
  using Kind = FileIdentity::Kind;
  const Kind kind = files.contains(target)     ? Kind::kRegular
                    : folders.contains(target) ? Kind::kFolder
                    : devices.contains(target) ? Kind::kDevice
                    : fifos.contains(target)   ? Kind::kSpecial
                                               : Kind::kNone;
  return {kind, target};
}

FileIdentity FakeFileSystem::IdentifyStandardInput() {
  return {FileIdentity::Kind::kSpecial, kStandardInput};
}

FileIdentity FakeFileSystem::IdentifyStandardOutput() {
  return {FileIdentity::Kind::kSpecial, kStandardOutput};
}

}  // namespace orifice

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

 private:
  const FakeFileSystem* files_;
  std::string bytes_;
  std::optional<size_t> fails_at_;
  size_t at_ = 0;
};

// A named output (its bytes in files[temporary]) or standard output (temporary empty).
class FakeOutput : public OutputFile {
 public:
  FakeOutput(FakeFileSystem* files, std::string name, std::string temporary,
             FakeFileSystem::Faults faults)
      : files_(files), name_(std::move(name)), temporary_(std::move(temporary)),
        faults_(faults) {}
  ~FakeOutput() override {
    if (!committed_ && !temporary_.empty()) files_->files.erase(temporary_);
  }

  void Append(std::string_view bytes) override {
    if (finished_) Misuse("bytes appended after Finish");
    if (!error_.empty()) return;
    if (faults_.write_fails_at && written_ + bytes.size() > *faults_.write_fails_at) {
      bytes = bytes.substr(0, *faults_.write_fails_at - written_);
      error_ = FakeFileSystem::kNoSpace;
    }
    (temporary_.empty() ? files_->standard_output : files_->files[temporary_]).append(bytes);
    written_ += bytes.size();
  }

  std::string WriteError() const override { return error_; }

  bool Finish(std::string* error) override {
    if (finished_) {
      Misuse("a second Finish");
      *error = "the output is finished already";
      return false;
    }
    finished_ = true;
    const bool named = !temporary_.empty();
    if (error_.empty() && named && faults_.sync_fails) error_ = FakeFileSystem::kIoError;
    if (error_.empty() && named && faults_.close_fails) error_ = FakeFileSystem::kIoError;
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
    if (temporary_.empty()) return true;
    if (faults_.rename_fails) {
      *error = FakeFileSystem::kDenied;
      return false;
    }
    files_->files[name_] = std::move(files_->files[temporary_]);
    files_->files.erase(temporary_);
    committed_ = true;
    return true;
  }

  const std::string& name() const override { return name_; }

 private:
  void Misuse(const std::string& what) { files_->misuses.push_back(name_ + ": " + what); }

  FakeFileSystem* files_;
  std::string name_;
  std::string temporary_;
  FakeFileSystem::Faults faults_;
  size_t written_ = 0;
  std::string error_;
  bool finished_ = false;
  bool complete_ = false;
  bool committed_ = false;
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

std::unique_ptr<InputFile> FakeFileSystem::OpenInput(const std::string& path, std::string* error) {
  auto file = files.find(path);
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
  const Faults faults = FaultsOf(path);
  std::string temporary;
  do {
    temporary = TemporaryNameBeside(path, "/");
  } while (files.contains(temporary));
  if (temporary.empty()) {
    *error = "is a folder, not a file name";
    return nullptr;
  }
  if (faults.create_fails) {
    *error = kDenied;
    return nullptr;
  }
  files[temporary];  // the new file, empty
  return std::make_unique<FakeOutput>(this, path, temporary, faults);
}

std::unique_ptr<OutputFile> FakeFileSystem::StandardOutput() {
  return std::make_unique<FakeOutput>(this, kStandardOutput, "", FaultsOf(kStandardOutput));
}

std::unique_ptr<OutputFile> FakeFileSystem::StandardTextOutput(TextEncoding text) {
  standard_output_encoding = text;
  return StandardOutput();
}

bool FakeFileSystem::SameFile(const std::string& a, const std::string& b) {
  return a == b && files.contains(a);
}

}  // namespace orifice

#include "batch/byte_source.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_file_system.h"

namespace orifice {
namespace {

// Every piece of the file until Read says it is done.
std::string Rest(ByteSource& source) {
  std::string all, piece;
  while (source.Read(&piece)) all += piece;
  return all;
}

std::string Bytes(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

// A pipe gives what it holds, a few bytes at a time: the pieces are full all the same, so the
// encoding is decided on the whole of the window.
TEST(ByteSourceTest, PiecesAreFullHoweverFewBytesAReadGives) {
  const std::string file = Bytes(3 * ByteSource::kPieceBytes + 10);
  for (size_t read_bytes : {1u, 7u, 4096u}) {
    FakeFileSystem files;
    files.standard_input = file;
    files.read_piece_bytes = read_bytes;
    std::unique_ptr<InputFile> input = files.StandardInput();
    ByteSource source(*input, TextEncoding::kDetect);
    CaseError error;
    ASSERT_TRUE(source.Start(&error)) << error.message;
    std::string window;
    ASSERT_TRUE(source.Read(&window));
    EXPECT_EQ(window, file.substr(0, kEncodingWindowBytes)) << "what was read ahead comes first";
    std::string piece;
    ASSERT_TRUE(source.Read(&piece));
    EXPECT_EQ(piece.size(), ByteSource::kPieceBytes);
    EXPECT_EQ(window + piece + Rest(source), file);
    EXPECT_FALSE(source.failed());
    EXPECT_EQ(source.encoding(), TextEncoding::kDetect) << "ASCII throughout: nothing to decide";
  }
}

// A failure part way: the bytes before it still come, then the end, and failed() says why.
TEST(ByteSourceTest, TheBytesBeforeAFailureStillCome) {
  const std::string file = Bytes(2 * ByteSource::kPieceBytes);
  for (TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kDetect}) {
    for (size_t fails_at : {size_t{0}, size_t{1}, size_t{2}, ByteSource::kPieceBytes - 1,
                            ByteSource::kPieceBytes, ByteSource::kPieceBytes + 1}) {
      FakeFileSystem files;
      files.files["index.csv"] = file;
      files.faults["index.csv"].read_fails_at = fails_at;
      std::string message;
      std::unique_ptr<InputFile> input = files.OpenInput("index.csv", &message);
      ByteSource source(*input, encoding);
      CaseError error;
      // What the encoding is decided on must be read first.
      const size_t needed = encoding == TextEncoding::kDetect ? kEncodingWindowBytes : 2;
      if (fails_at < needed) {
        EXPECT_FALSE(source.Start(&error)) << fails_at;
        EXPECT_EQ(error.message, "the file cannot be read: Input/output error");
        continue;
      }
      ASSERT_TRUE(source.Start(&error)) << fails_at;
      EXPECT_EQ(Rest(source), file.substr(0, fails_at)) << fails_at;
      EXPECT_TRUE(source.failed()) << fails_at;
      EXPECT_FALSE(source.fault().has_value());
    }
  }
}

// The encoding is decided on the first window that is not all ASCII, however far into the
// file it comes, and everything before it is handed out unchanged; bytes in neither encoding
// stop the file at the line that holds them, with where they are.
TEST(ByteSourceTest, TheEncodingIsDecidedWhereTheBytesFirstTellIt) {
  const std::string ascii_line = std::string(99, 'a') + "\n";
  std::string ascii;  // 70 000 bytes of ASCII lines: more than the first window
  while (ascii.size() < 70000) ascii += ascii_line;
  const size_t ascii_lines = ascii.size() / ascii_line.size();
  const std::string utf8 = "b,\xE5\x86\xB7\xE5\x8D\xB4\xE6\xB0\xB4\n";  // 冷却水
  const std::string cp932 = "b,\x97\xE2\x8B\x70\x90\x85\n";                 // 冷却水
  const std::string neither = "b,\x82\xA0\xFF\n";
  const struct {
    std::string file;
    TextEncoding encoding;     // decided (kDetect: still open at the end)
    size_t fault_line = 0;     // 0: none
    std::string fault_message;
  } cases[] = {
      {"a\n" + utf8, TextEncoding::kUtf8, 0, ""},
      {"a\n" + cp932, TextEncoding::kCp932, 0, ""},
      {ascii, TextEncoding::kDetect, 0, ""},
      {ascii + utf8, TextEncoding::kUtf8, 0, ""},
      {ascii + cp932, TextEncoding::kCp932, 0, ""},
      // A stray byte, then UTF-8 within the window: UTF-8.
      {ascii + "b,\x93x\n" + utf8 + utf8, TextEncoding::kUtf8, 0, ""},
      {"a\n" + neither, TextEncoding::kDetect, 2,
       "the file is neither UTF-8 nor CP932: line 2, column 3 (byte 0x82) is not UTF-8, line 2, "
       "column 5 (byte 0xFF) is not CP932; name its encoding with --encoding utf-8 or --encoding "
       "cp932 to read the cells that fit it"},
      {ascii + "b\n" + neither, TextEncoding::kDetect, ascii_lines + 2,
       "the file is neither UTF-8 nor CP932: line " + std::to_string(ascii_lines + 2) +
           ", column 3 (byte 0x82) is not UTF-8, line " + std::to_string(ascii_lines + 2) +
           ", column 5 (byte 0xFF) is not CP932; name its encoding with --encoding utf-8 or "
           "--encoding cp932 to read the cells that fit it"},
  };
  for (const auto& c : cases) {
    FakeFileSystem files;
    files.standard_input = c.file;
    std::unique_ptr<InputFile> input = files.StandardInput();
    ByteSource source(*input, TextEncoding::kDetect);
    CaseError error;
    const bool started = source.Start(&error);
    const size_t line = c.fault_line;
    if (line != 0 && c.file.find('\x82') < kEncodingWindowBytes) {
      // In the first window: the file cannot be used at all.
      EXPECT_FALSE(started);
      EXPECT_EQ(error.line, line);
      EXPECT_EQ(error.message, c.fault_message);
      continue;
    }
    ASSERT_TRUE(started) << error.message;
    const std::string read = Rest(source);
    EXPECT_EQ(source.encoding(), c.encoding) << c.file.size();
    if (line == 0) {
      EXPECT_EQ(read, c.file);
      EXPECT_FALSE(source.fault().has_value());
      continue;
    }
    // Later: the lines before the one that breaks both are read as they are.
    ASSERT_TRUE(source.fault().has_value());
    EXPECT_EQ(source.fault()->line, line);
    EXPECT_EQ(source.fault()->message, c.fault_message);
    EXPECT_EQ(read, c.file.substr(0, c.file.find("b,\x82")));
    EXPECT_FALSE(source.failed());
  }
}

// A given encoding is not second-guessed: the bytes come as they are, whatever they are.
TEST(ByteSourceTest, AGivenEncodingIsKept) {
  for (TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp932}) {
    const std::string file = "a,\x82\xA0\xFF\n\xE5\x86\xB7\n";
    FakeFileSystem files;
    files.standard_input = file;
    std::unique_ptr<InputFile> input = files.StandardInput();
    ByteSource source(*input, encoding);
    CaseError error;
    ASSERT_TRUE(source.Start(&error));
    EXPECT_EQ(Rest(source), file);
    EXPECT_EQ(source.encoding(), encoding);
    EXPECT_FALSE(source.fault().has_value());
  }
}

}  // namespace
}  // namespace orifice

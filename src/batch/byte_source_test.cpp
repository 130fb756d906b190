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
// encoding is decided on the whole of the prefix asked for.
TEST(ByteSourceTest, PiecesAreFullHoweverFewBytesAReadGives) {
  const std::string file = Bytes(3 * ByteSource::kPieceBytes + 10);
  for (size_t read_bytes : {1u, 7u, 4096u}) {
    FakeFileSystem files;
    files.standard_input = file;
    files.read_piece_bytes = read_bytes;
    std::unique_ptr<InputFile> input = files.StandardInput();
    ByteSource source(*input);
    std::string prefix;
    ASSERT_TRUE(source.Peek(1000, &prefix));
    EXPECT_EQ(prefix, file.substr(0, 1000));
    std::string piece;
    ASSERT_TRUE(source.Read(&piece));
    EXPECT_EQ(piece, prefix) << "what was read ahead comes first";
    ASSERT_TRUE(source.Read(&piece));
    EXPECT_EQ(piece.size(), ByteSource::kPieceBytes);
    EXPECT_EQ(prefix + piece + Rest(source), file);
    EXPECT_FALSE(source.failed());
  }
}

// A failure part way: the bytes before it still come, then the end, and failed() says why.
TEST(ByteSourceTest, TheBytesBeforeAFailureStillCome) {
  const std::string file = Bytes(2 * ByteSource::kPieceBytes);
  for (size_t fails_at : {size_t{0}, size_t{1}, ByteSource::kPieceBytes - 1,
                          ByteSource::kPieceBytes, ByteSource::kPieceBytes + 1}) {
    FakeFileSystem files;
    files.files["index.csv"] = file;
    files.faults["index.csv"].read_fails_at = fails_at;
    std::string error;
    std::unique_ptr<InputFile> input = files.OpenInput("index.csv", &error);
    ByteSource source(*input);
    EXPECT_EQ(Rest(source), file.substr(0, fails_at)) << fails_at;
    EXPECT_TRUE(source.failed()) << fails_at;
    std::string prefix;
    EXPECT_FALSE(source.Peek(10, &prefix));
  }
}

}  // namespace
}  // namespace orifice

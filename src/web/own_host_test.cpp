/*
 * Runs the Host and Origin checks on literal headers, with the server always on port 8155. The
 * Host cases are a table of address listened on, header and expected answer, walked by one loop.
 * The Origin cases keep one address and vary the scheme, the host and what follows it.
 */
#include "web/own_host.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

// A page reaches the server only by its own address or localhost, with its port: a name that
// DNS points at 127.0.0.1 (rebinding) is another site.
TEST(OwnHostTest, TheHostMustNameThisServer) {
  struct Case {
    const char* listen;
    const char* host;
    bool own;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1:8155", true},
      {"127.0.0.1", "localhost:8155", true},
      {"127.0.0.1", "LocalHost:8155", true},
      {"127.0.0.1", "127.0.0.1:8156", false},
      {"127.0.0.1", "127.0.0.1", false},  // port 80
      {"127.0.0.1", "evil.example:8155", false},
      {"127.0.0.1", "localhost.evil.example:8155", false},
      {"127.0.0.1", "127.0.0.2:8155", false},
      {"127.0.0.1", "[::1]:8155", false},
      {"127.0.0.1", "", false},
      {"127.0.0.1", ":8155", false},
      {"127.0.0.1", "127.0.0.1:", false},
      {"127.0.0.1", "127.0.0.1:81a5", false},
      {"127.0.0.1", "127.0.0.1:8155:1", false},
      {"::1", "[::1]:8155", true},
      {"::1", "::1:8155", false},
      {"::1", "localhost:8155", true},
      {"::1", "127.0.0.1:8155", false},
      {"192.168.1.5", "192.168.1.5:8155", true},
      {"192.168.1.5", "localhost:8155", true},
      // Every address of the machine: any address literal, never a name but localhost.
      {"0.0.0.0", "192.168.1.5:8155", true},
      {"0.0.0.0", "10.0.0.1:8155", true},
      {"0.0.0.0", "256.0.0.1:8155", false},
      {"0.0.0.0", "1.2.3:8155", false},
      {"0.0.0.0", "intranet.example:8155", false},
      {"0.0.0.0", "[fe80::1]:8155", false},
      {"::", "[fe80::1]:8155", true},
      {"::", "10.0.0.1:8155", true},
      {"::", "[evil.example]:8155", false},
  };
  for (const Case& c : cases) {
    // The message names the row, since a failure in the loop would otherwise show only the two
    // booleans; EXPECT lets the remaining rows run.
    EXPECT_EQ(IsOwnHost(c.host, ListenAddress{c.listen, 8155}), c.own) << c.listen << " " << c.host;
  }
}

TEST(OwnHostTest, AnOriginIsOwnWhenItsHostIs) {
  const ListenAddress address{"127.0.0.1", 8155};
  EXPECT_TRUE(IsOwnOrigin("http://127.0.0.1:8155", address));
  EXPECT_TRUE(IsOwnOrigin("http://localhost:8155", address));
  // The scheme is compared without regard to ASCII case, as the host is.
  EXPECT_TRUE(IsOwnOrigin("HTTP://localhost:8155", address));
  EXPECT_FALSE(IsOwnOrigin("https://localhost:8155", address));
  EXPECT_FALSE(IsOwnOrigin("http://evil.example:8155", address));
  // The slash stays in the port text, where it is not a digit. An Origin header carries no path,
  // so a page's own origin never ends this way.
  EXPECT_FALSE(IsOwnOrigin("http://localhost:8155/", address));
  // Browsers send the word null for an origin they keep opaque, such as a sandboxed frame's.
  EXPECT_FALSE(IsOwnOrigin("null", address));
  // Seven characters are the scheme alone, so no host is left to check.
  EXPECT_FALSE(IsOwnOrigin("http://", address));
  EXPECT_FALSE(IsOwnOrigin("", address));
}

}  // namespace
}  // namespace orifice

// Playlists of stations, and the addresses in them.
#include <gtest/gtest.h>

#include "radio/asx_playlist.h"

namespace kelvaron::testing {
namespace {

TEST(Playlist, StreamsInTheirOrder) {
  struct Case {
    const char* what;
    std::string page;
    std::vector<std::string> streams;
  };
  const std::string base = "http://host:8000/a/b.asx?station=1";
  for (const Case& each : {
           Case{"in any case and with any quotes",
                "<ASX Version=\"3\"><ENTRY><Ref HREF = \"http://one/\"/><ref\nhref='mms://two/x'>"
                "<REF href=rtsp://three/y></entry>",
                {"http://one/", "mms://two/x", "rtsp://three/y"}},
           Case{"entities",
                "<ref href=\"http://one/?a=1&amp;b=&quot;&c\"/>",
                {"http://one/?a=1&b=\"&c"}},
           Case{"places on the same host",
                "<ref href=\"/x\"/><ref href=\"y.mp3\"/><ref href=\"//other/z\"/>",
                {"http://host:8000/x", "http://host:8000/a/y.mp3", "http://other/z"}},
           Case{
               "nothing of this machine",
               "<ref href=\"file:///etc/passwd\"/><ref href=\"FILE:x\"/><ref href=\"dvd://\"/><ref "
               "href=\"v4l2:x\"/><ref href=\"screen://\"/>",
               {}},
           Case{"no blanks and control characters in an address",
                "<ref href=\"http://one/a b\"/><ref href=\"http://one/\x01\"/>",
                {}},
           Case{"comments",
                "<!-- <ref href=\"http://no/\"> --><ref href=\" http://yes/ \"/>",
                {"http://yes/"}},
           Case{"another playlist", "<entryref href=\"http://one/x.asx\"/>", {"http://one/x.asx"}},
           Case{"no end of anything", "<ref href=\"http://one/", {"http://one/"}},
           Case{"other tags and attributes",
                "<reference href=\"http://no/\"/><ref/><ref href/><refhref=\"x\">",
                {}},
           Case{"a comment without an end", "<!-- <ref href=\"http://no/\">", {}},
       }) {
    EXPECT_EQ(asxStreams(each.page, base), each.streams) << each.what;
  }
  std::string many;
  for (int i = 0; i < 100; ++i) many += "<ref href=\"http://one/\"/>";
  EXPECT_EQ(asxStreams(many, base).size(), 16U);
  EXPECT_EQ(resolveAddress("http://host", "x"), "http://host/x");
  EXPECT_EQ(resolveAddress("http://host/a/b?c/d", "x"), "http://host/a/x");
  EXPECT_EQ(resolveAddress("", "x"), std::nullopt);
}

TEST(Playlist, WebAddresses) {
  struct Case {
    const char* address;
    const char* parts;  // host, port and target; empty for none
  };
  for (const Case& each :
       {Case{"http://host/a?b#c", "host 80 /a?b"}, Case{"HTTP://host", "host 80 /"},
        Case{"http://host:8000?x", "host 8000 /?x"}, Case{"http://user:word@host/", "host 80 /"},
        Case{"http://a@b@host/", "host 80 /"}, Case{"http://[::1]:81/", "::1 81 /"},
        Case{"http://[::1]/", "::1 80 /"}, Case{"http:///a", ""}, Case{"http://:80/", ""},
        Case{"http://host:/", ""}, Case{"http://host:0/", ""}, Case{"http://host:99999/", ""},
        Case{"http://host:8o/", ""}, Case{"https://host/", ""}, Case{"http://host/a b", ""},
        Case{"http://host/\r\nX: y", ""}, Case{"host/a", ""}, Case{"", ""}}) {
    const auto parsed = parseWebAddress(each.address);
    EXPECT_EQ(
        parsed ? parsed->host + " " + std::to_string(parsed->port) + " " + parsed->target : "",
        each.parts)
        << each.address;
  }
}

}  // namespace
}  // namespace kelvaron::testing

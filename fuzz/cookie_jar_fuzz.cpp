// Feeds arbitrary header blocks to the cookie jar and the header readers.
// Input layout: header blocks separated by zero bytes, each stored for one
// of a few hosts (the block's first byte picks it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "net/cookie_jar.h"
#include "net/http_headers.h"

namespace {

// Prints which rule broke, then aborts so the fuzzer records a crash.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "cookie_jar_fuzz: %s\n", what);
  std::abort();
}

// The block's first byte picks one of these four hosts; the last one differs from the first only
// in letter case.
constexpr std::string_view kHosts[] = {"a.example", "b.example", "127.0.0.1", "A.EXAMPLE"};

// Rebuilds each host's Cookie line from the table as name=value pairs joined by "; " in key order,
// so keys a and b holding 1 and 2 must give "a=1; b=2".
void CheckJar(const CookieJar& jar) {
  std::size_t total = 0;
  for (const Text& host : jar.Table().Sections()) {
    const std::vector<Text> keys = jar.Table().KeyNames(host);
    total += keys.size();
    Require(keys.size() <= kMostCookiesPerHost, "no more cookies for a host than it may have");
    // A set drops repeats, so equal sizes mean no name occurs twice.
    Require(std::set<Text>(keys.begin(), keys.end()).size() == keys.size(), "a name once per host");
    Text line;
    for (const Text& key : keys) {
      const Text value = jar.Table().Get(host, key);
      Require(!key.empty() && !value.empty(), "no empty name or value is kept");
      Require(key.size() + value.size() <= kMostCookieBytes, "no cookie longer than allowed");
      Require(key.find_first_of("\r\n=;") == Text::npos, "a name holds no separator");
      Require(value.find_first_of("\r\n;") == Text::npos, "a value holds no separator");
      Require(value != "deleted", "a deleted cookie is gone");
      if (!line.empty()) line += "; ";
      line += key + "=" + value;
    }
    Require(jar.GetCookies(host) == line, "the Cookie line lists the host's cookies in order");
  }
  Require(total == jar.Table().EntryCount(), "the table counts its entries");
  Require(total <= kMostCookies, "no more cookies than the jar may have");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CookieJar jar;
  while (!input.empty()) {
    // With no zero byte left, the block is the rest of the input and the input becomes empty,
    // which ends the loop.
    const std::size_t zero = input.find('\0');
    const std::string_view block = input.substr(0, zero);
    input = zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1);
    // Two zero bytes in a row give an empty block, which has no byte to pick a host.
    if (block.empty()) continue;
    // The cast keeps bytes above 0x7F positive: 0xFF gives 255 % 4 = 3, the upper-case host.
    const std::string_view host = kHosts[static_cast<unsigned char>(block[0]) % 4];
    const std::string_view headers = block.substr(1);
    jar.StoreFromHeaders(host, headers);
    // The jar is checked after every store, so a broken rule shows up at the block that broke it.
    CheckJar(jar);
    // The same block read as response headers.
    for (const std::string_view name : {"Content-Range", "Content-Length", "Location"}) {
      if (const std::optional<Text> value = HeaderValue(headers, name)) {
        Require(value->find('\n') == Text::npos, "a header value is one line");
        if (const std::optional<ContentRange> range = ParseContentRange(*value)) {
          Require((range->first < 0) == (range->last < 0), "a range has both ends or none");
          Require(range->first <= range->last, "a range does not end before it starts");
        }
      }
    }
  }
  return 0;
}

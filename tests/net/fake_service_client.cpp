/*
 * Gives tests their side of the fake service: addresses built from the port in the environment,
 * and a reader for the service's request log. The reader finds the requests whose request line
 * holds a marker and splits each into its request line, header lines and body. The log is a series
 * of records, each a line "REQUEST <length>" followed by that many raw bytes and one separator
 * byte. Helpers also build the pattern bodies the service sends and percent-encode query values.
 */
#include "fake_service_client.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fake_service {

namespace {

// Without the variable nothing can work, so the test program aborts with a message instead of
// failing test by test.
Text Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    std::fprintf(stderr, "%s is not set: run the test through with_fake_service\n", name);
    std::abort();
  }
  return value;
}

// The log is written by a Linux program; Wine shows the Linux root as Z:.
Text LogPath() {
  const Text path = Environment("ZORVANE_FAKE_SERVICE_LOG");
#ifdef _WIN32
  return "Z:" + path;
#else
  return path;
#endif
}

// Lowers ASCII letters only, independent of the C locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Splits at the first blank line: everything after it is the body, and the head is split on CRLF,
// its first line being the request line. Looping while at <= size lets a head without a final CRLF
// still yield its last line; with no blank line the whole raw text is head and the body stays
// empty.
LoggedRequest ParseRequest(std::string_view raw) {
  LoggedRequest request;
  const std::size_t headEnd = raw.find("\r\n\r\n");
  const std::string_view head = raw.substr(0, headEnd);
  if (headEnd != std::string_view::npos) request.body = Text(raw.substr(headEnd + 4));
  std::size_t at = 0;
  bool first = true;
  while (at <= head.size()) {
    const std::size_t end = std::min(head.find("\r\n", at), head.size());
    const Text line(head.substr(at, end - at));
    if (first) {
      request.requestLine = line;
      first = false;
    } else {
      request.headerLines.push_back(line);
    }
    at = end + 2;
  }
  return request;
}

}  // namespace

Text HostAndPort() {
  return "127.0.0.1:" + Environment("ZORVANE_FAKE_SERVICE_PORT");
}

Text Address(std::string_view pathAndQuery) {
  return "http://" + HostAndPort() + Text(pathAndQuery);
}

// Only leading spaces after the colon are skipped; trailing blanks and tabs stay in the value.
Text LoggedRequest::Header(std::string_view name) const {
  for (const Text& line : headerLines) {
    const std::size_t colon = line.find(':');
    if (colon != Text::npos && SameName(std::string_view(line).substr(0, colon), name)) {
      std::size_t start = colon + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      return line.substr(start);
    }
  }
  return {};
}

bool LoggedRequest::HasHeader(std::string_view name) const {
  for (const Text& line : headerLines) {
    const std::size_t colon = line.find(':');
    if (colon != Text::npos && SameName(std::string_view(line).substr(0, colon), name)) {
      return true;
    }
  }
  return false;
}

// The log is read whole on each call. Parsing stops at the first record whose length line is
// unfinished, lacks the REQUEST prefix, or whose bytes are not all there yet. The +1 after each
// record skips its separator byte.
std::vector<LoggedRequest> RequestsContaining(std::string_view marker) {
  std::ifstream log(LogPath(), std::ios::binary);
  const Text content((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  std::vector<LoggedRequest> requests;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t lineEnd = content.find('\n', at);
    if (lineEnd == Text::npos || content.compare(at, 8, "REQUEST ") != 0) break;
    const std::size_t length = std::stoul(content.substr(at + 8, lineEnd - at - 8));
    if (lineEnd + 1 + length > content.size()) break;  // still being written
    const std::string_view raw(content.data() + lineEnd + 1, length);
    LoggedRequest request = ParseRequest(raw);
    if (request.requestLine.find(marker) != Text::npos) requests.push_back(std::move(request));
    at = lineEnd + 1 + length + 1;
  }
  return requests;
}

std::size_t TlsHandshakes() {
  // A TLS record starts with its type, 22 for a handshake, and version 3.x.
  return RequestsContaining(std::string_view("\x16\x03", 2)).size();
}

// For example, PatternBytes(300, 2) gives 300 % 251 = 49 and then 50, so a resumed body starting
// at 300 matches PatternBytes(0, 1000) from byte 300 on.
Bytes PatternBytes(std::size_t start, std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((start + i) % 251);
  return bytes;
}

// Letters, digits, '-', '.' and '_' pass unchanged; every other byte, including each byte of a
// UTF-8 sequence, becomes %XX in upper-case hex, so a space becomes %20.
Text QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text encoded;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

}  // namespace fake_service

#pragma once
// What a test needs to talk to the fake services that tests/net/with_fake_service
// starts around the test program: their address and their request log.
#include <string>
#include <string_view>
#include <vector>

#include "net/text_types.h"

namespace fake_service {

// "127.0.0.1:<port>".
Text HostAndPort();

// "http://127.0.0.1:<port>" + pathAndQuery.
Text Address(std::string_view pathAndQuery);

// One request as the service received it.
struct LoggedRequest {
  Text requestLine;
  // Header lines in the order they were sent, without their line breaks.
  std::vector<Text> headerLines;
  Text body;

  // The first header line's value (after the colon and its blanks) whose
  // name matches, ignoring case; empty when there is none.
  Text Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// Every logged request whose request line contains `marker`, oldest first.
std::vector<LoggedRequest> RequestsContaining(std::string_view marker);

// How many connections began with a TLS handshake (logged, never answered).
std::size_t TlsHandshakes();

// The bytes of a pattern body: byte i is i % 251.
Bytes PatternBytes(std::size_t start, std::size_t count);

// Percent-encodes a UTF-8 or ASCII text for a query value.
Text QueryValue(std::string_view text);

}  // namespace fake_service

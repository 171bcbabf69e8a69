// Feeds arbitrary bytes to JsonDocument whole and in pieces, in strict,
// lenient and naming mode, then queries, writes out, re-reads and edits the
// result. Input layout: one mode byte (bit 1 strict, bit 2 naming mode), one
// byte that seeds the piece sizes, then the JSON bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_document.h"
#include "net/code_page.h"
#include "reference_queries.h"

namespace {

// Nodes looked at one by one; larger inputs still parse in full.
constexpr std::int32_t kNodesChecked = 200;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "json_document_fuzz: %s\n", what);
  std::abort();
}

std::vector<JsonNode> Nodes(const JsonDocument& document) {
  std::vector<JsonNode> nodes;
  document.CopyAllNodes(nodes);
  return nodes;
}

struct ErrorState {
  std::int32_t code = 0;
  Text message;
  std::int32_t position = 0;
  std::int32_t line = 0;
  std::int32_t column = 0;
  bool operator==(const ErrorState&) const = default;
};

ErrorState Error(const JsonDocument& document) {
  ErrorState error;
  error.code = document.GetError(&error.message, &error.position, &error.line, &error.column);
  return error;
}

// Piece sizes from a small generator, so a seed gives the same split again.
std::vector<std::string_view> Split(std::string_view input, std::uint32_t seed) {
  std::vector<std::string_view> pieces;
  std::uint32_t state = seed * 2654435761u + 1;
  while (!input.empty()) {
    state = state * 1664525u + 1013904223u;
    const std::size_t size = std::min<std::size_t>(input.size(), 1 + (state >> 16) % 17);
    pieces.push_back(input.substr(0, size));
    input.remove_prefix(size);
  }
  return pieces;
}

void CheckPiecesMatchWhole(const JsonDocument& whole, std::string_view input, bool strict,
                           bool naming, std::uint32_t seed) {
  JsonDocument pieces;
  pieces.ParseText("", strict, naming);
  for (const std::string_view piece : Split(input, seed)) pieces.AddJsonText(piece, strict, naming);
  Require(Nodes(pieces) == Nodes(whole), "pieces and whole give different node tables");
  Require(Error(pieces) == Error(whole), "pieces and whole give different errors");
  Require(pieces.IsComplete() == whole.IsComplete(), "pieces and whole differ in completeness");
}

// Every indexed query against the plain scan that defines it.
void CheckQueries(const JsonDocument& document, std::string_view extraPath) {
  const std::vector<JsonNode> nodes = Nodes(document);
  const std::int32_t count = document.GetNodeCount();
  const std::int32_t checked = std::min(count, kNodesChecked);
  for (std::int32_t index = 1; index <= checked; ++index) {
    const Text path = document.GetNodePath(index);
    Require(document.FindNode(path) == reference::FindNode(nodes, path), "FindNode by path");
    Require(document.FindNode(path, index) == reference::FindNode(nodes, path, index),
            "FindNode from a start");
    Require(document.FindNode(path, index, true) == reference::FindNode(nodes, path, index, true),
            "FindNode from a start, scanning from there");
    const JsonNode& node = nodes[index - 1];
    if (node.type != kJsonObject && node.type != kJsonArray) {
      Require(document.GetMemberCount({}, index) == reference::MemberCount(nodes, index),
              "GetMemberCount");
    }
    Require(document.GetDescendantCount({}, index) == reference::DescendantCount(nodes, index),
            "GetDescendantCount");
    for (std::int32_t position = 0; position < 3; ++position) {
      Require(document.GetChildIndex({}, index, position) ==
                  reference::ChildIndex(nodes, index, position),
              "GetChildIndex");
    }
    for (std::int32_t levels = 1; levels < 4; ++levels) {
      Require(document.GetAncestorIndex({}, index, levels) ==
                  reference::AncestorIndex(nodes, index, levels),
              "GetAncestorIndex");
    }
    Require(document.GetSiblingPosition({}, index) == reference::SiblingPosition(nodes, index),
            "GetSiblingPosition");
    document.GetValue({}, index, nullptr, true);
  }
  // The input's own bytes can name a node like this; only a path that is
  // really missing counts the top level.
  const std::string_view missing = "\x01missing";
  if (reference::FindNode(nodes, missing) == 0) {
    Require(document.GetMemberCount(missing) == reference::MemberCount(nodes, 0),
            "GetMemberCount of a missing path");
  }
  // Paths made of the input's own bytes, looked up after each other so each
  // lookup may resume where the one before it stopped.
  for (std::size_t cut = 0; cut < extraPath.size() && cut < 64; cut += 7) {
    const std::string_view path = extraPath.substr(cut, 24);
    Require(document.FindNode(path) == reference::FindNode(nodes, path), "FindNode of input bytes");
  }
}

bool IsWholeGbk(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x81 || byte == 0xFF) continue;
    if (at + 1 == text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[++at]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

void CheckOutput(const JsonDocument& document, bool strict, bool naming) {
  // What the output of node 1 must read back to: its subtree, which in
  // naming mode is the first top-level member alone. An undetermined value
  // is written between quotes as it was read, quotes in it included, so only
  // subtrees without one are sure to read back.
  std::vector<JsonNode> written;
  document.CopySubtree({}, 1, written);
  bool clean = document.GetError() == 0 && document.IsComplete();
  for (JsonNode& node : written) {
    clean = clean && node.type != kJsonUndetermined;
    // A missing value, read leniently, is written as null.
    if (node.type == kJsonNull) node.value = "null";
  }
  for (const bool formatted : {false, true}) {
    Text json;
    document.GetJsonText({}, 1, json, formatted);
    JsonDocument again;
    again.ParseText(json, false, naming);
    if (clean) {
      Require(again.GetError() == 0, "the output of a document read without error reads back");
      Require(Nodes(again) == written, "the output reads back to the node's subtree");
    }
    if (strict && !naming && clean) {
      JsonDocument strictAgain;
      Require(strictAgain.ParseText(json, true) == 0, "a strict document's output reads back");
      Require(Nodes(strictAgain) == Nodes(document), "output reads back to the same table");
    }
  }
  const std::vector<JsonNode> nodes = Nodes(document);
  for (std::size_t at = 0; at < nodes.size() && at < 32; ++at) {
    const Text& value = nodes[at].value;
    if (!IsWholeGbk(value)) continue;
    Require(JsonDocument::UnescapeText(JsonDocument::EscapeText(value, false, true)) == value,
            "escaped text decodes back");
    // \u escapes carry characters, so only text the converter takes back
    // unchanged can come back byte for byte.
    if (FromWide(ToWide(value, kCodePageGbk), kCodePageGbk) == value) {
      Require(JsonDocument::UnescapeText(JsonDocument::EscapeText(value, true, false)) == value,
              "text escaped with \\u escapes decodes back");
    }
  }
}

void CheckEditing(JsonDocument document, std::string_view input, std::uint32_t seed) {
  const std::int32_t count = document.GetNodeCount();
  if (count == 0) return;
  const auto pick = [&](std::uint32_t salt) {
    return static_cast<std::int32_t>((seed * 31u + salt) % static_cast<std::uint32_t>(count)) + 1;
  };
  const std::string_view snippet = input.substr(0, std::min<std::size_t>(input.size(), 40));
  document.SetValue({}, pick(1), snippet, static_cast<std::int32_t>(seed % 5),
                    static_cast<std::int32_t>(seed % 8));
  if (document.GetNodeCount() > 0) document.AddNode({}, pick(2), seed & 1, seed % 6, snippet);
  if (document.GetNodeCount() > 0) document.SetNodeName({}, pick(3), snippet.substr(0, 4));
  if (document.GetNodeCount() > 0) {
    document.SetNodeName({}, pick(4), std::to_string(seed % 5));
  }
  if (document.GetNodeCount() > 0) document.SetJsonText({}, pick(5), snippet, seed & 2);
  if (document.GetNodeCount() > 0) {
    const JsonDocument copy = document;
    document.ReplaceNode({}, pick(6), copy, seed & 4);
  }
  if (document.GetNodeCount() > 0) document.DeleteNode({}, pick(7));
  CheckQueries(document, snippet);
  std::vector<JsonNode> held;
  if (document.GetNodeCount() > 0) {
    const std::int32_t node = pick(8) <= document.GetNodeCount() ? pick(8) : 1;
    const std::vector<JsonNode> before = Nodes(document);
    document.SwapSubtree({}, node, held);
    document.SwapSubtree({}, node, held);
    Require(Nodes(document) == before, "a second subtree exchange brings the records back");
    JsonDocument extracted;
    document.ExtractSubtree({}, node, extracted);
    CheckQueries(extracted, {});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool strict = (data[0] & 1) != 0;
  const bool naming = (data[0] & 2) != 0;
  const std::uint32_t seed = data[1];
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  JsonDocument whole;
  whole.ParseText(input, strict, naming);
  CheckPiecesMatchWhole(whole, input, strict, naming, seed);
  CheckQueries(whole, input);
  CheckOutput(whole, strict, naming);
  CheckEditing(whole, input, seed);
  return 0;
}

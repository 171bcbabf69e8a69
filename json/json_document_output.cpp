// Writing a node and its subtree back out as JSON text.
#include <cstdio>

#include "json/json_document.h"
#include "json/json_text.h"
#include "net/code_page.h"
#include "net/text_encoding.h"
#include "net/text_search.h"

namespace {

// Formatted output ends each line with a carriage return and a line feed.
constexpr std::string_view kCrLf = "\r\n";

void AppendTabs(Text& json, std::int32_t count) {
  if (count > 0) json.append(static_cast<std::size_t>(count), '\t');
}

void AppendUnicodeEscapes(Text& escaped, std::string_view character) {
  const WideText wide = ToWide(character, kCodePageGbk);
  if (wide.empty()) {  // nothing the converter could read: keep the bytes
    escaped.append(character);
    return;
  }
  for (const char16_t unit : wide) {
    char digits[7];
    std::snprintf(digits, sizeof digits, "\\u%04X", static_cast<unsigned>(unit));
    escaped += digits;
  }
}

}  // namespace

// Writes the resolved node's subtree in table order, opening a bracket as each container appears
// and closing brackets when depth falls. It returns the number of nodes written, or 0 when nothing
// is found.
std::int32_t JsonDocument::GetJsonText(std::string_view path, std::int32_t nodeIndex, Text& json,
                                       bool formatted, std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return 0;
  const std::int32_t end = SubtreeEnd(index);
  const std::int64_t baseDepth = At(index).depth;
  std::int64_t expectedDepth = baseDepth;  // depth of the next child
  std::int32_t nesting = 0;
  std::vector<bool> openIsArray;
  bool separatorDue = false;
  Text text;

  const auto closeOne = [&] {
    --nesting;
    if (formatted) {
      text += kCrLf;
      AppendTabs(text, nesting);
    }
    text += openIsArray.back() ? ']' : '}';
    openIsArray.pop_back();
  };

  for (std::int32_t at = index; at < end; ++at) {
    const JsonNode& node = At(at);
    // A drop in depth closes one container per level. Example: under a root at depth 1, after an
    // object at depth 2 and its children at depth 3, a node at depth 2 closes one brace and
    // expectedDepth returns to 2.
    if (node.depth < expectedDepth) {
      for (std::int64_t close = expectedDepth - node.depth; close > 0 && !openIsArray.empty();
           --close) {
        closeOne();
      }
      expectedDepth = baseDepth + nesting;
      // The node follows the closed container as its sibling, even when that
      // container was empty or ended with a container.
      separatorDue = true;
    }
    if (separatorDue) {
      text += ',';
      if (formatted) text += kCrLf;
    }
    if (formatted) AppendTabs(text, nesting);
    // The name is written whenever parentKind says member, the start node included, so a member's
    // output begins with its name.
    if (node.parentKind == kJsonInObject) {
      text += '"';
      text += node.name;
      text += "\":";
      if (formatted) text += '\t';
    }
    if (node.type == kJsonObject || node.type == kJsonArray) {
      const bool isArray = node.type == kJsonArray;
      openIsArray.push_back(isArray);
      ++nesting;
      // A container after a name gets its bracket on a new line at the outer indent.
      if (formatted && !text.empty()) {
        text += kCrLf;
        AppendTabs(text, nesting - 1);
      }
      text += isArray ? '[' : '{';
      if (formatted) text += kCrLf;
      separatorDue = false;
      ++expectedDepth;
      continue;
    }
    switch (node.type) {
      case kJsonNull:
        text += "null";
        break;
      case kJsonLogical:
        text += LowerAscii(node.value);
        break;
      case kJsonNumber:
        text += node.value;
        break;
      default:  // text and undetermined values are stored escaped already
        text += '"';
        text += node.value;
        text += '"';
        break;
    }
    separatorDue = true;
  }
  while (!openIsArray.empty()) closeOne();
  // A single node, a leaf or an empty container, ends with a line break.
  if (end - index == 1) text += kCrLf;
  json = std::move(text);
  return end - index;
}

Text JsonDocument::EscapeText(std::string_view text, bool unicodeEscape, bool escapeSlash) {
  Text escaped;
  // Room for about one escape per eight bytes is reserved before the string has to grow.
  escaped.reserve(text.size() + text.size() / 8 + 2);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = GbkCharacterLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    // A byte of 0x80 or above is taken as a whole character even when the length given is 1.
    if (length == 2 || byte >= 0x80) {
      // A whole character: its trail byte may look like a backslash or a
      // letter and must stay with it.
      if (unicodeEscape) {
        AppendUnicodeEscapes(escaped, text.substr(at, length));
      } else {
        escaped.append(text.substr(at, length));
      }
      at += length;
      continue;
    }
    switch (byte) {
      case '\b':
        escaped += "\\b";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\f':
        escaped += "\\f";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '"':
        escaped += "\\\"";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      case '/':
        // The slash is escaped only when asked; JSON allows either form.
        escaped += escapeSlash ? "\\/" : "/";
        break;
      // Every other byte is copied unchanged, including control bytes below 0x20 that have no case
      // above.
      default:
        escaped += static_cast<char>(byte);
        break;
    }
    ++at;
  }
  return escaped;
}

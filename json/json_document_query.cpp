// Finding nodes by path or index and reading their values, counts and
// relatives. Every walk steps over whole subtrees with the subtree index.
#include <algorithm>
#include <array>

#include "json/json_document.h"
#include "json/json_path_parts.h"
#include "json/json_text.h"
#include "net/code_page.h"
#include "net/number_text.h"

std::int32_t JsonDocument::ResolveNode(std::string_view path, std::int32_t nodeIndex) const {
  return IsValidIndex(nodeIndex) ? nodeIndex : FindNode(path);
}

// The scan keeps a match level g: the ancestors at levels 1 to g - 1 of the
// node being looked at matched the first g - 1 components. A node deeper
// than g, and the subtree of a node whose name does not match, can never
// match, so the scan steps over their subtrees in one move.
std::int32_t JsonDocument::FindNode(std::string_view path, std::int32_t start,
                                    bool fromStart) const {
  const std::int32_t count = GetNodeCount();
  if (count == 0 || start > count) return 0;
  if (start <= 1 && path.empty()) return 1;
  const JsonPathParts parts(path);
  const bool fromTop = !(start > 1 && fromStart);
  if (fromTop && UsePathIndex()) return FindByPathIndex(parts, start);
  const auto partCount = static_cast<std::int64_t>(parts.size());
  std::int32_t index = 2;
  std::int64_t level = 1;
  LookupMemo& memo = lookupMemo_;
  if (fromTop) {
    // Resume at the first match of the longest shared leading chain, short
    // of the last component.
    const std::size_t limit = std::min(memo.firstMatch.size(), parts.size() - 1);
    std::size_t known = 0;
    while (known < limit && memo.parts[known] == *parts.At(known + 1)) ++known;
    if (known > 0) {
      index = memo.firstMatch[known - 1];
      level = static_cast<std::int64_t>(known);
    }
    // The components differ at the level after them. When the last lookup
    // found element [j] there, as a child of the node matched above, in an
    // array labelled in order, element [k > j] cannot come before it.
    if (known >= 1 && known < memo.firstMatch.size() && known < parts.size()) {
      const std::int32_t previous = memo.firstMatch[known];
      const std::int32_t array = ParentOf(previous);
      if (array == memo.firstMatch[known - 1] && childrenInOrder_[array - 1] != 0) {
        const auto before = json_text::LabelNumber(memo.parts[known]);
        const auto wanted = json_text::LabelNumber(*parts.At(static_cast<std::int64_t>(known) + 1));
        if (before && wanted && *before < *wanted) {
          index = SubtreeEnd(previous);
          level = static_cast<std::int64_t>(known) + 1;
        }
      }
    }
    memo.firstMatch.resize(known);
    memo.parts.resize(parts.size());
    for (std::size_t part = known; part < parts.size(); ++part) {
      memo.parts[part].assign(*parts.At(static_cast<std::int64_t>(part) + 1));
    }
  } else {
    index = start;
    level = 2;
  }
  std::int32_t found = 0;
  std::int64_t steps = 0;
  for (; index <= count; ++steps) {
    const JsonNode& node = At(index);
    const std::int64_t nodeLevel = static_cast<std::int64_t>(node.depth) - 1;
    if (nodeLevel <= 0) {  // a top-level member of the naming mode
      if (parts.IsSingleEmpty() && index >= start) {
        found = index;
        break;
      }
      ++index;
      continue;
    }
    if (nodeLevel > level) {
      index = SubtreeEnd(index);
      continue;
    }
    level = nodeLevel;
    const std::optional<std::string_view> part = parts.At(level);
    if (part && node.name == *part) {
      if (fromTop && static_cast<std::size_t>(level) == memo.firstMatch.size() + 1) {
        memo.firstMatch.push_back(index);
      }
      if (level < partCount) {
        ++level;
        ++index;
        continue;
      }
      if (index >= start) {
        found = index;
        break;
      }
    } else if (part && IsPastWantedElement(index, *part)) {
      index = SubtreeEnd(ParentOf(index));
      continue;
    }
    index = SubtreeEnd(index);
  }
  scanSteps_ += steps;
  return found;
}

// In an array labelled in order only the k-th element is called [k], and
// nothing else: once the scan is past it, no later element can match.
bool JsonDocument::IsPastWantedElement(std::int32_t index, std::string_view wanted) const {
  const std::int32_t parent = ParentOf(index);
  if (parent == 0 || childrenInOrder_[parent - 1] == 0 ||
      static_cast<std::int64_t>(At(parent).depth) + 1 != At(index).depth) {
    return false;
  }
  const std::optional<std::int32_t> wantedNumber = json_text::LabelNumber(wanted);
  if (!wantedNumber || *wantedNumber >= childCount_[parent - 1]) return true;
  const std::optional<std::int32_t> number = json_text::LabelNumber(At(index).name);
  return number && *number > *wantedNumber;
}

Text JsonDocument::GetValue(std::string_view path, std::int32_t nodeIndex, std::int32_t* type,
                            bool decode, std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) {
    if (type) *type = kJsonUndetermined;
    return {};
  }
  const JsonNode& node = At(index);
  if (type) *type = node.type;
  if (!decode) return node.value;
  switch (node.type) {
    case kJsonText:
      return UnescapeText(node.value);
    case kJsonLogical:
      return json_text::ToLowerCase(node.value);
    case kJsonObject:
    case kJsonArray:
      return node.value.size() >= 4 ? node.value.substr(2, node.value.size() - 4) : Text();
    default:
      return node.value;
  }
}

JsonNode JsonDocument::GetNode(std::string_view path, std::int32_t nodeIndex,
                               std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  return index != 0 ? At(index) : JsonNode();
}

std::int32_t JsonDocument::GetMemberCount(std::string_view path, std::int32_t nodeIndex,
                                          std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index != 0 && (At(index).type == kJsonObject || At(index).type == kJsonArray)) {
    return json_text::CountInCountText(At(index).value);
  }
  // Anything else counts the nodes one level below it, or the top level.
  const std::int64_t childDepth = index != 0 ? static_cast<std::int64_t>(At(index).depth) + 1 : 1;
  std::int32_t members = 0;
  for (std::int32_t child = index + 1; child <= GetNodeCount(); child = SubtreeEnd(child)) {
    const std::int32_t depth = At(child).depth;
    if (depth < childDepth) break;
    if (depth == childDepth) ++members;
  }
  return members;
}

std::int32_t JsonDocument::GetDescendantCount(std::string_view path,
                                              std::optional<std::int32_t> nodeIndex,
                                              std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex.value_or(0));
  if (outIndex) *outIndex = index;
  if (index == 0) return nodeIndex && !nodes_.empty() ? GetNodeCount() - 1 : 0;
  if (At(index).type != kJsonObject && At(index).type != kJsonArray) return 0;
  return SubtreeEnd(index) - index - 1;
}

std::int32_t JsonDocument::GetChildIndex(std::string_view path, std::int32_t nodeIndex,
                                         std::int32_t position, std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0 || nodeIndex < 0) return 0;
  const std::int64_t childDepth = static_cast<std::int64_t>(At(index).depth) + 1;
  std::int32_t seen = 0;
  for (std::int32_t child = index + 1; child < SubtreeEnd(index); child = SubtreeEnd(child)) {
    if (At(child).depth == childDepth && seen++ == position) return child;
  }
  return 0;
}

std::int32_t JsonDocument::GetAncestorIndex(std::string_view path, std::int32_t nodeIndex,
                                            std::int32_t levels, std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (levels == 0) return index;
  if (index < 2 || levels < 0) return 0;
  std::int32_t ancestor = index;
  for (std::int32_t level = 0; level < levels && ancestor != 0; ++level) {
    ancestor = ParentOf(ancestor);
  }
  return ancestor;
}

std::int32_t JsonDocument::GetSiblingPosition(std::string_view path, std::int32_t nodeIndex,
                                              std::int32_t* outIndex) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return path.empty() ? -1 : 0;
  // Every node between the parent and this one is at least as deep as it.
  const std::int32_t depth = At(index).depth;
  std::int32_t earlier = 0;
  for (std::int32_t sibling = ParentOf(index) + 1; sibling < index; sibling = SubtreeEnd(sibling)) {
    if (At(sibling).depth == depth) ++earlier;
  }
  return earlier;
}

Text JsonDocument::GetNodePath(std::int32_t nodeIndex) const {
  if (nodeIndex < 2 || nodeIndex > GetNodeCount()) return {};
  std::vector<std::string_view> pieces;  // innermost first
  std::int32_t node = nodeIndex;
  for (std::int32_t parent = ParentOf(node); parent != 0; node = parent, parent = ParentOf(node)) {
    pieces.push_back(At(node).name);
    if (At(parent).type == kJsonObject && ParentOf(parent) != 0) pieces.push_back(".");
  }
  Text path;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) path += *piece;
  return path;
}

std::int32_t JsonDocument::CopyAllNodes(std::vector<JsonNode>& nodes) const {
  nodes = nodes_;
  return GetNodeCount();
}

std::int32_t JsonDocument::取全部节点_交换变量(std::vector<JsonNode>& nodes) {
  nodes_.swap(nodes);
  RebuildIndex();
  return static_cast<std::int32_t>(nodes.size());
}

std::int32_t JsonDocument::CopySubtree(std::string_view path, std::int32_t nodeIndex,
                                       std::vector<JsonNode>& nodes, bool includeSelf) const {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (index == 0) {
    nodes.clear();
    return 0;
  }
  const std::int32_t first = includeSelf ? index : index + 1;
  const std::int32_t count = GetDescendantCount({}, index) + (includeSelf ? 1 : 0);
  nodes.assign(nodes_.begin() + (first - 1), nodes_.begin() + (first - 1 + count));
  return count;
}

std::int32_t JsonDocument::SwapSubtree(std::string_view path, std::int32_t nodeIndex,
                                       std::vector<JsonNode>& nodes, bool includeSelf) {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (index == 0) return 0;
  // The subtree is taken by depth, not by type: the records the document
  // holds after a first exchange have no container type, and the second
  // exchange must still bring every record back.
  const std::int32_t first = includeSelf ? index : index + 1;
  const std::int32_t count = SubtreeEnd(index) - first;
  if (nodes.size() < static_cast<std::size_t>(count)) nodes.resize(count);
  for (std::int32_t offset = 0; offset < count; ++offset) {
    JsonNode& own = At(first + offset);
    nodes[offset].depth = own.depth;
    std::swap(nodes[offset], own);
  }
  RebuildIndex();  // the names changed
  return count;
}

std::int32_t JsonDocument::ExtractSubtree(std::string_view path, std::int32_t nodeIndex,
                                          JsonDocument& target) const {
  std::vector<JsonNode> nodes;
  const std::int32_t count = CopySubtree(path, nodeIndex, nodes, true);
  if (count == 0) return 0;
  const std::int32_t shift = 1 - nodes.front().depth;
  for (JsonNode& node : nodes) node.depth += shift;
  target.Reset();
  target.取全部节点_交换变量(nodes);
  return count;
}

Text JsonDocument::UnescapeText(std::string_view text) {
  Text plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = json_text::CharacterLength(text, at);
    if (length == 2 || text[at] != '\\') {  // a trail byte may be a backslash
      plain.append(text.substr(at, length));
      at += length;
      continue;
    }
    if (at + 1 == text.size()) break;  // an escape left open writes nothing
    if (json_text::CharacterLength(text, at + 1) == 2) {
      plain += '\\';
      plain.append(text.substr(at + 1, 2));
      at += 3;
      continue;
    }
    const char escaped = text[at + 1];
    at += 2;
    switch (escaped) {
      case '"':
      case '/':
      case '\\':
        plain += escaped;
        break;
      case 'b':
        plain += '\b';
        break;
      case 'f':
        plain += '\f';
        break;
      case 'n':
        plain += '\n';
        break;
      case 'r':
        plain += '\r';
        break;
      case 't':
        plain += '\t';
        break;
      case 'u': {
        char16_t unit = 0;
        std::size_t digits = 0;
        for (; digits < 4 && at + digits < text.size(); ++digits) {
          const int value = HexValue(static_cast<unsigned char>(text[at + digits]));
          if (value < 0) break;
          unit = static_cast<char16_t>(unit * 16 + value);
        }
        if (digits == 4) {
          plain += FromWide(std::u16string_view(&unit, 1), kCodePageGbk);
          at += 4;
        } else if (at + digits == text.size()) {
          at = text.size();  // left open at the end
        } else {
          plain += "\\u";  // the digits and the byte after them are read again as they are
        }
        break;
      }
      default:
        plain += '\\';
        plain += escaped;
        break;
    }
  }
  return plain;
}

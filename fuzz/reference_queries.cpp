/*
 * Answers each node query by a plain scan of a node vector, using only the depths and names of its
 * 1-based entries, so the document's indexed answers can be compared with it. FindNode normalizes
 * the path, splits it into components and walks the table while tracking how many leading
 * components the current branch has matched. The counting queries scan forward or backward from a
 * node until a smaller depth shows they have left its subtree or reached its parent.
 */
#include "reference_queries.h"

#include <string>

namespace reference {

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos;
       at = found + from.size()) {
    result.append(text, at, found - at);
    result.append(to);
  }
  result.append(text, at);
  return result;
}

const JsonNode& At(const Nodes& nodes, std::int32_t index) {
  return nodes[index - 1];
}

std::int32_t Count(const Nodes& nodes) {
  return static_cast<std::int32_t>(nodes.size());
}

bool IsContainer(const JsonNode& node) {
  return node.type == kJsonObject || node.type == kJsonArray;
}

}  // namespace

std::int32_t FindNode(const Nodes& nodes, std::string_view path, std::int32_t start,
                      bool fromStart) {
  const std::int32_t count = Count(nodes);
  if (count == 0 || start > count) return 0;
  if (start <= 1 && path.empty()) return 1;
  // Both forms of an element step become one: "results[0].x" and "results.[0].x" both turn into
  // "results.[0].x".
  const std::string normal = ReplaceAll(ReplaceAll(std::string(path), ".[", "["), "[", ".[");
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t dot; (dot = normal.find('.', begin)) != std::string::npos; begin = dot + 1) {
    parts.push_back(normal.substr(begin, dot - begin));
  }
  parts.push_back(normal.substr(begin));
  // A path that starts with "." or "[" leaves an empty first part, which is dropped; an empty path
  // ends up as one empty part, and that part matches only a top-level node.
  if (parts.front().empty()) parts.erase(parts.begin());
  if (parts.empty()) parts.emplace_back();
  const auto m = static_cast<std::int64_t>(parts.size());
  // g is the 1-based path component being matched.
  std::int32_t index = 2;
  std::int64_t g = 1;
  if (start > 1 && fromStart) {
    index = start;
    g = 2;
  }
  while (index <= count) {
    const std::int64_t level = static_cast<std::int64_t>(At(nodes, index).depth) - 1;
    if (level <= 0) {
      if (m == 1 && parts[0].empty() && index >= start) return index;
      ++index;
      continue;
    }
    if (level > g) {
      ++index;
      continue;
    }
    // Leaving a matched branch drops g to this node's level and tests the same node again there.
    // In {"a":1,"b":[true,"x"]}, the path "b.[1]" matches b at node 3, which moves g to 2; the
    // scan then skips [0] at node 4 and returns node 5.
    if (level < g) {
      g = level;
      continue;  // the same node again
    }
    if (g <= m && At(nodes, index).name == parts[static_cast<std::size_t>(g - 1)]) {
      if (g < m) {
        ++g;
      } else if (index >= start) {
        return index;
      }
    }
    ++index;
  }
  return 0;
}

std::int32_t MemberCount(const Nodes& nodes, std::int32_t index) {
  // Index 0 counts the depth-1 nodes; otherwise the children sit one level below the node, and the
  // first shallower node ends its subtree.
  const std::int64_t d = index != 0 ? static_cast<std::int64_t>(At(nodes, index).depth) + 1 : 1;
  std::int32_t members = 0;
  for (std::int32_t at = index + 1; at <= Count(nodes); ++at) {
    const std::int64_t depth = At(nodes, at).depth;
    if (depth < d) break;
    if (depth == d) ++members;
  }
  return members;
}

std::int32_t DescendantCount(const Nodes& nodes, std::int32_t index) {
  if (!IsContainer(At(nodes, index))) return 0;
  std::int32_t descendants = 0;
  for (std::int32_t at = index + 1;
       at <= Count(nodes) && At(nodes, at).depth > At(nodes, index).depth; ++at) {
    ++descendants;
  }
  return descendants;
}

std::int32_t ChildIndex(const Nodes& nodes, std::int32_t index, std::int32_t position) {
  const std::int64_t d = static_cast<std::int64_t>(At(nodes, index).depth) + 1;
  std::int32_t seen = 0;
  for (std::int32_t at = index + 1; at <= Count(nodes); ++at) {
    const std::int64_t depth = At(nodes, at).depth;
    if (depth > d) continue;
    if (depth < d) return 0;
    // position counts from 0; grandchildren are passed over.
    if (seen++ == position) return at;
  }
  return 0;
}

std::int32_t AncestorIndex(const Nodes& nodes, std::int32_t index, std::int32_t levels) {
  if (levels == 0) return index;
  if (index < 2) return 0;
  std::int32_t reference = At(nodes, index).depth;
  std::int32_t found = 0;
  for (std::int32_t at = index - 1; at >= 1; --at) {
    // Each earlier node shallower than the last ancestor found is the next ancestor up.
    if (At(nodes, at).depth < reference) {
      if (++found == levels) return at;
      reference = At(nodes, at).depth;
    }
  }
  return 0;
}

std::int32_t SiblingPosition(const Nodes& nodes, std::int32_t index) {
  std::int32_t earlier = 0;
  for (std::int32_t at = index - 1; at >= 1; --at) {
    const std::int32_t depth = At(nodes, at).depth;
    // The first shallower node is the parent, so only the siblings after it are counted.
    if (depth < At(nodes, index).depth) break;
    if (depth == At(nodes, index).depth) ++earlier;
  }
  return earlier;
}

}  // namespace reference

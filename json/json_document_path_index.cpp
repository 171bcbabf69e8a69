// The path index that lookups switch to when scanning would cost too much.
#include <algorithm>

#include "json/json_document.h"
#include "json/json_path_parts.h"

namespace {

// Lookups may visit this many nodes in all (since the table last changed)
// before the index is built: reading every app of an ordinary answer visits
// a node or two per node of the table.
std::int64_t ScanBudget(std::int32_t nodeCount) {
  return 8 * static_cast<std::int64_t>(nodeCount) + 64;
}

}  // namespace

bool JsonDocument::UsePathIndex() const {
  if (pathIndexBuilt_) return true;
  if (pathIndexRefused_ || scanSteps_ <= ScanBudget(GetNodeCount())) return false;
  pathIndexBuilt_ = BuildPathIndex();
  pathIndexRefused_ = !pathIndexBuilt_;
  return pathIndexBuilt_;
}

// Chains of names are what a scan matches only where depths form a tree as
// the parser writes them: the first node at depth 1, every other at depth 1
// or more and at most one deeper than the node before it. A table exchanged
// in by hand may be anything else, and is scanned.
bool JsonDocument::BuildPathIndex() const {
  const std::int32_t count = GetNodeCount();
  if (count == 0 || At(1).depth != 1) return false;
  std::int32_t deepest = 1;
  for (std::int32_t node = 2; node <= count; ++node) {
    const std::int32_t depth = At(node).depth;
    if (depth < 1 || depth > At(node - 1).depth + 1) return false;
    deepest = std::max(deepest, depth);
  }

  PathIndex index;
  // Entries of depth d start at depthStart[d - 2], in document order for now.
  std::vector<std::int32_t> perDepth(static_cast<std::size_t>(deepest) - 1, 0);
  for (std::int32_t node = 2; node <= count; ++node) {
    const std::int32_t depth = At(node).depth;
    if (depth == 1) {
      index.topLevel.push_back(node);
    } else {
      ++perDepth[static_cast<std::size_t>(depth) - 2];
    }
  }
  index.depthStart.assign(1, 0);
  for (const std::int32_t nodes : perDepth)
    index.depthStart.push_back(index.depthStart.back() + nodes);
  index.entries.resize(static_cast<std::size_t>(index.depthStart.back()));
  std::vector<std::int32_t> next(index.depthStart.begin(), index.depthStart.end() - 1);
  for (std::int32_t node = 2; node <= count; ++node) {
    const std::int32_t depth = At(node).depth;
    if (depth >= 2) index.entries[static_cast<std::size_t>(next[depth - 2]++)] = {0, node};
  }

  // Depth by depth, so that every parent's chain is known.
  std::vector<std::int32_t> chainOf(static_cast<std::size_t>(count) + 1, -1);
  for (std::int32_t depth = 2; depth <= deepest; ++depth) {
    const auto first = index.entries.begin() + index.depthStart[depth - 2];
    const auto last = index.entries.begin() + index.depthStart[depth - 1];
    for (auto entry = first; entry != last; ++entry) {
      entry->parentChain =
          depth == 2 ? -1 : chainOf[static_cast<std::size_t>(ParentOf(entry->node))];
    }
    std::sort(first, last, [this](const PathIndexEntry& a, const PathIndexEntry& b) {
      if (a.parentChain != b.parentChain) return a.parentChain < b.parentChain;
      const int order = At(a.node).name.compare(At(b.node).name);
      return order != 0 ? order < 0 : a.node < b.node;
    });
    std::int32_t chain = -1;
    for (auto entry = first; entry != last; ++entry) {
      if (entry == first || entry->parentChain != (entry - 1)->parentChain ||
          At(entry->node).name != At((entry - 1)->node).name) {
        chain = static_cast<std::int32_t>(entry - index.entries.begin());
      }
      chainOf[static_cast<std::size_t>(entry->node)] = chain;
    }
  }
  pathIndex_ = std::move(index);
  return true;
}

std::int32_t JsonDocument::FindByPathIndex(const JsonPathParts& parts, std::int32_t start) const {
  const std::int32_t first = std::max(start, 2);
  std::int32_t found = 0;
  // A depth-1 node after the first (a top-level member of the naming mode)
  // answers the single empty component, whatever its name.
  if (parts.IsSingleEmpty()) {
    const auto top =
        std::lower_bound(pathIndex_.topLevel.begin(), pathIndex_.topLevel.end(), first);
    if (top != pathIndex_.topLevel.end()) found = *top;
  }
  std::int32_t chain = -1;
  const auto components = static_cast<std::int64_t>(parts.size());
  for (std::int64_t level = 1; level <= components; ++level) {
    const std::int64_t depth = level + 1;
    if (depth - 1 >= static_cast<std::int64_t>(pathIndex_.depthStart.size())) break;
    const auto begin = pathIndex_.entries.begin() + pathIndex_.depthStart[depth - 2];
    const auto end = pathIndex_.entries.begin() + pathIndex_.depthStart[depth - 1];
    const std::string_view name = *parts.At(level);
    // Entries ordered before (chain, name), and those up to and including it.
    const auto before = [&](const PathIndexEntry& entry) {
      if (entry.parentChain != chain) return entry.parentChain < chain;
      return std::string_view(At(entry.node).name) < name;
    };
    const auto upTo = [&](const PathIndexEntry& entry) {
      if (entry.parentChain != chain) return entry.parentChain < chain;
      return std::string_view(At(entry.node).name) <= name;
    };
    const auto groupFirst = std::partition_point(begin, end, before);
    const auto groupEnd = std::partition_point(groupFirst, end, upTo);
    if (groupFirst == groupEnd) break;
    if (level < components) {
      chain = static_cast<std::int32_t>(groupFirst - pathIndex_.entries.begin());
      continue;
    }
    const auto hit = std::partition_point(
        groupFirst, groupEnd, [first](const PathIndexEntry& entry) { return entry.node < first; });
    if (hit != groupEnd && (found == 0 || hit->node < found)) found = hit->node;
  }
  return found;
}

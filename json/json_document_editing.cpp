// Changing values, adding, deleting, renaming, moving and replacing nodes.
// Every change of the table ends with a rebuild of the subtree index.
#include <algorithm>

#include "json/json_document.h"
#include "json/json_text.h"

namespace {

// A new leaf for padding arrays or for a new member. Its value text and its type both say null,
// and depth and parentKind place it in the table.
JsonNode NullNode(Text name, std::int32_t depth, std::uint8_t parentKind) {
  JsonNode node;
  node.name = std::move(name);
  node.value = "null";
  node.depth = depth;
  node.type = kJsonNull;
  node.parentKind = parentKind;
  return node;
}

// Only objects and arrays carry a count text in their value and own a subtree.
bool IsContainer(const JsonNode& node) {
  return node.type == kJsonObject || node.type == kJsonArray;
}

}  // namespace

// Hops from one subtree end to the next, so a grandchild's whole subtree is passed in one step,
// and counts the nodes visited that lie one level deeper. The depth is widened to 64 bits before
// adding one, so the largest int32 depth cannot overflow.
std::int32_t JsonDocument::CountChildren(std::int32_t index) const {
  const std::int64_t childDepth = static_cast<std::int64_t>(At(index).depth) + 1;
  std::int32_t children = 0;
  for (std::int32_t child = index + 1; child < SubtreeEnd(index); child = SubtreeEnd(child)) {
    if (At(child).depth == childDepth) ++children;
  }
  return children;
}

// A container's value holds its count as text, as the parser writes "{ 0 }" for a new object.
// Callers must keep it in step with the children after every change.
void JsonDocument::SetCountText(std::int32_t container, std::int32_t count) {
  At(container).value = json_text::CountText(At(container).type == kJsonArray, count);
}

// Labels the elements of an array [0], [1], ... in table order.
void JsonDocument::RelabelElements(std::int32_t array) {
  // Only direct children get labels; a nested array keeps its own numbering.
  const std::int64_t childDepth = static_cast<std::int64_t>(At(array).depth) + 1;
  std::int32_t number = 0;
  for (std::int32_t child = array + 1; child < SubtreeEnd(array); child = SubtreeEnd(child)) {
    if (At(child).depth != childDepth) continue;
    At(child).name = json_text::ElementLabel(number++);
    // parentKind is reset too, so a node that came from an object is written without a member
    // name.
    At(child).parentKind = kJsonInArray;
  }
  RebuildIndex();  // the index knows which arrays are labelled in order
}

// Removes the 1-based, end-exclusive range [first, end). With SubtreeEnd as end, a node and its
// descendants go together. Example: first 4 and end 7 erase vector slots 3 to 5.
void JsonDocument::EraseNodes(std::int32_t first, std::int32_t end) {
  nodes_.erase(nodes_.begin() + (first - 1), nodes_.begin() + (end - 1));
  RebuildIndex();
}

// Inserts before the 1-based position at; at equal to GetNodeCount() + 1 appends. The nodes are
// moved in as given, so their depths must already fit the place.
void JsonDocument::InsertNodes(std::int32_t at, std::vector<JsonNode> nodes) {
  nodes_.insert(nodes_.begin() + (at - 1), std::make_move_iterator(nodes.begin()),
                std::make_move_iterator(nodes.end()));
  RebuildIndex();
}

bool JsonDocument::SetValue(std::string_view path, std::int32_t nodeIndex, std::string_view value,
                            std::int32_t type, std::int32_t escapeOptions, std::int32_t* outIndex) {
  // ResolveNode yields 0 when nothing is found; outIndex receives that result either way.
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return false;
  // Any type code outside the range kJsonNumber to kJsonLogical falls back to detection from the
  // text.
  if (type < kJsonNumber || type > kJsonLogical) type = kJsonUndetermined;
  // A container given a value loses its descendants first; for a leaf the range is empty. The
  // reference is taken after the erase, which moves only nodes after index.
  EraseNodes(index + 1, SubtreeEnd(index));
  JsonNode& node = At(index);
  Text stored;
  // An explicit type stores the value as given, unchecked.
  if (type != kJsonUndetermined) {
    node.type = type;
    stored = value;
  } else if (node.type == kJsonText) {
    stored = value;
  } else {
    // Blanks are dropped and case folded before classifying: " 1E+5 " becomes "1e+5", a number; "
    // True" becomes "true", a logical value; anything else becomes text.
    Text compact;
    for (const char c : value) {
      if (!json_text::IsBlank(static_cast<unsigned char>(c))) compact += c;
    }
    stored = json_text::ToLowerCase(compact);
    if (IsNumberText(stored)) {
      node.type = kJsonNumber;
    } else if (stored == "true" || stored == "false") {
      node.type = kJsonLogical;
    } else {
      node.type = kJsonText;
    }
  }
  if (node.type == kJsonText && escapeOptions > 0) {
    stored = EscapeText(value, (escapeOptions & 2) != 0, (escapeOptions & 4) != 0);
  }
  node.value = std::move(stored);
  return true;
}

bool JsonDocument::DeleteNode(std::string_view path, std::int32_t nodeIndex,
                              std::int32_t* outIndex) {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return false;
  // Parent and label are read before the erase; the parent comes before the node, so its index
  // stays valid.
  const std::int32_t parent = ParentOf(index);
  const Text label = At(index).name;
  EraseNodes(index, SubtreeEnd(index));
  // A top-level node has no parent count to adjust.
  if (parent == 0) return true;
  if (At(parent).type == kJsonArray) {
    // The elements after the removed one move up by one.
    std::int32_t number = LeadingInteger32(label.size() > 1 ? label.substr(1) : Text());
    const std::int64_t childDepth = static_cast<std::int64_t>(At(parent).depth) + 1;
    for (std::int32_t child = index; child < SubtreeEnd(parent); child = SubtreeEnd(child)) {
      if (At(child).depth == childDepth) At(child).name = json_text::ElementLabel(number++);
    }
    // Names changed after indexing, so the in-order flags are rebuilt.
    RebuildIndex();
  }
  // The count text is decremented rather than recounted, and it never goes below zero.
  if (IsContainer(At(parent))) {
    SetCountText(parent, std::max(json_text::CountInCountText(At(parent).value) - 1, 0));
  }
  return true;
}

std::int32_t JsonDocument::AddNode(std::string_view path, std::int32_t nodeIndex, bool atTopLevel,
                                   std::optional<std::int32_t> position, std::string_view name) {
  const std::int32_t container = ResolveNode(path, nodeIndex);
  // With no container found, atTopLevel appends a null member at depth 1 at the very end and
  // returns its index; otherwise nothing is added and 0 is returned.
  if (container == 0) {
    if (!atTopLevel) return 0;
    InsertNodes(GetNodeCount() + 1, {NullNode(Text(name), 1, kJsonInObject)});
    return GetNodeCount();
  }
  // A leaf cannot take children, so 0 is returned.
  if (!IsContainer(At(container))) return 0;
  const std::int32_t childDepth = At(container).depth + 1;
  // New children go after the last descendant, so they become the last children.
  const std::int32_t insertAt = SubtreeEnd(container);
  const std::int32_t children = CountChildren(container);
  // An object member is appended under the given name with no check for an existing one.
  if (At(container).type == kJsonObject) {
    InsertNodes(insertAt, {NullNode(Text(name), childDepth, kJsonInObject)});
    SetCountText(container, children + 1);
    return insertAt;
  }
  // An array's target number comes from position, then from a label such as "[4]" in name, else it
  // is the next free number.
  const std::int32_t target =
      position ? *position : json_text::ElementNumber(name).value_or(children);
  // Elements are only appended: a target that already exists yields 0.
  if (target < children) return 0;
  std::vector<JsonNode> added;
  // The gap up to target is filled with null elements. Example: with 2 elements and target 4,
  // nodes [2], [3] and [4] are added, the count becomes 5, and the index of [4] (insertAt + 2) is
  // returned.
  for (std::int32_t number = children; number <= target; ++number) {
    added.push_back(NullNode(json_text::ElementLabel(number), childDepth, kJsonInArray));
  }
  const auto count = static_cast<std::int32_t>(added.size());
  InsertNodes(insertAt, std::move(added));
  SetCountText(container, target + 1);
  return insertAt + count - 1;
}

bool JsonDocument::SetNodeName(std::string_view path, std::int32_t nodeIndex,
                               std::string_view newName, std::int32_t* outIndex) {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return false;
  const std::int32_t array = ParentOf(index);
  // Members and top-level nodes are renamed freely. The index is rebuilt because a new name may
  // break the parent's label order.
  if (array == 0 || At(array).type != kJsonArray) {
    At(index).name = newName;
    RebuildIndex();
    return true;
  }
  // Under an array the new name must be an element label, and it moves the element to that
  // position instead of renaming it.
  const std::optional<std::int32_t> target = json_text::ElementNumber(newName);
  if (!target) return false;
  const std::int32_t current = GetSiblingPosition({}, index);
  if (*target == current) return true;

  // The subtree is moved out, erased and reinserted; remaining counts the siblings without it.
  const std::int32_t end = SubtreeEnd(index);
  std::vector<JsonNode> moved(std::make_move_iterator(nodes_.begin() + (index - 1)),
                              std::make_move_iterator(nodes_.begin() + (end - 1)));
  EraseNodes(index, end);
  const std::int32_t remaining = CountChildren(array);
  std::int32_t insertAt = 0;
  // A target inside the array puts the element before the one now at that position, and
  // relabelling shifts the later ones. Example: moving [0] of a,b,c to [1] inserts a before c,
  // giving b,a,c.
  if (*target < remaining) {
    insertAt = GetChildIndex({}, array, *target);
  } else {
    // Beyond the end: null elements fill the gap.
    const std::int32_t childDepth = At(array).depth + 1;
    std::vector<JsonNode> filled;
    // Example: moving [0] of a three-element array to [5] leaves 2 elements, adds nulls [2] to
    // [4], then appends the element as [5]; the count becomes 6.
    for (std::int32_t number = remaining; number < *target; ++number) {
      filled.push_back(NullNode(json_text::ElementLabel(number), childDepth, kJsonInArray));
    }
    filled.insert(filled.end(), std::make_move_iterator(moved.begin()),
                  std::make_move_iterator(moved.end()));
    moved = std::move(filled);
    insertAt = SubtreeEnd(array);
  }
  InsertNodes(insertAt, std::move(moved));
  RelabelElements(array);
  SetCountText(array, CountChildren(array));
  return true;
}

bool JsonDocument::ReplaceNode(std::string_view path, std::int32_t nodeIndex,
                               const JsonDocument& source, bool takeName, std::int32_t* outIndex) {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  // An empty source has nothing to put in, so false is returned.
  if (index == 0 || source.nodes_.empty()) return false;
  // The source may be this document: take what is needed before changing it.
  std::vector<JsonNode> copy = source.nodes_;
  const Text sourceName = copy.front().name;
  const bool sourceIsMember = copy.front().parentKind == kJsonInObject;
  const JsonNode& replaced = At(index);
  // Depths are shifted so the source root lands at the replaced node's depth. Replacing a depth-3
  // node with a root of depth 1 adds 2 to every copied depth.
  const std::int32_t shift = replaced.depth - copy.front().depth;
  for (JsonNode& node : copy) node.depth += shift;
  copy.front().parentKind = replaced.parentKind;
  // The node keeps its own member name or element label; the source's root
  // has no name to give it.
  copy.front().name = replaced.name;
  // tops counts the copied nodes at the replaced depth. A naming-mode source such as "a":1,"b":2
  // has two, and all of them become siblings in the replaced node's place.
  const auto tops = std::count_if(
      copy.begin(), copy.end(), [&](const JsonNode& node) { return node.depth == replaced.depth; });
  const std::int32_t parent = ParentOf(index);
  // Everything taken from replaced is read above this erase. The erase runs without a rebuild, and
  // InsertNodes rebuilds once for both steps.
  nodes_.erase(nodes_.begin() + (index - 1), nodes_.begin() + (SubtreeEnd(index) - 1));
  InsertNodes(index, std::move(copy));
  // With several tops, the parent's labels and count no longer match and are redone. A top-level
  // replacement has no parent to fix.
  if (tops != 1 && parent != 0 && IsContainer(At(parent))) {
    // A list of named members took the place of one node.
    if (At(parent).type == kJsonArray) RelabelElements(parent);
    SetCountText(parent, CountChildren(parent));
  }
  // The source root's member name goes through SetNodeName, so under an array it must be an
  // element label or the node keeps its own. The result of that call is not checked.
  if (takeName && sourceIsMember) SetNodeName({}, index, sourceName);
  return true;
}

bool JsonDocument::SetJsonText(std::string_view path, std::int32_t nodeIndex, std::string_view json,
                               bool takeName, std::int32_t* outIndex) {
  const std::int32_t index = ResolveNode(path, nodeIndex);
  if (outIndex) *outIndex = index;
  if (index == 0) return false;
  JsonDocument parsed;
  // The text is parsed strictly and in naming mode, so several named members without braces are
  // accepted. A parse error returns false before this document changes.
  if (parsed.ParseText(json, true, true) != 0) return false;
  // Text that ends with a container or value still open parses without error. CloseAll finishes
  // them before copying, while an implicit naming-mode top level stays open.
  parsed.CloseAll();
  return ReplaceNode({}, index, parsed, takeName);
}

#pragma once
// JsonDocument: JSON text read into a flat node table, queried by path or by
// node index, written back out and edited.
//
// The node table is a tape: one JsonNode per root, member or element, in
// document order, addressed by 1-based index (0 means no node). For
//
//   {"a":1,"b":[true,"x"]}
//
// it holds
//
//   index  depth  name  type       value    parentKind   subtreeEnd  parent
//     1      1          object     "{ 2 }"  none             6         0
//     2      2    a     number     "1"      in object        3         1
//     3      2    b     array      "[ 2 ]"  in object        6         1
//     4      3    [0]   logical    "true"   in array         5         3
//     5      3    [1]   text       "x"      in array         6         3
//
// Depth alone shapes the tree: a node's subtree is the run of nodes after it
// with a greater depth, its children are the nodes of that run one level
// deeper, its parent is the nearest earlier node with a smaller depth.
//
// Beside the table the document keeps columns derived from it: subtreeEnd,
// the index of the first node after the subtree (count + 1 when the subtree
// runs to the end of the table); parent; and, for the children (nodes one
// level deeper in the subtree), their count and whether they are labelled
// [0], [1], ... in order, as the parser labels array elements. A scan steps
// over a whole subtree in one move and climbs to a parent in one step, so a
// path lookup visits the siblings along its way instead of every node before
// its target; after a lookup of element [j], one of element [k > j] of the
// same in-order array starts after [j]. Every query still answers exactly
// what a scan of the depths and names from the start of the table would.
// The parser extends the columns as it appends nodes (keeping the nodes
// whose subtree is still open on a stack); every other change of the table
// or of a name rebuilds them.
//
// A lookup of a member that an element lacks stops at the end of that
// element when its array is labelled in order: no later element can hold
// the path. Lookups that still scan more than a few times the node table in
// all (a document shaped to make them, with names repeated or out of order)
// switch to a path index: every node's chain of names is interned, so a
// lookup costs a few binary searches whatever the document holds.
//
// Parsing is a byte-at-a-time state machine: input may arrive in pieces and
// the state survives between them. Every stored name and value keeps its
// escapes as written; GetValue decodes on request.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "json/json_node.h"
#include "net/text_types.h"

class JsonPathParts;

class JsonDocument {
 public:
  // The most nodes a table grows to by parsing: the input that would add
  // more is error 91. An answer of the program's services has a node per 40
  // to 60 bytes; the limit keeps a hostile one within the memory of a
  // 32-bit process.
  static constexpr std::int32_t kMaxNodes = 1 << 19;

  // ---- Reading JSON text -------------------------------------------------

  // Empties the table and clears the parse state, the error and both modes.
  void Reset();
  // Reset, then reads the whole text. Returns the error code (0 = none).
  std::int32_t ParseText(std::string_view text, bool strict = false, bool namingMode = false);
  std::int32_t ParseBytes(std::span<const std::uint8_t> bytes, bool strict = false,
                          bool namingMode = false);
  // Feeds more input to the parse in progress. `strict` changes only when
  // given; `namingMode` (top level is a list of named members) is taken only
  // while the table is still empty. Returns the error code; input that ends
  // inside a construct is no error.
  std::int32_t 加入json字节集(std::span<const std::uint8_t> bytes,
                              std::optional<bool> strict = std::nullopt, bool namingMode = false);
  std::int32_t AddJsonText(std::string_view text, std::optional<bool> strict = std::nullopt,
                           bool namingMode = false);
  bool IsComplete() const;
  // Feeds each open construct its closer so pending values are stored and
  // containers get their count texts. True when anything was fed.
  bool CloseAll();
  // The first error's code; the out arguments receive its message, byte
  // position (1-based), line (line feeds before it) and column (1-based).
  std::int32_t GetError(Text* message = nullptr, std::int32_t* position = nullptr,
                        std::int32_t* line = nullptr, std::int32_t* column = nullptr) const;
  // Node index of the innermost open construct; 0 when there is none.
  std::int32_t 取当前节点索引();
  static bool IsNumberText(std::string_view text);

  // ---- Queries -------------------------------------------------------------
  // A path is made of member names and element labels joined by ".":
  // "results.[0].trackName", "results[0].trackName". Where a path and a node
  // index are both taken, a node index from 1 to the node count wins.

  std::int32_t GetNodeCount() const { return static_cast<std::int32_t>(nodes_.size()); }
  std::int32_t ResolveNode(std::string_view path, std::int32_t nodeIndex = 0) const;
  // First node in document order whose chain of names is the path and whose
  // index is at least `start`; 0 when there is none. With `fromStart` the
  // scan begins at `start` instead of at the top.
  std::int32_t FindNode(std::string_view path, std::int32_t start = 0,
                        bool fromStart = false) const;
  // The stored value text (empty when not found). `decode` unescapes text,
  // lower-cases logicals and gives a container's count alone.
  Text GetValue(std::string_view path, std::int32_t nodeIndex = 0, std::int32_t* type = nullptr,
                bool decode = false, std::int32_t* outIndex = nullptr) const;
  // A copy of the node; an empty node when not found.
  JsonNode GetNode(std::string_view path, std::int32_t nodeIndex = 0,
                   std::int32_t* outIndex = nullptr) const;
  // Members of an object or elements of an array (from its count text).
  // Anything else counts the nodes one level below it; a missing path counts
  // the top-level nodes.
  std::int32_t GetMemberCount(std::string_view path, std::int32_t nodeIndex = 0,
                              std::int32_t* outIndex = nullptr) const;
  // Nodes below a container. When nothing is found: the node count - 1 if a
  // node index was given, else 0.
  std::int32_t GetDescendantCount(std::string_view path,
                                  std::optional<std::int32_t> nodeIndex = std::nullopt,
                                  std::int32_t* outIndex = nullptr) const;
  // Index of the node's `position`-th child (from 0); 0 when there is none.
  std::int32_t GetChildIndex(std::string_view path, std::int32_t nodeIndex, std::int32_t position,
                             std::int32_t* outIndex = nullptr) const;
  std::int32_t GetAncestorIndex(std::string_view path, std::int32_t nodeIndex = 0,
                                std::int32_t levels = 1, std::int32_t* outIndex = nullptr) const;
  // Number of earlier siblings; -1 for an empty path on an empty table.
  std::int32_t GetSiblingPosition(std::string_view path, std::int32_t nodeIndex = 0,
                                  std::int32_t* outIndex = nullptr) const;
  // The path of a node in the form a.b[1].c; empty for the root.
  Text GetNodePath(std::int32_t nodeIndex) const;
  std::int32_t CopyAllNodes(std::vector<JsonNode>& nodes) const;
  // Exchanges the node table with the caller's list; calling it again with
  // the same list exchanges them back. Returns the list's new length.
  std::int32_t 取全部节点_交换变量(std::vector<JsonNode>& nodes);
  // Copies the node's subtree (with or without the node) into `nodes`.
  std::int32_t CopySubtree(std::string_view path, std::int32_t nodeIndex,
                           std::vector<JsonNode>& nodes, bool includeSelf = true) const;
  // Exchanges the subtree's records with the list's; the document keeps the
  // depths, so its queries still work. A second call exchanges them back.
  std::int32_t SwapSubtree(std::string_view path, std::int32_t nodeIndex,
                           std::vector<JsonNode>& nodes, bool includeSelf = true);
  // Makes `target` a document whose root is a copy of the node.
  std::int32_t ExtractSubtree(std::string_view path, std::int32_t nodeIndex,
                              JsonDocument& target) const;
  // Decodes the escape sequences of a stored text; \uXXXX becomes GBK.
  static Text UnescapeText(std::string_view text);

  // ---- Output and editing --------------------------------------------------

  // Writes the node and its subtree as JSON into `json`. Returns the number
  // of nodes written (0 when not found, `json` then unchanged).
  std::int32_t GetJsonText(std::string_view path, std::int32_t nodeIndex, Text& json,
                           bool formatted = false, std::int32_t* outIndex = nullptr) const;
  // Gives a node a new value and drops its subtree. `type` 1 number, 2 text,
  // 3 logical, 0 keep text or guess. `escapeOptions` for text: bit 1 escape,
  // bit 2 with \u escapes, bit 4 escape "/".
  bool SetValue(std::string_view path, std::int32_t nodeIndex, std::string_view value,
                std::int32_t type = 0, std::int32_t escapeOptions = 1,
                std::int32_t* outIndex = nullptr);
  // Escapes GBK text for a JSON string, whole characters at a time.
  static Text EscapeText(std::string_view text, bool unicodeEscape = false,
                         bool escapeSlash = false);
  bool DeleteNode(std::string_view path, std::int32_t nodeIndex = 0,
                  std::int32_t* outIndex = nullptr);
  // Adds a null member (named `name`) to an object, or null elements to an
  // array up to element `position` (else the number in `name`, else one at
  // the end). With `atTopLevel` a missing container means the top level.
  // Returns the index of the last node added, 0 when nothing was added.
  std::int32_t AddNode(std::string_view path, std::int32_t nodeIndex = 0, bool atTopLevel = false,
                       std::optional<std::int32_t> position = std::nullopt,
                       std::string_view name = {});
  // Renames a member, or moves an array element to the position "k" or "[k]".
  bool SetNodeName(std::string_view path, std::int32_t nodeIndex, std::string_view newName,
                   std::int32_t* outIndex = nullptr);
  // Puts a copy of the source's nodes in place of the node and its subtree.
  // The node keeps its name unless `takeName` and the source is a member.
  bool ReplaceNode(std::string_view path, std::int32_t nodeIndex, const JsonDocument& source,
                   bool takeName = false, std::int32_t* outIndex = nullptr);
  // Parses `json` strictly (a braced document or a list of named members)
  // and replaces the node by it; a syntax error changes nothing.
  bool SetJsonText(std::string_view path, std::int32_t nodeIndex, std::string_view json,
                   bool takeName = false, std::int32_t* outIndex = nullptr);

 private:
  // Parser state codes; each names the handler that reads the next byte.
  enum State : std::uint8_t {
    kInObject = 1,      // 大括号
    kInArray = 2,       // 方括号
    kName = 3,          // 对象名_获取
    kAwaitColon = 4,    // 对象值_等待冒号
    kValueStart = 5,    // 对象值_准备获取
    kTextValue = 6,     // 对象值_获取文本
    kUnquotedValue = 7  // 对象值_获取其他
  };

  void Feed(std::string_view input);
  std::size_t FeedRun(std::string_view input, std::size_t at);
  std::size_t FeedTextRun(std::string_view input, std::size_t at);
  std::size_t FeedItems(std::string_view input, std::size_t at);
  std::size_t Accumulate(std::string_view input, std::size_t at, std::size_t end);
  void DispatchCounted(std::uint8_t state, unsigned char byte);
  std::size_t SkipBlanks(std::string_view input, std::size_t at);
  void Count(unsigned char byte);
  void Dispatch(std::uint8_t state, unsigned char byte);
  void OpenRoot(unsigned char bracket);
  void OpenNamedTopLevel();
  void PushState(std::uint8_t state);
  void Pop();
  void SetTopState(std::uint8_t state) { stateStack_.back() = state; }
  void CloseContainer(bool isArray);
  bool AddEmptyElement();
  void SetLastName();
  void SetError(std::int32_t code, std::string_view detail = {});
  JsonNode* LastNode() { return nodes_.empty() ? nullptr : &nodes_.back(); }

  void 大括号(unsigned char byte);
  void 方括号(unsigned char byte);
  void 对象名_获取(unsigned char byte);
  void 对象值_等待冒号(unsigned char byte);
  void 对象值_准备获取(unsigned char byte);
  void 对象值_获取文本(unsigned char byte);
  void 对象值_获取其他(unsigned char byte);

  // Subtree index (see the top of this file).
  // A node with every field empty or 0 at the end of the table, not yet
  // indexed.
  JsonNode& NewNode();
  void IndexNode(std::int32_t index, std::optional<std::int32_t> label = std::nullopt);
  void NameChanged(std::int32_t index);
  void RebuildIndex();
  std::int32_t SubtreeEnd(std::int32_t index) const;
  std::int32_t ParentOf(std::int32_t index) const { return parent_[index - 1]; }
  const JsonNode& At(std::int32_t index) const { return nodes_[index - 1]; }
  JsonNode& At(std::int32_t index) { return nodes_[index - 1]; }
  bool IsValidIndex(std::int32_t index) const { return index >= 1 && index <= GetNodeCount(); }
  std::int32_t CountChildren(std::int32_t index) const;
  void SetCountText(std::int32_t container, std::int32_t count);
  void RelabelElements(std::int32_t array);
  void EraseNodes(std::int32_t first, std::int32_t end);
  void InsertNodes(std::int32_t at, std::vector<JsonNode> nodes);

  std::vector<JsonNode> nodes_;

  // The heap buffers of the texts of the table before the last Reset, the
  // first node's on top: the parse that follows gives them, in order, to the
  // texts too long for the buffer inside a text, instead of allocating new
  // ones, as the program reads one answer after another into the same
  // document. A copy of a document starts without any.
  struct RecycledTexts {
    std::vector<Text> texts;
    RecycledTexts() = default;
    RecycledTexts(const RecycledTexts&) {}
    RecycledTexts(RecycledTexts&&) = default;
    RecycledTexts& operator=(const RecycledTexts&) {
      texts.clear();
      return *this;
    }
    RecycledTexts& operator=(RecycledTexts&&) = default;
  };
  // A table larger than this (a hostile answer) is let go at once, and so
  // is a buffer larger than a long description needs: kept, one hostile
  // text of megabytes would stay with the document for good.
  static constexpr std::size_t kMostRecycledNodes = 1 << 16;
  static constexpr std::size_t kMostRecycledTextBytes = 64 * 1024;
  RecycledTexts recycled_;
  // Sets a name or value read from the input, in a recycled buffer when it
  // needs one.
  void AssignText(Text& target, std::string_view text);
  std::vector<std::int32_t> nodeIndexStack_;   // node of each open construct, innermost last
  std::vector<std::uint8_t> stateStack_;       // state of each open construct
  std::int32_t lastCommaNodeCount_ = 0;        // node count at the last comma in an array
  std::vector<std::int32_t> elementCounters_;  // per child depth
  std::vector<std::int32_t> memberCounters_;   // per child depth
  std::int32_t depth_ = 0;                     // depth the next child node gets
  bool escapePending_ = false;                 // inside a text value after an unpaired backslash
  Text accumulator_;                           // the name or value being read
  bool unquotedName_ = false;
  bool strict_ = false;
  std::int32_t bytesFed_ = 0;
  std::int32_t errorPosition_ = 0;  // bytesFed_ at the first error, 0 = none
  std::int32_t errorCode_ = 0;
  Text errorMessage_;
  bool expectingItem_ = false;  // a member or element may start now
  bool namingMode_ = false;
  std::int32_t line_ = 0;      // line feeds fed
  std::int32_t column_ = 0;    // bytes since the last line feed, carriage returns not counted
  std::int32_t byteLine_ = 0;  // where the byte being handled stands
  std::int32_t byteColumn_ = 0;
  std::int32_t errorLine_ = 0;
  std::int32_t errorColumn_ = 0;

  std::vector<std::int32_t> subtreeEnd_;       // per node; 0 while its subtree is still open
  std::vector<std::int32_t> parent_;           // per node; 0 for none
  std::vector<std::int32_t> childCount_;       // per node
  std::vector<std::uint8_t> childrenInOrder_;  // per node: children named [0], [1], ... so far
  std::vector<std::int32_t> openNodes_;        // nodes whose subtree is still open

  // What the last path lookup learnt: for its leading components, the first
  // node in document order whose chain of names matched them. A lookup that
  // shares leading components resumes there, as the scan from the top would
  // reach that node in the same state. Any change of a name or of the table
  // forgets it.
  struct LookupMemo {
    std::vector<Text> parts;
    std::vector<std::int32_t> firstMatch;  // node of each matched level, from level 1
  };
  mutable LookupMemo lookupMemo_;

  // The path index: the nodes from depth 2 on, grouped by depth and within
  // a depth sorted by (chain of the parent, name, index). A node's chain is
  // the position of the first entry of its group, so equal chains of names
  // have one number; a depth-2 node's parent chain is -1.
  struct PathIndexEntry {
    std::int32_t parentChain;
    std::int32_t node;
  };
  struct PathIndex {
    std::vector<PathIndexEntry> entries;
    std::vector<std::int32_t> depthStart;  // first entry of depth d at [d - 2]; one more at the end
    std::vector<std::int32_t> topLevel;    // depth-1 nodes after the first, in order
  };
  mutable PathIndex pathIndex_;
  mutable bool pathIndexBuilt_ = false;
  mutable bool pathIndexRefused_ = false;  // the table's depths do not form a tree
  mutable std::int64_t scanSteps_ = 0;     // nodes visited by lookups since the last change

  bool UsePathIndex() const;
  bool BuildPathIndex() const;
  std::int32_t FindByPathIndex(const JsonPathParts& parts, std::int32_t start) const;
  bool IsPastWantedElement(std::int32_t index, std::string_view wanted) const;

  void ForgetLookups() const {
    lookupMemo_.firstMatch.clear();
    if (pathIndexBuilt_) pathIndex_ = PathIndex();
    pathIndexBuilt_ = false;
    pathIndexRefused_ = false;
    scanSteps_ = 0;
  }
};

/*
 * Exercises JsonDocument's read side: FindNode's dotted paths, where an element is written "[n]"
 * or ".[n]", GetValue and GetNode, the counting and relative-index helpers, and the methods that
 * copy, swap or extract node ranges. Node indexes are 1-based positions in the table built by
 * Parsed, and 0 means not found. Several tests repeat lookups on one document and compare the
 * answers with a fresh document, because an answer must not depend on the lookups made before it.
 * Edits through SetNodeName, SwapSubtree and the table exchange must be seen by the next lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"
#include "json_test_support.h"

namespace {

// Nodes: 1 root, 2 a, 3 b, 4 [0], 5 [1], 6 c.
constexpr std::string_view kNested = R"({"a":{"b":[10,{"c":"x"}]}})";

// "" is the root, a leading dot is accepted, and names are case sensitive. A missing element, or a
// step past a leaf as in "a.b[1].c.d", gives 0.
TEST(JsonQuery, FindsNodesByPathInEitherElementForm) {
  const JsonDocument document = Parsed(kNested);
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"", 1},         {"a", 2},         {"a.b", 3},       {"a.b[0]", 4},     {"a.b.[1]", 5},
      {"a.b[1].c", 6}, {"a.b.[1].c", 6}, {".a.b[1].c", 6}, {"a.x", 0},        {"c", 0},
      {"a.c", 0},      {"a.b[2]", 0},    {"b", 0},         {"a.b[1].c.d", 0}, {"A", 0},
  };
  for (const auto& [path, index] : cases) EXPECT_EQ(document.FindNode(path), index) << path;
}

TEST(JsonQuery, FindsTheFirstMatchInDocumentOrder) {
  // Nodes: 1 root, 2 a, 3 x, 4 a, 5 b, 6 y, 7 p, 8 y.
  const JsonDocument document = Parsed(R"({"a":{"x":1},"a":{"b":2},"y":{"p":{"y":3}}})");
  // There are two members named a. "a.b" reaches 5, in the second a, because the first a has no b.
  // "y" stops at the top-level y, 6, before the deeper 8.
  EXPECT_EQ(document.FindNode("a"), 2);
  EXPECT_EQ(document.FindNode("a.b"), 5);
  EXPECT_EQ(document.FindNode("y"), 6);
  EXPECT_EQ(document.FindNode("y.p.y"), 8);
  EXPECT_EQ(document.FindNode("a", 3), 4);  // first match at or after the start
  EXPECT_EQ(document.FindNode("a", 5), 0);
  EXPECT_EQ(document.FindNode("a", 99), 0);
  EXPECT_EQ(document.FindNode("", 2), 0);  // the root is only found from the top
  // From the start, the scan takes the start's parent as matched.
  EXPECT_EQ(document.FindNode("y.p", 7, true), 7);
  // "zzz.p" also gives 7, so with the flag only the last name is checked at the start node.
  EXPECT_EQ(document.FindNode("zzz.p", 7, true), 7);
  // Starting at the second a (4), "a.b" finds its child b at 5.
  EXPECT_EQ(document.FindNode("a.b", 4, true), 5);
}

TEST(JsonQuery, LookupsInARowAnswerAsEachAloneWould) {
  // Repeated names send a lookup back out of subtrees it entered.
  const std::string_view json =
      R"({"a":{"x":1,"b":{"y":2}},"a":{"b":{"z":3},"c":[{"b":4},{"z":5}]},"c":[{"z":6}]})";
  const std::string_view paths[] = {"a",     "a.x",      "a.b",      "a.b.y",  "a.b.z",
                                    "a.c",   "a.c[1].z", "a.c[0].b", "c[0].z", "c.[0]",
                                    "a.b.q", "",         "a.",       "b"};
  const JsonDocument alone = Parsed(json);
  // Every ordered pair of paths is tried, including "" and the trailing-dot "a.", each on a fresh
  // document, so only the first lookup differs.
  for (const std::string_view first : paths) {
    for (const std::string_view second : paths) {
      JsonDocument document = Parsed(json);
      document.FindNode(first);
      EXPECT_EQ(document.FindNode(second), alone.FindNode(second)) << first << " then " << second;
    }
  }
}

TEST(JsonQuery, ElementLookupsInARowFollowTheDocumentOrder) {
  // Nodes: 1 root, 2 a, 3 [0], 4 x, 5 a, 6 [0], 7 y, 8 [1], 9 y, 10 [2], 11 x,
  // 12 o, 13 [1], 14 [0], 15 [1].
  JsonDocument document =
      Parsed(R"({"a":[{"x":1}],"a":[{"y":2},{"y":3},{"x":4}],"o":{"[1]":5,"[0]":6,"[1]":7}})");
  // "a[0].y" gives 7: the first a's [0] has no y, so the match is [0] of the second a. "o.[0]"
  // matches the member literally named "[0]" (14), and "o.[1]" the first of the two members named
  // "[1]" (13).
  const std::pair<std::string_view, std::int32_t> lookups[] = {
      {"a[0].x", 4}, {"a[2].x", 11}, {"a[0].y", 7}, {"a[1].y", 9},
      {"a[2].y", 0}, {"a[1].x", 0},  {"o.[0]", 14}, {"o.[1]", 13},
  };
  for (const auto& [path, index] : lookups) EXPECT_EQ(document.FindNode(path), index) << path;
}

// Lookups that have visited more than a few times the node table in all
// use a path index; every answer must stay the one a scan gives.
TEST(JsonQuery, LookupsAnswerAlikeOnceTheyHaveScannedALot) {
  struct Document {
    std::string_view json;
    bool namingMode;
    std::vector<std::string_view> paths;
  };
  const Document documents[] = {
      {R"({"a":{"x":1},"a":{"b":2},"y":{"p":{"y":3}}})",
       false,
       {"a", "a.b", "a.x", "y", "y.p.y", "y.p", "p", "", ".", "a.b.c", "zz"}},
      {R"({"a":{"x":1,"b":{"y":2}},"a":{"b":{"z":3},"c":[{"b":4},{"z":5}]},"c":[{"z":6}]})",
       false,
       {"a", "a.x", "a.b", "a.b.y", "a.b.z", "a.c", "a.c[1].z", "a.c[0].b", "c[0].z", "c.[0]",
        "a.b.q", "", "a.", "b"}},
      {R"({"a":[{"x":1}],"a":[{"y":2},{"y":3},{"x":4}],"o":{"[1]":5,"[0]":6,"[1]":7}})",
       false,
       {"a[0].x", "a[2].x", "a[0].y", "a[1].y", "a[2].y", "a[1].x", "o.[0]", "o.[1]", "o[2]",
        "a.[01]"}},
      {R"({"a":{"":5,"b":6},"":7,"":{"":8}})", false, {"a.", ".", "..", "a..", ""}},
      {R"("a":1,"b":{"c":2},"":{"":3},"d":[4,{"c":5}])",
       true,
       {".", "c", "b", "b.c", "missing", "", "..", "[1].c", "[0]"}},
      {R"([[1,[2,{"k":[3]}]],{"k":4}])", false, {"[0][1][1].k[0]", "[1].k", "k", "[0]", "[2]"}},
  };
  for (const Document& d : documents) {
    JsonDocument used = Parsed(d.json, false, d.namingMode);
    // Far more steps than the scan budget of a table this small.
    for (int round = 0; round < 200; ++round) {
      for (const std::string_view path : d.paths) used.FindNode(path);
    }
    for (const std::string_view path : d.paths) {
      // Starts run from 0 to one past the last node, so out-of-range starts are compared too.
      for (std::int32_t start = 0; start <= used.GetNodeCount() + 1; ++start) {
        const JsonDocument fresh = Parsed(d.json, false, d.namingMode);
        EXPECT_EQ(used.FindNode(path, start), fresh.FindNode(path, start))
            << d.json << " path " << path << " from " << start;
      }
    }
  }
}

TEST(JsonQuery, LookupsSeeNamesChangedSinceTheLastOne) {
  JsonDocument document;
  document.AddJsonText(R"({"q":{"b":1},)");
  // Only q's b exists yet, so "a.b" has no match.
  EXPECT_EQ(document.FindNode("a.b"), 0);
  document.AddJsonText(R"("a":{"b":2}})");
  // The nodes are root 1, q 2, b 3, a 4, b 5.
  EXPECT_EQ(document.FindNode("a.b"), 5);
  EXPECT_TRUE(document.SetNodeName("q", 0, "a"));  // now an earlier match
  EXPECT_EQ(document.FindNode("a.b"), 3);
  // An empty path with index 2 renames node 2 by index.
  EXPECT_TRUE(document.SetNodeName("", 2, "q"));
  EXPECT_EQ(document.FindNode("a.b"), 5);
  std::vector<JsonNode> held{JsonNode{"a", "", 0, 0, 0}, JsonNode{"b", "", 0, 0, 0}};
  // The held a and b take the place of q's two nodes, so the swap returns 2.
  EXPECT_EQ(document.SwapSubtree("", 2, held), 2);
  EXPECT_EQ(document.FindNode("a.b"), 3);
}

TEST(JsonQuery, PathEndingInADotNamesAnEmptyMember) {
  const JsonDocument document = Parsed(R"({"a":{"":5,"b":6},"":7})");
  // The nodes are root 1, a 2, the empty-named member 3, b 4 and the top-level empty-named member
  // 5.
  EXPECT_EQ(document.FindNode("a."), 3);
  EXPECT_EQ(document.GetValue("a."), "5");
  EXPECT_EQ(document.FindNode("."), 5);
}

TEST(JsonQuery, NamedTopLevelMembersAreNotPartOfPaths) {
  // In naming mode the nodes are a 1, b 2 and c 3. c is reached as "c", not "b.c", and its path
  // omits b. A missing path's member count falls back to the two top-level nodes.
  const JsonDocument document = Parsed(R"("a":1,"b":{"c":2})", false, true);
  EXPECT_EQ(document.FindNode("c"), 3);
  EXPECT_EQ(document.FindNode("b"), 0);
  EXPECT_EQ(document.FindNode("b.c"), 0);
  EXPECT_EQ(document.FindNode("."), 2);
  EXPECT_EQ(document.GetNodePath(3), "c");
  EXPECT_EQ(document.GetMemberCount("missing"), 2);
}

// Index 0, the root and one past the end all give an empty path; every other node's path must find
// that node again.
TEST(JsonQuery, NodePathsLeadBackToTheirNodes) {
  const JsonDocument document = Parsed(R"({"r":[1,[2,{"k":[3]}]],"s":{"t":4}})");
  EXPECT_EQ(document.GetNodePath(0), "");
  EXPECT_EQ(document.GetNodePath(1), "");
  EXPECT_EQ(document.GetNodePath(document.GetNodeCount() + 1), "");
  for (std::int32_t index = 2; index <= document.GetNodeCount(); ++index) {
    const Text path = document.GetNodePath(index);
    EXPECT_EQ(document.FindNode(path), index) << path;
  }
  EXPECT_EQ(document.GetNodePath(document.FindNode("r[1][1].k[0]")), "r[1][1].k[0]");
  EXPECT_EQ(document.GetNodePath(document.FindNode("s.t")), "s.t");
}

TEST(JsonQuery, GetValueReturnsStoredOrDecodedText) {
  const JsonDocument document =
      Parsed(R"({"t":"\u4E2D\u0041\u4E2G\n\/\q","l":true,"a":[1,2,3],"n":1.50,"z":null})");
  std::int32_t type = -1;
  std::int32_t index = -1;
  EXPECT_EQ(document.GetValue("t", 0, &type, false, &index), R"(\u4E2D\u0041\u4E2G\n\/\q)");
  EXPECT_EQ(type, kJsonText);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(document.GetValue("t", 0, nullptr, true),
            "\xD6\xD0"
            "A\\u4E2G\n/\\q");
  EXPECT_EQ(document.GetValue("a", 0, &type, true), "3");
  EXPECT_EQ(type, kJsonArray);
  EXPECT_EQ(document.GetValue("a"), "[ 3 ]");
  EXPECT_EQ(document.GetValue("", 0, nullptr, true), "5");
  EXPECT_EQ(document.GetValue("n", 0, nullptr, true), "1.50");
  EXPECT_EQ(document.GetValue("z", 0, nullptr, true), "null");
  EXPECT_EQ(document.GetValue("l", 0, nullptr, true), "true");
  // A missing path gives "" and sets both type and index to 0.
  EXPECT_EQ(document.GetValue("missing", 0, &type, true, &index), "");
  EXPECT_EQ(type, 0);
  EXPECT_EQ(index, 0);
  // A valid node index wins over the path.
  EXPECT_EQ(document.GetValue("t", 8), "1.50");
}

TEST(JsonQuery, UnescapeText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"(a\"b\\c\/d)", "a\"b\\c/d"},
      {R"(\b\f\n\r\t)", "\b\f\n\r\t"},
      {R"(\u0041\u00e9)", "A\xA8\xA6"},
      {R"(\u4e2d)", "\xD6\xD0"},
      {R"(\u4E2G)", R"(\u4E2G)"},
      {R"(\u12\n)", "\\u12\n"},
      {R"(\x)", R"(\x)"},
      {"ab\\", "ab"},
      {"ab\\u12", "ab"},
      // Whole GBK characters: a trail byte 0x5C is no escape.
      {"\xDF\x5C"
       "n",
       "\xDF\x5C"
       "n"},
      {"\xDF\x5C\\n", "\xDF\x5C\n"},
      {"\\\xDF\x5C"
       "n",
       "\\\xDF\x5C"
       "n"},
      {"a\x81", "a\x81"},
  };
  for (const auto& [stored, plain] : cases) {
    EXPECT_EQ(JsonDocument::UnescapeText(stored), plain) << stored;
  }
}

// GetNode returns a copy of the node and writes its index through the out parameter. A missing
// path gives a default JsonNode.
TEST(JsonQuery, GetNodeCopiesOrGivesAnEmptyNode) {
  const JsonDocument document = Parsed(kNested);
  const JsonNode root = document.GetNode("", 0);
  EXPECT_EQ(root.type, kJsonObject);
  EXPECT_EQ(root.depth, 1);
  std::int32_t index = -1;
  const JsonNode c = document.GetNode("a.b[1].c", 0, &index);
  EXPECT_EQ(index, 6);
  EXPECT_EQ(c, (JsonNode{"c", "x", 5, kJsonText, kJsonInObject}));
  EXPECT_EQ(document.GetNode("nothing"), JsonNode());
}

// kNested has six nodes. a.b has two elements and a has one member. a has four descendants (b, its
// two elements, c) and the root has five.
TEST(JsonQuery, Counts) {
  const JsonDocument document = Parsed(kNested);
  EXPECT_EQ(document.GetNodeCount(), 6);
  EXPECT_EQ(document.GetMemberCount("a.b"), 2);
  EXPECT_EQ(document.GetMemberCount("a"), 1);
  EXPECT_EQ(document.GetMemberCount("a.b[0]"), 0);
  EXPECT_EQ(document.GetMemberCount("a.x"), 1);  // missing: the top-level nodes
  EXPECT_EQ(document.GetDescendantCount("a"), 4);
  EXPECT_EQ(document.GetDescendantCount(""), 5);
  EXPECT_EQ(document.GetDescendantCount("a.b[1].c"), 0);
  EXPECT_EQ(document.GetDescendantCount("a.x"), 0);
  EXPECT_EQ(document.GetDescendantCount("a.x", 99), 5);  // a node index was given
  EXPECT_EQ(JsonDocument().GetDescendantCount("", 1), 0);
  EXPECT_EQ(JsonDocument().GetMemberCount(""), 0);

  // An array still open has no count text, so its member count reads as 0.
  JsonDocument open;
  open.AddJsonText("[1,2");
  EXPECT_EQ(open.GetMemberCount(""), 0);  // no count text before it closes
}

TEST(JsonQuery, MemberCountOfALeafCountsWhatFollowsOneLevelDown) {
  // Only an edited table puts nodes below a leaf; the count then sees them.
  JsonDocument document = Parsed(R"({"a":1,"b":2})");
  // x is inserted at depth 3 right after a, which is at depth 2, so x sits one level below a leaf.
  std::vector<JsonNode> nodes;
  document.CopyAllNodes(nodes);
  nodes.insert(nodes.begin() + 2, JsonNode{"x", "3", 3, kJsonNumber, kJsonInObject});
  document.取全部节点_交换变量(nodes);
  EXPECT_EQ(document.GetMemberCount("a"), 1);
  EXPECT_EQ(document.GetDescendantCount("a"), 0);
  EXPECT_EQ(document.FindNode("a.x"), 3);
}

// GetChildIndex takes a 0-based child position. It gives 0 for a negative or past-the-end
// position, a negative node index or a missing path.
TEST(JsonQuery, Relatives) {
  const JsonDocument document = Parsed(kNested);
  EXPECT_EQ(document.GetChildIndex("a.b", 0, 0), 4);
  EXPECT_EQ(document.GetChildIndex("a.b", 0, 1), 5);
  EXPECT_EQ(document.GetChildIndex("a.b", 0, 2), 0);
  EXPECT_EQ(document.GetChildIndex("a.b", 0, -1), 0);
  EXPECT_EQ(document.GetChildIndex("", 0, 0), 2);
  EXPECT_EQ(document.GetChildIndex("a.b", -3, 0), 0);
  EXPECT_EQ(document.GetChildIndex("zz", 0, 0), 0);

  // Ancestors of c (node 6) by levels: itself, [1] 5, b 3, a 2, the root 1, then 0 above the root.
  const std::int32_t ancestors[] = {6, 5, 3, 2, 1, 0};
  for (std::int32_t levels = 0; levels <= 5; ++levels) {
    EXPECT_EQ(document.GetAncestorIndex("", 6, levels), ancestors[levels]) << levels;
  }
  EXPECT_EQ(document.GetAncestorIndex("", 1), 0);
  EXPECT_EQ(document.GetAncestorIndex("a.b", 0, -1), 0);
  // The out parameter gets the path's own node, 6, while the call returns its second ancestor, b
  // at 3.
  std::int32_t index = 0;
  EXPECT_EQ(document.GetAncestorIndex("a.b[1].c", 0, 2, &index), 3);
  EXPECT_EQ(index, 6);

  // Sibling positions are 0-based. A missing path gives 0 and an empty document -1.
  EXPECT_EQ(document.GetSiblingPosition("a.b[1]"), 1);
  EXPECT_EQ(document.GetSiblingPosition("a.b[0]"), 0);
  EXPECT_EQ(document.GetSiblingPosition("a"), 0);
  EXPECT_EQ(document.GetSiblingPosition("zz"), 0);
  EXPECT_EQ(JsonDocument().GetSiblingPosition(""), -1);
  // p[3] is position 3 although its earlier siblings [1] and [2] have children of their own, so
  // only nodes at the same level are counted.
  const JsonDocument wide = Parsed(R"({"p":[1,[2,3],{"q":4},5]})");
  EXPECT_EQ(wide.GetSiblingPosition("p[3]"), 3);
}

// Each app also has a trackName nested in genres. The element-prefixed path must return the app's
// own trackName, and a member absent from every app gives "".
TEST(JsonQuery, ReadsEveryAppOfASearchAnswer) {
  std::string answer = R"({"resultCount":3,"results":[)";
  for (int app = 0; app < 3; ++app) {
    if (app > 0) answer += ',';
    answer += R"({"screenshotUrls":["u1","u2"],"trackName":"App)" + std::to_string(app) +
              R"(","genres":{"trackName":"not this"},"version":"1.)" + std::to_string(app) +
              R"("})";
  }
  answer += "]}";
  const JsonDocument document = Parsed(answer);
  ASSERT_EQ(document.GetMemberCount("results"), 3);
  for (int app = 0; app < 3; ++app) {
    const std::string prefix = "results.[" + std::to_string(app) + "].";
    EXPECT_EQ(document.GetValue(prefix + "trackName"), "App" + std::to_string(app));
    EXPECT_EQ(document.GetValue(prefix + "version"), "1." + std::to_string(app));
    EXPECT_EQ(document.GetValue(prefix + "artworkUrl60"), "");
  }
}

TEST(JsonQuery, CopySwapAndExtract) {
  JsonDocument document = Parsed(kNested);
  std::vector<JsonNode> nodes;
  // The copy is in table order, so nodes[5] is c.
  EXPECT_EQ(document.CopyAllNodes(nodes), 6);
  EXPECT_EQ(nodes[5].name, "c");

  std::vector<JsonNode> list{JsonNode{"", "", 1, kJsonArray, 0}};
  // The list and the table trade places, and the call returns the size of the table moved out, so
  // swapping back returns 1.
  EXPECT_EQ(document.取全部节点_交换变量(list), 6);
  EXPECT_EQ(list.size(), 6u);
  EXPECT_EQ(document.GetNodeCount(), 1);
  EXPECT_EQ(document.FindNode("a"), 0);
  EXPECT_EQ(document.取全部节点_交换变量(list), 1);
  EXPECT_EQ(document.FindNode("a.b[1].c"), 6);

  // CopySubtree copies b with its descendants (4) by default and only the descendants (3) with
  // false; a missing path empties the vector.
  EXPECT_EQ(document.CopySubtree("a.b", 0, nodes), 4);
  EXPECT_EQ(nodes.front().name, "b");
  EXPECT_EQ(document.CopySubtree("a.b", 0, nodes, false), 3);
  EXPECT_EQ(nodes.front().name, "[0]");
  EXPECT_EQ(document.CopySubtree("a.b[0]", 0, nodes), 1);
  EXPECT_EQ(document.CopySubtree("zz", 0, nodes), 0);
  EXPECT_TRUE(nodes.empty());

  const std::string before = NodeTable(document);
  std::vector<JsonNode> held(5);
  // b's four nodes trade places with held, and held[3] receives c.
  EXPECT_EQ(document.SwapSubtree("a.b", 0, held), 4);
  EXPECT_EQ(held.size(), 5u);
  EXPECT_EQ(held[3].value, "x");
  EXPECT_EQ(document.GetDescendantCount("a"), 4);  // the depths stayed
  EXPECT_EQ(document.GetChildIndex("", 3, 1), 5);
  // Swapping again at node 3 puts the original four nodes back and restores the exact table.
  EXPECT_EQ(document.SwapSubtree("", 3, held), 4);
  EXPECT_EQ(NodeTable(document), before);

  JsonDocument target = Parsed("[1]");
  // ExtractSubtree replaces target's "[1]" table with the subtree of a.b, renumbers depths from 1
  // and leaves it complete.
  EXPECT_EQ(document.ExtractSubtree("a.b", 0, target), 4);
  EXPECT_EQ(NodeTable(target), "1,b,5,[ 2 ],4 | 2,[0],1,10,5 | 2,[1],4,{ 1 },5 | 3,c,2,x,4");
  EXPECT_TRUE(target.IsComplete());
  EXPECT_EQ(target.GetValue("[1].c"), "x");
  // A missing path returns 0 and leaves target as it was.
  EXPECT_EQ(document.ExtractSubtree("zz", 0, target), 0);
  EXPECT_EQ(target.GetNodeCount(), 4);
  // Extracting a into the same document leaves a's five nodes as the whole table.
  EXPECT_EQ(document.ExtractSubtree("a", 0, document), 5);
  EXPECT_EQ(document.GetValue("b[1].c"), "x");
}

}  // namespace

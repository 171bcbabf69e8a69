/*
 * Tests how JsonDocument writes its node tree back out as JSON text and how its editing calls
 * change that tree. Documents are built with Parsed and inspected with JsonText, GetValue or
 * NodeTable, so each test checks either the emitted text or the node rows after an edit. The edits
 * covered are setting values with type guessing, escaping and unescaping text, and deleting,
 * appending, renaming and replacing nodes. Replacing a subtree from parsed JSON text is covered as
 * well.
 */
#include <gtest/gtest.h>

#include "json/json_document.h"
#include "json_test_support.h"

namespace {

// An empty path writes the whole document. Compact form is the default, and formatted selects
// lines and tabs.
std::string JsonText(const JsonDocument& document, std::string_view path = "",
                     bool formatted = false) {
  Text json;
  document.GetJsonText(path, 0, json, formatted);
  return json;
}

TEST(JsonOutput, CompactTextReproducesTheInput) {
  const std::string_view inputs[] = {
      R"({"a":[1,"x",null,true]})",
      R"({"resultCount":2,"results":[{"n":"\u4E2D\"","s":[]},{"o":{},"p":[[1,2],[]]}]})",
      R"([1,{"a":-0.5e+3},"\\",false])",
  };
  for (const std::string_view input : inputs) {
    const JsonDocument document = Parsed(input, true);
    Text json;
    std::int32_t index = 0;
    // The return value is the number of nodes written, so for the root it equals the document's
    // node count, and index comes back as 1.
    EXPECT_EQ(document.GetJsonText("", 0, json, false, &index), document.GetNodeCount());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(json, input);
  }
}

TEST(JsonOutput, SubtreeOfAMemberStartsWithItsName) {
  const JsonDocument document = Parsed(R"({"a":[1,"x",null,true],"b":"y"})");
  // Asking for a member writes its name, a colon and then its value.
  EXPECT_EQ(JsonText(document, "a"), R"("a":[1,"x",null,true])");
  EXPECT_EQ(JsonText(document, "b"), "\"b\":\"y\"\r\n");  // a single node ends with CRLF
  EXPECT_EQ(JsonText(document, "a[1]"), "\"x\"\r\n");
  Text json = "unchanged";
  // A path that matches nothing returns 0 and leaves the output text untouched.
  EXPECT_EQ(document.GetJsonText("zz", 0, json), 0);
  EXPECT_EQ(json, "unchanged");
}

TEST(JsonOutput, LenientValuesAreWrittenInTheirJsonForm) {
  // Lenient parsing accepts an empty element, upper-case TRUE, a bare word and an unquoted key
  // without a value. The output writes these as null, true, a quoted string and a quoted key with
  // null.
  const JsonDocument document = Parsed("[1,,TRUE,abc,{k:}]");
  EXPECT_EQ(JsonText(document), R"([1,null,true,"abc",{"k":null}])");
}

TEST(JsonOutput, FormattedTextUsesLinesAndTabs) {
  const JsonDocument document = Parsed(R"({"a":[1,{"b":2}],"c":"x"})");
  // Every line ends with CRLF and nesting is shown with tabs. A tab follows each member's colon,
  // and before a container value a line holding only indentation is written, with the bracket on
  // the next line.
  EXPECT_EQ(JsonText(document, "", true),
            "{\r\n"
            "\t\"a\":\t\r\n\t[\r\n"
            "\t\t1,\r\n"
            "\t\t\r\n\t\t{\r\n"
            "\t\t\t\"b\":\t2\r\n"
            "\t\t}\r\n"
            "\t],\r\n"
            "\t\"c\":\t\"x\"\r\n"
            "}");
}

TEST(JsonOutput, FormattedTextReadsBackToTheSameTable) {
  const JsonDocument document =
      Parsed(R"({"a":[1,{"b":2,"e":{}},[],[3,[4]]],"c":"x","d":{"f":null,"g":false}})", true);
  const std::string formatted = JsonText(document, "", true);
  // The formatted text must parse without error both leniently and strictly and give the original
  // node table, so the added whitespace creates no nodes.
  for (const bool strict : {false, true}) {
    const JsonDocument again = Parsed(formatted, strict);
    EXPECT_EQ(again.GetError(), 0);
    EXPECT_EQ(NodeTable(again), NodeTable(document));
  }
}

TEST(JsonEditing, SetValueGuessesTypeAndDropsTheSubtree) {
  JsonDocument document = Parsed(R"({"n":5,"t":"s","o":{"x":[1,2]},"z":0})");
  // Without a given type the value is guessed from its trimmed form. " TRUE " becomes logical
  // true, " 1 2" becomes the number 12 with its inner space removed, and anything else becomes
  // text.
  EXPECT_TRUE(document.SetValue("n", 0, " TRUE "));
  EXPECT_EQ(document.GetNode("n").type, kJsonLogical);
  EXPECT_EQ(document.GetValue("n"), "true");
  EXPECT_TRUE(document.SetValue("n", 0, " 1 2"));
  EXPECT_EQ(document.GetNode("n").type, kJsonNumber);
  EXPECT_EQ(document.GetValue("n"), "12");
  EXPECT_TRUE(document.SetValue("n", 0, "a \"B\""));
  EXPECT_EQ(document.GetNode("n").type, kJsonText);
  EXPECT_EQ(document.GetValue("n"), R"(a \"B\")");      // text is escaped from the value as given
  EXPECT_TRUE(document.SetValue("n", 0, "A B", 0, 0));  // text stays text, unescaped
  EXPECT_EQ(document.GetValue("n"), "A B");
  EXPECT_TRUE(document.SetValue("n", 0, "1", kJsonNumber));
  EXPECT_TRUE(document.SetValue("n", 0, "A B", 0, 0));  // a guess takes the compact form
  // The node is a number at this point, so flags 0 lead to a guess, and "A B" is stored compacted
  // and lower-cased as the text "ab".
  EXPECT_EQ(document.GetValue("n"), "ab");

  EXPECT_TRUE(document.SetValue("t", 0, "7"));  // a text node stays text
  EXPECT_EQ(document.GetNode("t").type, kJsonText);
  EXPECT_EQ(document.GetValue("t"), "7");

  std::int32_t index = 0;
  // Setting a value on an object drops its subtree. Index receives 4, o's place in document order
  // (root, n, t, o), and the count falls from 8 to 5 as x and its two elements are removed.
  EXPECT_TRUE(document.SetValue("o", 0, "3", kJsonNumber, 1, &index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(document.GetNodeCount(), 5);
  EXPECT_EQ(JsonText(document), R"({"n":"ab","t":"7","o":3,"z":0})");

  EXPECT_TRUE(document.SetValue("z", 0, "中/\t", kJsonText, 2 | 4));
  EXPECT_EQ(document.GetValue("z"), R"(\u4E2D\/\t)");
  EXPECT_EQ(document.GetValue("z", 0, nullptr, true), "中/\t");
  EXPECT_TRUE(document.SetValue("z", 0, "x", 9));  // an unknown type means guess
  EXPECT_EQ(document.GetNode("z").type, kJsonText);
  // An unknown path returns false.
  EXPECT_FALSE(document.SetValue("missing", 0, "1"));
}

TEST(JsonEditing, EscapeText) {
  struct Case {
    std::string_view text;
    bool unicode;
    bool slash;
    std::string_view escaped;
  };
  const Case cases[] = {
      {"a\tb\nc\rd\be\ff\"g\\h/i\x01", false, false, "a\\tb\\nc\\rd\\be\\ff\\\"g\\\\h/i\x01"},
      {"/", false, true, "\\/"},
      {"中A", true, false, "\\u4E2DA"},
      {"中A", false, false, "中A"},
      // 運 is DF 5C: its trail byte is no backslash.
      {"\xDF\x5C", false, false, "\xDF\x5C"},
      {"\xDF\x5C"
       "中",
       true, false, "\\u904B\\u4E2D"},
      {"\xDF\x5C\\", false, false, "\xDF\x5C\\\\"},
      // A lead byte without a trail byte stands alone and is never joined to
      // what follows.
      {"\x81\"", false, false, "\x81\\\""},
      {"a\x81", false, false, "a\x81"},
  };
  // Control bytes other than tab, newline, return, backspace and form feed pass through unescaped,
  // as \x01 does in the first case.
  for (const Case& test : cases) {
    EXPECT_EQ(JsonDocument::EscapeText(test.text, test.unicode, test.slash), test.escaped)
        << test.text;
  }
  const Text loneLead = JsonDocument::EscapeText("a\x81", true);
  EXPECT_EQ(loneLead.substr(0, 3), "a\\u");
}

TEST(JsonEditing, EscapedTextDecodesBackToTheOriginal) {
  const std::string_view originals[] = {"運\\n\"中\"", "\xDF\x5C", "tab\there/", "é \x81"};
  for (const std::string_view original : originals) {
    // Escaping with the slash on and unicode off, then unescaping, must give back the original
    // bytes, including a trail byte equal to a backslash and a lone lead byte at the end.
    EXPECT_EQ(JsonDocument::UnescapeText(JsonDocument::EscapeText(original, false, true)),
              original);
  }
}

TEST(JsonEditing, DeleteNodeRenumbersTheElementsAfterIt) {
  JsonDocument document = Parsed(R"({"a":[1,[2,3],{"x":4}],"b":5})");
  std::int32_t index = 0;
  // Deleting a[1] also removes its two elements, and the element after it is renamed [1]. Index
  // receives 4, the position the deleted node held.
  EXPECT_TRUE(document.DeleteNode("a[1]", 0, &index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(NodeTable(document),
            "1,,4,{ 2 },0 | 2,a,5,[ 2 ],4 | 3,[0],1,1,5 | 3,[1],4,{ 1 },5 | 4,x,1,4,4 | "
            "2,b,1,5,4");
  EXPECT_EQ(document.GetValue("a[1].x"), "4");
  EXPECT_TRUE(document.DeleteNode("b"));
  // The root's value is its container summary, here an object with one member.
  EXPECT_EQ(document.GetValue(""), "{ 1 }");
  EXPECT_FALSE(document.DeleteNode("b"));
  // Deleting the empty path removes the root and with it every node.
  EXPECT_TRUE(document.DeleteNode(""));
  EXPECT_EQ(document.GetNodeCount(), 0);
}

TEST(JsonEditing, AddNodeAppendsNulls) {
  JsonDocument document = Parsed(R"({"o":{"k":1},"a":[0,1]})");
  // AddNode returns the new node's index. m comes right after k, so it is 4 (root, o, k, m).
  EXPECT_EQ(document.AddNode("o", 0, false, std::nullopt, "m"), 4);
  // Without a position a null element is appended. a is 5 and its elements are 6 and 7, so the new
  // element is 8.
  EXPECT_EQ(document.AddNode("a"), 8);
  // Position 5 fills the gap with nulls, so elements [3], [4] and [5] are added and 11 is returned
  // for the last.
  EXPECT_EQ(document.AddNode("a", 0, false, 5), 11);
  // A bracketed name gives the position the same way, so [7] adds [6] and [7] and returns 13.
  EXPECT_EQ(document.AddNode("a", 0, false, std::nullopt, "[7]"), 13);
  EXPECT_EQ(document.AddNode("a", 0, false, 2), 0);  // not past the end
  EXPECT_EQ(document.AddNode("o.k"), 0);             // not a container
  EXPECT_EQ(document.AddNode("missing"), 0);
  EXPECT_EQ(JsonText(document),
            R"({"o":{"k":1,"m":null},"a":[0,1,null,null,null,null,null,null]})");
  EXPECT_EQ(document.GetValue("a"), "[ 8 ]");
  EXPECT_EQ(document.GetValue("o"), "{ 2 }");
  EXPECT_EQ(document.GetValue("a[7]"), "null");

  JsonDocument named = Parsed(R"("x":"1")", false, true);
  // For a document that is a bare member, adding with the third argument true under a missing path
  // appends the top-level member y at index 2.
  EXPECT_EQ(named.AddNode("missing", 0, true, std::nullopt, "y"), 2);
  EXPECT_EQ(NodeTable(named), "1,x,2,1,4 | 1,y,6,null,4");
}

TEST(JsonEditing, SetNodeNameRenamesMembersAndMovesElements) {
  JsonDocument document = Parsed(R"({"a":["p",{"q":1},"r"],"b":2})");
  EXPECT_TRUE(document.SetNodeName("b", 0, "c"));
  EXPECT_EQ(document.GetValue("c"), "2");
  // Renaming an element to a bracketed index moves it to that position and shifts the elements
  // between.
  EXPECT_TRUE(document.SetNodeName("a[1]", 0, "[0]"));
  EXPECT_EQ(JsonText(document), R"({"a":[{"q":1},"p","r"],"c":2})");
  // A plain number also works as an index, and the moved object keeps its subtree.
  EXPECT_TRUE(document.SetNodeName("a[0]", 0, "2"));
  EXPECT_EQ(JsonText(document), R"({"a":["p","r",{"q":1}],"c":2})");
  EXPECT_EQ(document.GetValue("a[2].q"), "1");
  // Moving past the end fills the gap with nulls and takes the element out of its old place, so
  // the array grows from 3 to 5.
  EXPECT_TRUE(document.SetNodeName("a[0]", 0, "[4]"));
  EXPECT_EQ(JsonText(document), R"({"a":["r",{"q":1},null,null,"p"],"c":2})");
  EXPECT_EQ(document.GetValue("a"), "[ 5 ]");
  EXPECT_TRUE(document.SetNodeName("a[1]", 0, "1"));
  // An element cannot take a member name, and a failed rename leaves the text unchanged.
  EXPECT_FALSE(document.SetNodeName("a[1]", 0, "x"));
  EXPECT_FALSE(document.SetNodeName("zz", 0, "x"));
  EXPECT_EQ(JsonText(document), R"({"a":["r",{"q":1},null,null,"p"],"c":2})");
}

TEST(JsonEditing, ReplaceNodeKeepsTheNodesNameUnlessAskedToTakeOne) {
  JsonDocument document = Parsed(R"({"a":1,"l":[0,1],"b":{"x":[1]}})");
  // The replacement's root takes the node's place and name, and its nodes are given new depths, so
  // p's element sits at depth 4 (root, a, p, element).
  EXPECT_TRUE(document.ReplaceNode("a", 0, Parsed(R"({"p":[true]})")));
  EXPECT_EQ(JsonText(document), R"({"a":{"p":[true]},"l":[0,1],"b":{"x":[1]}})");
  EXPECT_EQ(document.GetNode("a.p[0]").depth, 4);

  // A member put into an array loses its name and becomes an element that keeps its value.
  EXPECT_TRUE(document.ReplaceNode("l[1]", 0, Parsed(R"("m":"v")", false, true)));
  EXPECT_EQ(document.GetNode("l[1]").parentKind, kJsonInArray);
  EXPECT_EQ(document.GetValue("l[1]"), "v");

  // With the last argument true, the replacement's name z is used in place of b.
  EXPECT_TRUE(document.ReplaceNode("b", 0, Parsed(R"("z":5,)", false, true), true));
  EXPECT_EQ(JsonText(document), R"({"a":{"p":[true]},"l":[0,"v"],"z":5})");

  const JsonDocument empty;
  // An empty document cannot replace a node, and a missing path fails.
  EXPECT_FALSE(document.ReplaceNode("z", 0, empty));
  EXPECT_FALSE(document.ReplaceNode("missing", 0, Parsed("[1]")));
}

TEST(JsonEditing, SetJsonTextParsesStrictlyAndChangesNothingOnError) {
  JsonDocument document = Parsed(R"({"a":1,"l":[0,1]})");
  EXPECT_TRUE(document.SetJsonText("a", 0, R"({"x":[1,2)"));  // closed for it
  EXPECT_EQ(JsonText(document), R"({"a":{"x":[1,2]},"l":[0,1]})");
  // Text that fails strict parsing, such as an unquoted key, returns false and leaves the document
  // unchanged, as a missing path does.
  EXPECT_FALSE(document.SetJsonText("l", 0, "{x:1}"));
  EXPECT_FALSE(document.SetJsonText("missing", 0, "[1]"));
  EXPECT_EQ(JsonText(document), R"({"a":{"x":[1,2]},"l":[0,1]})");
  // A list of members put in place of one element becomes that many elements.
  EXPECT_TRUE(document.SetJsonText("l[0]", 0, R"("p":1,"q":2)"));
  EXPECT_EQ(JsonText(document), R"({"a":{"x":[1,2]},"l":[1,2,1]})");
  EXPECT_EQ(document.GetValue("l"), "[ 3 ]");
  // The two member values take l[0]'s place, so the old l[1] moves to [2].
  EXPECT_EQ(document.GetValue("l[2]"), "1");
  // With the last argument true, the given member's name y replaces a.
  EXPECT_TRUE(document.SetJsonText("a", 0, R"("y":[])", true));
  EXPECT_EQ(JsonText(document), R"({"y":[],"l":[1,2,1]})");
}

}  // namespace

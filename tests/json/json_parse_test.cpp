/*
 * Exercises JsonDocument's text reader, ParseText and AddJsonText, by checking the node table it
 * builds (rendered by NodeTable), the numbered errors with their GBK messages and positions, and
 * when the document counts as complete. ParseText starts from a cleared document, while
 * AddJsonText continues the one already there. Several tests therefore feed the same input in
 * pieces and expect the table a single call gives. After an error the parser closes what it has
 * read, and later pieces change nothing until Reset. The strict and naming flags are tested for
 * how long they persist across calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/json_document.h"
#include "json_test_support.h"

namespace {

// One table case: the input, the strict and naming flags given to ParseText, and the whole
// expected table in NodeTable's depth,name,type,value,parentKind form.
struct TableCase {
  std::string_view json;
  bool strict;
  bool namingMode;
  std::string_view table;
};

// Every case, lenient ones included, must return 0 and leave the document complete. A container's
// value column holds its count text, so an object with two members shows "{ 2 }".
TEST(JsonParse, BuildsTheNodeTable) {
  // Lenient cases show where a missing comma leads. In {"a":1 "b":2} the rest of the text joins
  // a's value as 1"b":2. In {"a":"x" "b":2} the closed string lets "b" start a new member. "[1 2]"
  // becomes the single value 12.
  const TableCase cases[] = {
      {"{}", false, false, "1,,4,{ 0 },0"},
      {"[]", true, false, "1,,5,[ 0 ],0"},
      {R"({"a":1,"b":[true,null,"x"]})", true, false,
       "1,,4,{ 2 },0 | 2,a,1,1,4 | 2,b,5,[ 3 ],4 | 3,[0],3,true,5 | 3,[1],6,null,5 | "
       "3,[2],2,x,5"},
      {R"([[1],{"a":{}},[]])", true, false,
       "1,,5,[ 3 ],0 | 2,[0],5,[ 1 ],5 | 3,[0],1,1,5 | 2,[1],4,{ 1 },5 | 3,a,4,{ 0 },4 | "
       "2,[2],5,[ 0 ],5"},
      {"\r\n { \"a\" : -0.5e+3 ,\r\n \"b\" :\tfalse } \n", true, false,
       "1,,4,{ 2 },0 | 2,a,1,-0.5e+3,4 | 2,b,3,false,4"},
      // Lenient reading.
      {R"(junk {"a":1})", false, false, "1,,4,{ 1 },0 | 2,a,1,1,4"},
      {"{a:1}", false, false, "1,,4,{ 1 },0 | 2,a,1,1,4"},
      {"{a}", false, false, "1,,4,{ 1 },0 | 2,a,6,,4"},
      {R"({"a":})", false, false, "1,,4,{ 1 },0 | 2,a,6,,4"},
      {R"({"a":"x" "b":2})", false, false, "1,,4,{ 2 },0 | 2,a,2,x,4 | 2,b,1,2,4"},
      {R"({"a":1 "b":2})", false, false, "1,,4,{ 1 },0 | 2,a,0,1\"b\":2,4"},
      {"[1,,2]", false, false, "1,,5,[ 3 ],0 | 2,[0],1,1,5 | 2,[1],6,,5 | 2,[2],1,2,5"},
      {"[1,]", false, false, "1,,5,[ 2 ],0 | 2,[0],1,1,5 | 2,[1],6,,5"},
      {"[1 2]", false, false, "1,,5,[ 1 ],0 | 2,[0],1,12,5"},
      {R"({"a":TRUE,"b":Null,"c":1e5})", false, false,
       "1,,4,{ 3 },0 | 2,a,3,true,4 | 2,b,6,null,4 | 2,c,0,1e5,4"},
      {"[-,007,-.5,1.,.5,+1,1e+5,1e+]", false, false,
       "1,,5,[ 8 ],0 | 2,[0],1,-,5 | 2,[1],1,007,5 | 2,[2],1,-.5,5 | 2,[3],0,1.,5 | "
       "2,[4],0,.5,5 | 2,[5],0,+1,5 | 2,[6],1,1e+5,5 | 2,[7],0,1e+,5"},
      {"{\"a\tb\":\"x\ty\r\nz\"}", false, false, "1,,4,{ 1 },0 | 2,a\\tb,2,x\\tyz,4"},
      {"[1\n,2\n]", false, false, "1,,5,[ 2 ],0 | 2,[0],1,1,5 | 2,[1],1,2,5"},
      // Escapes stay as written; an escaped backslash does not escape the quote.
      {R"(["a\"b","a\\"])", true, false, "1,,5,[ 2 ],0 | 2,[0],2,a\\\"b,5 | 2,[1],2,a\\\\,5"},
      // Strict mode lets a comma before "}" and a leading comma in an array pass.
      {R"({"a":1,})", true, false, "1,,4,{ 1 },0 | 2,a,1,1,4"},
      {"[,1]", true, false, "1,,5,[ 1 ],0 | 2,[0],1,1,5"},
      // Named top level: no root node, the members are depth 1.
      {R"("a":1,"b":{"c":2})", true, true, "1,a,1,1,4 | 1,b,4,{ 1 },4 | 2,c,1,2,4"},
      {R"({"a":1})", false, true, "1,,4,{ 1 },0 | 2,a,1,1,4"},
  };
  for (const TableCase& test : cases) {
    // A fresh document per case, so no mode or error carries over between cases.
    JsonDocument document;
    EXPECT_EQ(document.ParseText(test.json, test.strict, test.namingMode), 0) << test.json;
    EXPECT_EQ(NodeTable(document), test.table) << test.json;
    EXPECT_TRUE(document.IsComplete()) << test.json;
  }
}

// Unfinished input is not complete. The open array has an empty value column, while the inner
// object already shows "{ 0 }". Member a, whose 1 is still pending, has an empty value.
TEST(JsonParse, ObjectInArrayShowsItsCountTextFromTheStart) {
  JsonDocument document;
  document.AddJsonText(R"([{"a":1)");
  EXPECT_EQ(NodeTable(document), "1,,5,,0 | 2,[0],4,{ 0 },5 | 3,a,0,,4");
  EXPECT_FALSE(document.IsComplete());
}

// Expected parse code and what GetError reports. The position is the 1-based offset of the
// offending byte, the line is 0-based and the column is 1-based, so "{}x" gives 3, 0, 3.
struct ErrorCase {
  std::string_view json;
  bool strict;
  bool namingMode;
  std::int32_t code;
  std::int32_t position;
  std::int32_t line;
  std::int32_t column;
  std::string_view message;
};

TEST(JsonParse, ReportsNumberedErrorsWithTheirMessages) {
  const ErrorCase cases[] = {
      {"{}x", false, false, 1, 3, 0, 3,
       "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。\r\n调用方法:"
       "加入json字节集()"},
      {" x{}", true, false, 2, 2, 0, 2,
       "JSON代码起始文本应该以大括号“{”或者方括号“[”开头\r\n调用方法:加入json字节集()"},
      {R"({"a":"x" "b":2})", true, false, 11, 10, 0, 10,
       "对象间的成员需要以逗号“,”隔开。\r\n调用方法:大括号()"},
      {R"({"a":"x"])", true, false, 12, 9, 0, 9,
       "对象结束符无法匹配，不应该为：],而应该为：}\r\n调用方法:大括号()"},
      {R"({"a":1,,})", true, false, 13, 8, 0, 8,
       "对象“{ }”内定义了成员但该成员没有给定名称,或者是多给了逗号“,”\r\n调用方法:大括号()"},
      {"{a:1}", true, false, 14, 2, 0, 2,
       "对象大括号内“{ }”后面仅仅可以出现空字符或者引号“\"”\r\n调用方法:大括号()"},
      {"{\"a\t\":1}", true, false, 21, 4, 0, 4,
       "成员名中不允许出现换行、回车、制表符(请用 \\r \\n \\t 代替)\r\n调用方法:对象名_获取()"},
      {R"({"a" x})", true, false, 31, 6, 0, 6,
       "成员名后只允许出现空白字符或者冒号\r\n调用方法:对象值_等待冒号()"},
      {R"(["x"})", true, false, 41, 5, 0, 5,
       "数组结束符无法匹配，不应该为：},而应该为：]\r\n调用方法:方括号()"},
      {R"(["x" "y"])", true, false, 42, 6, 0, 6, "数组成员间缺少逗号分隔\r\n调用方法：方括号()"},
      {R"({"a":,})", true, false, 51, 6, 0, 6,
       "获取对象值时发现成员结束符“,”，不允许成员值全空(空类型请赋予“null”)\r\n调用方法："
       "对象值_准备获取()"},
      {"[1,]", true, false, 51, 4, 0, 4,
       "获取对象值时发现成员结束符“,”，不允许成员值全空(空类型请赋予“null”)\r\n调用方法："
       "对象值_准备获取()"},
      {"{\n  \"a\":1e5}", true, false, 61, 12, 1, 10,
       "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，"
       "错误值：1e5\r\n调用方法:对象值_获取其他()"},
      {R"({"a":[1,2})", true, false, 62, 10, 0, 10,
       "数组结束符无法匹配，不应该为：},而应该为：]\r\n调用方法:对象值_获取其他()"},
      {R"([{"a":1]])", true, false, 62, 8, 0, 8,
       "对象结束符无法匹配，不应该为：],而应该为：}\r\n调用方法:对象值_获取其他()"},
      {"[\"a\nb\"]", true, false, 71, 4, 0, 4,
       "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t "
       "代替\r\n调用方法：对象值_获取文本()"},
      {R"("a":{"b":1}})", true, true, 81, 12, 0, 12,
       "JSON顶级节点命名模式下,对象匹配结束后不应该出现字符:“}”\r\n调用方法：取当前节点索引()"},
  };
  // GetError must return the same code as the parse and write every out parameter; the -1 starting
  // values would show one left unwritten.
  for (const ErrorCase& test : cases) {
    JsonDocument document;
    EXPECT_EQ(document.ParseText(test.json, test.strict, test.namingMode), test.code) << test.json;
    Text message;
    std::int32_t position = -1;
    std::int32_t line = -1;
    std::int32_t column = -1;
    EXPECT_EQ(document.GetError(&message, &position, &line, &column), test.code) << test.json;
    EXPECT_EQ(message, test.message) << test.json;
    EXPECT_EQ(position, test.position) << test.json;
    EXPECT_EQ(line, test.line) << test.json;
    EXPECT_EQ(column, test.column) << test.json;
  }
}

TEST(JsonParse, MessagesAreGbkText) {
  JsonDocument document;
  // Only the text is given, so both modes keep their defaults. The search runs on raw bytes, so
  // the message must be stored in this encoding, not UTF-8.
  document.ParseText("{}x");
  Text message;
  document.GetError(&message);
  EXPECT_NE(message.find("\xB5\xF7\xD3\xC3"), Text::npos);  // 调用
}

// A 5000-byte unrecognised value must appear in full in message 61, so the message is not cut to a
// fixed length.
TEST(JsonParse, MessageHoldsAnOffendingValueOfAnyLength) {
  const std::string value(5000, 'x');
  JsonDocument document;
  EXPECT_EQ(document.ParseText("[" + value + "]", true), 61);
  Text message;
  document.GetError(&message);
  EXPECT_NE(message.find("错误值：" + value + "\r\n调用方法:对象值_获取其他()"), Text::npos);
}

TEST(JsonParse, LineFeedThatCausesAnErrorIsPlacedOnItsOwnLine) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText("[\n\"ab\ncd\"]", true), 71);
  std::int32_t position = 0;
  std::int32_t line = 0;
  std::int32_t column = 0;
  document.GetError(nullptr, &position, &line, &column);
  EXPECT_EQ(position, 6);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 4);
}

// After error 62 the rows read so far are kept with their count texts filled in. A later
// AddJsonText only returns the stored code. Reset clears the error and the nodes, after which new
// input parses normally.
TEST(JsonParse, ErrorStopsTheParseAndCloseAllCompletesWhatWasRead) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText(R"({"a":[1,2})", true), 62);
  EXPECT_EQ(NodeTable(document), "1,,4,{ 1 },0 | 2,a,5,[ 2 ],4 | 3,[0],1,1,5 | 3,[1],1,2,5");
  EXPECT_EQ(document.AddJsonText("]}"), 62);
  EXPECT_EQ(NodeTable(document), "1,,4,{ 1 },0 | 2,a,5,[ 2 ],4 | 3,[0],1,1,5 | 3,[1],1,2,5");
  document.Reset();
  EXPECT_EQ(document.GetError(), 0);
  EXPECT_EQ(document.GetNodeCount(), 0);
  EXPECT_EQ(document.AddJsonText("[1]"), 0);
  EXPECT_TRUE(document.IsComplete());
}

TEST(JsonParse, FailedDocumentIsNotClosedFurtherByLaterPieces) {
  // The call that finds the error closes what it can; wherever the input is
  // split, later calls change nothing.
  const std::string_view json = R"({"a":{"b":[10,}],"n":1})";
  // The reference result from one call, against which each split is compared.
  JsonDocument whole;
  ASSERT_EQ(whole.ParseText(json, true), 41);
  // Every split point from 1 to size-1 is tried, plus a trailing "}" that must be ignored.
  // ParseText("", true) only turns on strict mode for the pieces.
  for (std::size_t split = 1; split < json.size(); ++split) {
    JsonDocument pieces;
    pieces.ParseText("", true);
    pieces.AddJsonText(json.substr(0, split));
    pieces.AddJsonText(json.substr(split));
    pieces.AddJsonText("}");
    EXPECT_EQ(NodeTable(pieces), NodeTable(whole)) << split;
    EXPECT_EQ(pieces.IsComplete(), whole.IsComplete()) << split;
  }
}

TEST(JsonParse, AfterAnErrorEveryOpenContainerIsClosedAndStaysSo) {
  // An array left after a comma gets its empty last element while it closes;
  // that must not cost its enclosing containers their count texts.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"a":[1,})", "1,,4,{ 1 },0 | 2,a,5,[ 2 ],4 | 3,[0],1,1,5 | 3,[1],6,,5"},
      {"[[1,}]", "1,,5,[ 1 ],0 | 2,[0],5,[ 2 ],5 | 3,[0],1,1,5 | 3,[1],6,,5"},
  };
  // In both inputs the "}" that meets an open array raises 41. The array gets a trailing empty
  // element, and each outer container still shows its count.
  for (const auto& [json, table] : cases) {
    JsonDocument document;
    EXPECT_EQ(document.ParseText(json, true), 41) << json;
    EXPECT_EQ(NodeTable(document), table) << json;
    EXPECT_EQ(document.AddJsonText("]}"), 41) << json;
    EXPECT_EQ(NodeTable(document), table) << json;
  }
}

// Error 61 still stores the rejected text 1e5 as a's value, so the row survives the close.
TEST(JsonParse, ValueErrorLeavesTheValueForCloseAll) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText(R"({"a":1e5})", true), 61);
  EXPECT_EQ(NodeTable(document), "1,,4,{ 1 },0 | 2,a,0,1e5,4");
}

// Spaces, CR, LF and tab after the root are accepted. The next byte, x, is error 1, and its
// position 7 counts across both calls: six bytes from the first plus one.
TEST(JsonParse, AfterCompletionBlanksAreAcceptedInEitherMode) {
  for (const bool strict : {false, true}) {
    JsonDocument document;
    EXPECT_EQ(document.ParseText("{} \r\n\t", strict), 0);
    EXPECT_EQ(document.AddJsonText("x"), 1);
    std::int32_t position = 0;
    document.GetError(nullptr, &position);
    EXPECT_EQ(position, 7);
  }
}

// Every split from 0 to size, empty pieces included, and then one byte per call must build the
// same table. Escaped quotes and backslashes cut between calls must therefore still end strings at
// the right byte.
TEST(JsonParse, PiecesGiveTheSameTableAsTheWhole) {
  const std::string_view json =
      "{\"results\":[{\"trackName\":\"a\\\"b\",\"n\":12.5,\"ok\":true,\"x\":null},"
      "[1,,2],{}],\"k\":{\"t\":\"\\\\\"}}";
  JsonDocument whole;
  ASSERT_EQ(whole.ParseText(json), 0);
  for (std::size_t split = 0; split <= json.size(); ++split) {
    JsonDocument pieces;
    pieces.AddJsonText(json.substr(0, split));
    pieces.AddJsonText(json.substr(split));
    EXPECT_EQ(NodeTable(pieces), NodeTable(whole)) << split;
  }
  JsonDocument bytes;
  for (const char c : json) bytes.AddJsonText(std::string_view(&c, 1));
  EXPECT_EQ(NodeTable(bytes), NodeTable(whole));
}

// IsComplete stays false after a piece ending right after a colon and turns true only when the
// root's brace arrives.
TEST(JsonParse, CompleteOnlyWhenTheRootCloses) {
  JsonDocument document;
  EXPECT_FALSE(document.IsComplete());
  EXPECT_EQ(document.AddJsonText(R"({"a":)"), 0);
  EXPECT_FALSE(document.IsComplete());
  EXPECT_EQ(document.AddJsonText("1}"), 0);
  EXPECT_TRUE(document.IsComplete());
  EXPECT_EQ(NodeTable(document), NodeTable(Parsed(R"({"a":1})")));
}

TEST(JsonParse, StrictModeChangesOnlyWhenGiven) {
  JsonDocument document;
  document.AddJsonText(R"(["x")", true);
  EXPECT_EQ(document.AddJsonText(R"( "y"])"), 42);  // still strict
  document.ParseText(R"(["x")", true);
  // An explicit false overrides the strict mode that ParseText set.
  EXPECT_EQ(document.AddJsonText(R"( "y"])", false), 0);
  document.ParseText("", true);
  document.Reset();
  EXPECT_EQ(document.AddJsonText(R"(["x" "y"])"), 0);  // Reset turned it off
}

TEST(JsonParse, CloseAllStoresPendingValuesAndCountTexts) {
  JsonDocument document;
  EXPECT_FALSE(document.CloseAll());
  document.AddJsonText(R"({"a":[1,"x\)");
  EXPECT_TRUE(document.CloseAll());
  EXPECT_EQ(NodeTable(document), "1,,4,{ 1 },0 | 2,a,5,[ 2 ],4 | 3,[0],1,1,5 | 3,[1],2,x\\\\,5");
  EXPECT_TRUE(document.IsComplete());

  // A value that has not begun stays open.
  document.ParseText(R"({"a")");
  // CloseAll still returns true, but the root gets no count text. Member a, which never got a
  // value, keeps an empty value, so the document stays incomplete.
  EXPECT_TRUE(document.CloseAll());
  EXPECT_EQ(NodeTable(document), "1,,4,,0 | 2,a,0,,4");
  EXPECT_FALSE(document.IsComplete());
}

TEST(JsonParse, NamedTopLevelAcceptsMoreMembersAndNeverOverClosesAtTheTop) {
  JsonDocument document;
  // In naming mode, closers beyond the top level are ignored, so this returns 0. std::nullopt
  // leaves strict mode as it was.
  EXPECT_EQ(document.AddJsonText(R"("a":1}}]})", std::nullopt, true), 0);
  EXPECT_TRUE(document.IsComplete());
  // Naming mode is kept once the table has nodes, even when not asked again.
  EXPECT_EQ(document.AddJsonText(R"(,"b":{"c":[2]}})"), 0);
  EXPECT_EQ(NodeTable(document), "1,a,1,1,4 | 1,b,4,{ 1 },4 | 2,c,5,[ 1 ],4 | 3,[0],1,2,5");
  EXPECT_TRUE(document.IsComplete());
  // Nothing is open any more, so CloseAll returns false.
  EXPECT_FALSE(document.CloseAll());
}

TEST(JsonParse, ResetClearsTheUnquotedNameOfAnEarlierParse) {
  JsonDocument document;
  document.ParseText("{a:1}");
  // ParseText resets first, so the unquoted-name state left by "{a:1}" does not cut the quoted
  // name "x:y" at its colon.
  EXPECT_EQ(document.ParseText(R"("x:y":"v")", false, true), 0);
  EXPECT_EQ(NodeTable(document), "1,x:y,2,v,4");
}

TEST(JsonParse, ClosingAfterTheTableWasExchangedAwayIsError82) {
  JsonDocument document;
  document.AddJsonText("[[", true);
  std::vector<JsonNode> list(1);
  // The one-node list replaces the two open arrays. The "]" then closes the inner array, recorded
  // as node 2, which lies past the table, and this gives 82.
  document.取全部节点_交换变量(list);
  EXPECT_EQ(document.AddJsonText("]"), 82);
  Text message;
  document.GetError(&message);
  EXPECT_EQ(message,
            "出现严重错误,因为“集_节点索引组[]”数组所记录的的结束符对应的节点超出了类中节点的最大值"
            "\r\n可能是由于调用了“取全部节点_交换变量()”方法后没有再次调用还原交换的变量 \r\n"
            "调用方法：取当前节点索引()");
}

// The index is 0 before any input. After {"a":[ the innermost open construct is the array held by
// member a, node 2 after the root's 1. Closing both returns to 0 without an error.
TEST(JsonParse, CurrentNodeIndexIsTheInnermostOpenConstruct) {
  JsonDocument document;
  EXPECT_EQ(document.取当前节点索引(), 0);
  document.AddJsonText(R"({"a":[)");
  EXPECT_EQ(document.取当前节点索引(), 2);
  document.AddJsonText("]}");
  EXPECT_EQ(document.取当前节点索引(), 0);
  EXPECT_EQ(document.GetError(), 0);
}

TEST(JsonParse, TheTableStopsGrowingAtTheNodeLimitInEitherMode) {
  // One node per element; the lenient form needs only a comma per node.
  std::string numbers = "[";
  std::string commas = "[";
  // kMaxNodes + 10 elements, enough to run past the limit.
  for (std::int32_t i = 0; i < JsonDocument::kMaxNodes + 10; ++i) {
    numbers += "1,";
    commas += ',';
  }
  numbers += "1]";
  commas += ']';
  struct Case {
    const std::string* json;
    bool strict;
  };
  for (const Case& c : {Case{&numbers, true}, Case{&commas, false}}) {
    JsonDocument document;
    // Both forms raise 91 and keep the table within two nodes of the limit. The read part is
    // closed, and any later input only returns 91.
    EXPECT_EQ(document.ParseText(*c.json, c.strict), 91) << c.strict;
    EXPECT_LE(document.GetNodeCount(), JsonDocument::kMaxNodes + 2);
    Text message;
    document.GetError(&message);
    EXPECT_NE(message.find(std::to_string(JsonDocument::kMaxNodes)), Text::npos);
    EXPECT_TRUE(document.IsComplete());  // closed as far as it was read
    EXPECT_EQ(document.AddJsonText("1"), 91);
  }
  // A table of exactly the limit is no error.
  std::string full = "[";
  // kMaxNodes-2 copies of "1," plus the last "1" make kMaxNodes-1 elements. With the root that is
  // exactly kMaxNodes nodes.
  for (std::int32_t i = 1; i < JsonDocument::kMaxNodes - 1; ++i) full += "1,";
  full += "1]";
  JsonDocument document;
  EXPECT_EQ(document.ParseText(full, true), 0);
  EXPECT_EQ(document.GetNodeCount(), JsonDocument::kMaxNodes);
}

// A lone "-" and leading zeros pass. A dot needs digits on both sides, and an exponent needs a
// sign and digits, so "1e5", "1." and ".5" fail while "1E+10" passes.
TEST(JsonParse, IsNumberText) {
  const std::pair<std::string_view, bool> cases[] = {
      {"0", true},     {"-", true},      {"-.5", true},  {"007", true},     {"1.5e-3", true},
      {"1E+10", true}, {"", false},      {"1e5", false}, {"1.", false},     {".5", false},
      {"+1", false},   {"1.2.3", false}, {"1e+", false}, {"1e+5.0", false}, {"1e+5e+5", false},
      {"1x", false},   {"1e+-5", false},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(JsonDocument::IsNumberText(text), number) << text;
  }
}

// SetValue on the original after copying must leave both the copy's table and its GetValue result
// unchanged.
TEST(JsonParse, CopiesAreDeep) {
  JsonDocument original = Parsed(R"({"a":[1]})");
  JsonDocument copy = original;
  original.SetValue("a", 0, "5");
  EXPECT_EQ(NodeTable(copy), "1,,4,{ 1 },0 | 2,a,5,[ 1 ],4 | 3,[0],1,1,5");
  EXPECT_EQ(copy.GetValue("a[0]"), "1");
}

}  // namespace

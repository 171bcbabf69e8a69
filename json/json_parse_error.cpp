/*
 * Builds the message text for each numbered JSON parse error. JsonParseErrorMessage picks one
 * fixed pattern per code, and Fill puts the quote marks, the line break and, for a few codes, the
 * caller's detail into its "%s" slots in order. A code with no case gives empty text.
 */
#include "json/json_parse_error.h"

#include <initializer_list>

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kOpenQuote = "“";
constexpr std::string_view kCloseQuote = "”";

// Fills each "%s" of the pattern with the next value, in order; the result
// is as long as it needs to be.
Text Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  Text text;
  // Reserves the pattern length plus every value length. This is an upper bound, since each
  // two-byte "%s" that gets replaced is not copied.
  size_t size = pattern.size();
  for (const std::string_view value : values) size += value.size();
  text.reserve(size);
  auto next = values.begin();
  for (size_t at = 0; at < pattern.size();) {
    const size_t mark = pattern.find("%s", at);
    // When the pattern has more "%s" than values, the rest of the pattern, leftover markers
    // included, is copied as written; extra values are ignored.
    if (mark == std::string_view::npos || next == values.end()) {
      text.append(pattern.substr(at));
      break;
    }
    text.append(pattern.substr(at, mark - at));
    text.append(*next++);
    // Skips the two bytes of "%s". For example, pattern "a%sb" with value "X": mark is 1, so "a"
    // then "X" are appended, and at 3 the tail "b" is copied.
    at = mark + 2;
  }
  return text;
}

}  // namespace

Text JsonParseErrorMessage(std::int32_t code, std::string_view detail) {
  switch (code) {
    case kJsonErrorAfterEnd:
      return Fill(
          "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。%s调用方法:"
          "加入json字节集()",
          {kCrLf});
    case kJsonErrorBadStart:
      return Fill("JSON代码起始文本应该以大括号%s{%s或者方括号%s[%s开头%s调用方法:加入json字节集()",
                  {kOpenQuote, kCloseQuote, kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorMissingComma:
      return Fill("对象间的成员需要以逗号%s,%s隔开。%s调用方法:大括号()",
                  {kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorObjectClosedByBracket:
      return Fill("对象结束符无法匹配，不应该为：],而应该为：}%s调用方法:大括号()", {kCrLf});
    case kJsonErrorExtraComma:
      return Fill(
          "对象%s{ }%s内定义了成员但该成员没有给定名称,或者是多给了逗号%s,%s%s调用方法:大括号()",
          {kOpenQuote, kCloseQuote, kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorBadByteInObject:
      return Fill("对象大括号内%s{ }%s后面仅仅可以出现空字符或者引号%s%s%s%s调用方法:大括号()",
                  {kOpenQuote, kCloseQuote, kOpenQuote, "\"", kCloseQuote, kCrLf});
    case kJsonErrorControlInName:
      return Fill(
          "成员名中不允许出现换行、回车、制表符(请用 \\r \\n \\t 代替)%s调用方法:对象名_获取()",
          {kCrLf});
    case kJsonErrorMissingColon:
      return Fill("成员名后只允许出现空白字符或者冒号%s调用方法:对象值_等待冒号()", {kCrLf});
    case kJsonErrorArrayClosedByBrace:
      return Fill("数组结束符无法匹配，不应该为：},而应该为：]%s调用方法:方括号()", {kCrLf});
    case kJsonErrorMissingElementComma:
      return Fill("数组成员间缺少逗号分隔%s调用方法：方括号()", {kCrLf});
    case kJsonErrorEmptyValue:
      return Fill(
          "获取对象值时发现成员结束符%s%s%s，不允许成员值全空(空类型请赋予%snull%s)%s调用方法："
          "对象值_准备获取()",
          {kOpenQuote, detail, kCloseQuote, kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorUnknownValue:
      return Fill(
          "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，"
          "错误值：%s%s调用方法:对象值_获取其他()",
          {detail, kCrLf});
    case kJsonErrorMismatchedCloser: {
      // A detail of "}" means an array was closed by a brace, so the message names an array and
      // expects "]". Any other detail is taken as closing an object and expects "}".
      const bool inArray = detail == "}";
      return Fill("%s结束符无法匹配，不应该为：%s,而应该为：%s%s调用方法:对象值_获取其他()",
                  {inArray ? "数组" : "对象", detail, inArray ? "]" : "}", kCrLf});
    }
    case kJsonErrorControlInText:
      return Fill(
          "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t "
          "代替%s调用方法：对象值_获取文本()",
          {kCrLf});
    case kJsonErrorCloserAtTopLevel:
      return Fill(
          "JSON顶级节点命名模式下,对象匹配结束后不应该出现字符:%s}%s%s调用方法：取当前节点索引()",
          {kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorTableExchanged:
      // The adjacent literals join, so each split "%" and "s" forms one placeholder; the six
      // values fill six slots in order.
      return Fill(
          "出现严重错误,因为%s集_节点索引组[]%"
          "s数组所记录的的结束符对应的节点超出了类中节点的最大值%"
          "s可能是由于调用了%s取全部节点_交换变量()%s方法后没有再次调用还原交换的变量 %s调用方法："
          "取当前节点索引()",
          {kOpenQuote, kCloseQuote, kCrLf, kOpenQuote, kCloseQuote, kCrLf});
    case kJsonErrorTooManyNodes:
      return Fill("JSON节点数超过上限%s个，其后的内容不再解析%s调用方法:加入json字节集()",
                  {detail, kCrLf});
    // Codes outside the enumeration, 0 included, give empty text, which callers can test for.
    default:
      return {};
  }
}

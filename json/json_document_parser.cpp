// Reading JSON text into the node table: the byte-at-a-time state machine.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/json_document.h"
#include "json/json_parse_error.h"
#include "json/json_text.h"
#include "net/text_search.h"

using json_text::IsBlank;

namespace {

// Bytes that end a run of ordinary bytes in the states that collect text.
// Runs are appended in one step; each byte still has the effect the state's
// handler would give it, so feeding in pieces changes nothing.
using StopTable = std::array<bool, 256>;

constexpr StopTable MakeStops(std::string_view stops) {
  StopTable table{};
  for (const char c : stops) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr StopTable kUnquotedValueStops = MakeStops(" \t,}]\r\n");
constexpr StopTable kQuotedNameStops = MakeStops("\"\t\r\n");
constexpr StopTable kUnquotedNameStops = MakeStops("\"\t\r\n,}]:");

std::size_t RunEnd(std::string_view input, std::size_t at, const StopTable& stops) {
  while (at < input.size() && !stops[static_cast<unsigned char>(input[at])]) ++at;
  return at;
}

// The first byte from `at` on that is a quote, a backslash (when
// `backslashStops`) or below 0x20; the end of the input when there is none.
// Texts and names are most of a search answer, so sixteen bytes (SSE2) or
// eight are tested at a time.
template <bool backslashStops>
std::size_t QuoteOrControl(std::string_view input, std::size_t at) {
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8('"');
  const __m128i backslashes = _mm_set1_epi8('\\');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  while (at + 16 <= input.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input.data() + at));
    __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes),
                                 _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes));
    if constexpr (backslashStops) stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, backslashes));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
    at += 16;
  }
#else
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    while (at + 8 <= input.size()) {
      std::uint64_t word;
      std::memcpy(&word, input.data() + at, sizeof word);
      const std::uint64_t quote = word ^ (kOnes * '"');
      // A byte is flagged when it is zero (or below 0x20); the lowest flag
      // is always a true one, higher ones may come from a borrow.
      std::uint64_t flags = ((quote - kOnes) & ~quote) | ((word - kOnes * 0x20) & ~word);
      if constexpr (backslashStops) {
        const std::uint64_t backslash = word ^ (kOnes * '\\');
        flags |= (backslash - kOnes) & ~backslash;
      }
      const std::uint64_t stops = flags & kHighs;
      if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops) / 8);
      at += 8;
    }
  }
#endif
  for (; at < input.size(); ++at) {
    const auto byte = static_cast<unsigned char>(input[at]);
    if (byte == '"' || byte < 0x20 || (backslashStops && byte == '\\')) return at;
  }
  return at;
}

// End of a run inside a text value: the first quote, backslash or control
// byte (tab, carriage return and line feed among them; the other control
// bytes go the slow way and are appended there).
std::size_t TextRunEnd(std::string_view input, std::size_t at) {
  return QuoteOrControl<true>(input, at);
}

// End of a quoted name: the first quote, tab, carriage return or line feed.
std::size_t QuotedNameEnd(std::string_view input, std::size_t at) {
  while (true) {
    at = QuoteOrControl<false>(input, at);
    if (at == input.size() || kQuotedNameStops[static_cast<unsigned char>(input[at])]) return at;
    ++at;  // another control byte belongs to the name
  }
}

std::int32_t& CounterAt(std::vector<std::int32_t>& counters, std::int32_t depth) {
  const std::size_t slot = depth > 0 ? static_cast<std::size_t>(depth) : 0;
  if (counters.size() <= slot) counters.resize(slot + 1, 0);
  return counters[slot];
}

std::string_view ByteText(const unsigned char& byte) {
  return std::string_view(reinterpret_cast<const char*>(&byte), 1);
}

}  // namespace

void JsonDocument::Reset() {
  // The heap buffers of the table's texts serve the next parse. The table is
  // let go from its end, so the first node's buffers come out first; one
  // pass over it takes them and frees the nodes.
  recycled_.texts.clear();
  if (nodes_.size() <= kMostRecycledNodes) {
    const auto recycle = [this, inside = Text().capacity()](Text& text) {
      if (text.capacity() > inside && text.capacity() <= kMostRecycledTextBytes) {
        recycled_.texts.push_back(std::move(text));
      }
    };
    while (!nodes_.empty()) {
      JsonNode& node = nodes_.back();
      recycle(node.value);
      recycle(node.name);
      nodes_.pop_back();
    }
  }
  nodes_.clear();
  nodeIndexStack_.clear();
  stateStack_.clear();
  lastCommaNodeCount_ = 0;
  elementCounters_.clear();
  memberCounters_.clear();
  // The construct flags are cleared too: a stale unquoted-name flag would
  // otherwise end the first quoted name of a named top level at a colon.
  depth_ = 0;
  escapePending_ = false;
  accumulator_.clear();
  unquotedName_ = false;
  strict_ = false;
  bytesFed_ = 0;
  errorPosition_ = 0;
  errorCode_ = 0;
  errorMessage_.clear();
  expectingItem_ = false;
  namingMode_ = false;
  line_ = 0;
  column_ = 0;
  byteLine_ = 0;
  byteColumn_ = 0;
  errorLine_ = 0;
  errorColumn_ = 0;
  RebuildIndex();
}

std::int32_t JsonDocument::ParseText(std::string_view text, bool strict, bool namingMode) {
  return ParseBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    strict, namingMode);
}

std::int32_t JsonDocument::ParseBytes(std::span<const std::uint8_t> bytes, bool strict,
                                      bool namingMode) {
  Reset();
  strict_ = strict;
  // A search answer has one node per 40 to 60 bytes; room reserved here
  // spares the table its regrowth copies. Larger texts grow as they go.
  constexpr std::size_t kMostReserved = std::size_t{1} << 18;
  const std::size_t expectedNodes = std::min(bytes.size() / 32, kMostReserved) + 16;
  nodes_.reserve(expectedNodes);
  subtreeEnd_.reserve(expectedNodes);
  parent_.reserve(expectedNodes);
  childCount_.reserve(expectedNodes);
  childrenInOrder_.reserve(expectedNodes);
  return 加入json字节集(bytes, std::nullopt, namingMode);
}

std::int32_t JsonDocument::加入json字节集(std::span<const std::uint8_t> bytes,
                                          std::optional<bool> strict, bool namingMode) {
  // A failed document was auto-completed once, when the error was found;
  // closing again on every later call would make the table depend on how
  // the input happened to be split.
  if (errorCode_ != 0) return errorCode_;
  if (strict) strict_ = *strict;
  if (nodes_.empty()) namingMode_ = namingMode;
  ForgetLookups();
  Feed(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (errorCode_ != 0) CloseAll();
  return errorCode_;
}

std::int32_t JsonDocument::AddJsonText(std::string_view text, std::optional<bool> strict,
                                       bool namingMode) {
  return 加入json字节集(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        strict, namingMode);
}

void JsonDocument::Feed(std::string_view input) {
  std::size_t at = 0;
  while (at < input.size() && errorCode_ == 0) {
    at = FeedRun(input, at);
    if (at == input.size() || errorCode_ != 0) break;
    const auto byte = static_cast<unsigned char>(input[at++]);
    Count(byte);
    if (!stateStack_.empty()) {
      DispatchCounted(stateStack_.back(), byte);
    } else if (!nodes_.empty()) {
      if (!IsBlank(byte)) SetError(kJsonErrorAfterEnd);
    } else if (byte == '{' || byte == '[') {
      OpenRoot(byte);
    } else if (byte == '"' && namingMode_) {
      OpenNamedTopLevel();
    } else if (strict_ && !IsBlank(byte)) {
      SetError(kJsonErrorBadStart);
    }
  }
}

std::size_t JsonDocument::FeedRun(std::string_view input, std::size_t at) {
  if (stateStack_.empty()) return at;
  const std::uint8_t state = stateStack_.back();
  if (state == kTextValue) return FeedTextRun(input, at);
  if (state == kInObject || state == kInArray) return strict_ ? SkipBlanks(input, at) : FeedItems(input, at);
  if (state == kAwaitColon || state == kValueStart) return SkipBlanks(input, at);
  std::size_t end = at;
  if (state == kUnquotedValue) {
    end = RunEnd(input, at, kUnquotedValueStops);
  } else if (state == kName) {
    end = unquotedName_ ? RunEnd(input, at, kUnquotedNameStops) : QuotedNameEnd(input, at);
  }
  return Accumulate(input, at, end);
}

std::size_t JsonDocument::Accumulate(std::string_view input, std::size_t at, std::size_t end) {
  if (end == at) return at;
  bytesFed_ += static_cast<std::int32_t>(end - at);
  column_ += static_cast<std::int32_t>(end - at);
  accumulator_.append(input.data() + at, end - at);
  return end;
}

void JsonDocument::DispatchCounted(std::uint8_t state, unsigned char byte) {
  Dispatch(state, byte);
  if (GetNodeCount() > kMaxNodes) SetError(kJsonErrorTooManyNodes, std::to_string(kMaxNodes));
}

// The members and elements of a lenient parse, read item after item while
// the input holds them whole: each byte has exactly the effect the state
// machine gives it (the same handlers run), without the way round the
// general loop for every byte. Stops, for the general loop to go on, at the
// first byte it does not take on (an unusual one, or one that ends the
// input), in whatever state the parse is then.
std::size_t JsonDocument::FeedItems(std::string_view input, std::size_t at) {
  const auto take = [&](std::uint8_t state) {
    const auto byte = static_cast<unsigned char>(input[at++]);
    Count(byte);
    DispatchCounted(state, byte);
  };
  while (errorCode_ == 0 && !stateStack_.empty()) {
    const std::uint8_t state = stateStack_.back();
    if (state != kInObject && state != kInArray) return at;
    at = SkipBlanks(input, at);
    if (at == input.size()) return at;
    const char byte = input[at];
    if (state == kInObject) {
      if (byte != '"') {
        if (byte != ',' && byte != '}') return at;
        take(state);
        continue;
      }
      take(state);  // a member and its name begin
      if (errorCode_ != 0) return at;
      const std::size_t end = QuotedNameEnd(input, at);
      if (end == input.size() || input[end] != '"') return Accumulate(input, at, end);
      bytesFed_ += static_cast<std::int32_t>(end - at);
      column_ += static_cast<std::int32_t>(end - at);
      // As the name's closing quote would give it from the accumulator.
      AssignText(nodes_.back().name, input.substr(at, end - at));
      NameChanged(GetNodeCount());
      Count('"');
      SetTopState(kAwaitColon);
      at = SkipBlanks(input, end + 1);
      if (at == input.size() || input[at] != ':') return at;
      take(kAwaitColon);
      at = SkipBlanks(input, at);
      if (at == input.size()) return at;
      const char first = input[at];
      if (first == ',' || first == '}' || first == ']') return at;
      take(kValueStart);
    } else {
      take(state);
    }
    if (errorCode_ != 0 || stateStack_.empty()) return at;
    // A value has begun, or a separator or closer was taken.
    switch (stateStack_.back()) {
      case kTextValue:
        at = FeedTextRun(input, at);
        break;
      case kUnquotedValue: {
        const std::size_t end = Accumulate(input, at, RunEnd(input, at, kUnquotedValueStops));
        if (end == input.size()) return end;
        at = end;
        take(kUnquotedValue);
        break;
      }
      default:
        break;
    }
  }
  return at;
}

// Between the constructs of the four states that skip blanks (an indented
// answer is a third blanks), a run of them is counted and passed in one go.
std::size_t JsonDocument::SkipBlanks(std::string_view input, std::size_t at) {
  const std::size_t start = at;
  std::size_t lineStart = std::string_view::npos;  // just after the last line feed
  std::int32_t returns = 0;                        // carriage returns since then
  for (; at < input.size() && IsBlank(static_cast<unsigned char>(input[at])); ++at) {
    if (input[at] == '\n') {
      ++line_;
      lineStart = at + 1;
      returns = 0;
    } else if (input[at] == '\r') {
      ++returns;
    }
  }
  if (at == start) return at;
  bytesFed_ += static_cast<std::int32_t>(at - start);
  const std::size_t counted = lineStart == std::string_view::npos ? start : lineStart;
  if (lineStart != std::string_view::npos) column_ = 0;
  column_ += static_cast<std::int32_t>(at - counted) - returns;
  return at;
}

// Inside a text value every byte but a tab, carriage return, line feed and
// the closing quote is appended; backslashes only decide which quote closes.
// The run up to the next of those bytes is taken at once, and a text that
// closes within this piece of input is stored straight from it.
std::size_t JsonDocument::FeedTextRun(std::string_view input, std::size_t at) {
  bool escape = escapePending_;
  std::size_t end = at;
  while (true) {
    const std::size_t stop = TextRunEnd(input, end);
    if (stop != end) escape = false;
    end = stop;
    if (end == input.size()) break;
    const char byte = input[end];
    if (byte == '\\') {
      escape = !escape;
    } else if (byte == '"' ? !escape : (byte == '\t' || byte == '\r' || byte == '\n')) {
      break;
    } else {
      escape = false;  // an escaped quote or another control byte
    }
    ++end;
  }
  if (end == at) return at;
  bytesFed_ += static_cast<std::int32_t>(end - at);
  column_ += static_cast<std::int32_t>(end - at);
  escapePending_ = escape;
  if (accumulator_.empty() && end < input.size() && input[end] == '"') {
    if (JsonNode* node = LastNode()) AssignText(node->value, input.substr(at, end - at));
    Count('"');
    Pop();
    expectingItem_ = false;
    return end + 1;
  }
  accumulator_.append(input.data() + at, end - at);
  return end;
}

void JsonDocument::Count(unsigned char byte) {
  byteLine_ = line_;
  byteColumn_ = column_ + 1;
  if (byte == '\n') {
    ++line_;
    column_ = 0;
  } else if (byte != '\r') {
    ++column_;
  }
  ++bytesFed_;
}

void JsonDocument::Dispatch(std::uint8_t state, unsigned char byte) {
  switch (state) {
    case kInObject:
      大括号(byte);
      break;
    case kInArray:
      方括号(byte);
      break;
    case kName:
      对象名_获取(byte);
      break;
    case kAwaitColon:
      对象值_等待冒号(byte);
      break;
    case kValueStart:
      对象值_准备获取(byte);
      break;
    case kTextValue:
      对象值_获取文本(byte);
      break;
    case kUnquotedValue:
      对象值_获取其他(byte);
      break;
  }
}

void JsonDocument::SetError(std::int32_t code, std::string_view detail) {
  if (errorCode_ != 0) return;
  errorCode_ = code;
  errorPosition_ = bytesFed_;
  errorLine_ = byteLine_;
  errorColumn_ = byteColumn_;
  errorMessage_ = JsonParseErrorMessage(code, detail);
}

void JsonDocument::OpenRoot(unsigned char bracket) {
  expectingItem_ = true;
  JsonNode& root = NewNode();
  root.depth = 1;
  root.type = bracket == '{' ? kJsonObject : kJsonArray;
  IndexNode(GetNodeCount());
  nodeIndexStack_.assign(1, 1);
  depth_ = 2;
  stateStack_.push_back(bracket == '{' ? kInObject : kInArray);
}

// The implicit top-level object of the naming mode has a state but neither
// a node nor an entry on the index stack, and it never closes.
void JsonDocument::OpenNamedTopLevel() {
  stateStack_.push_back(kInObject);
  depth_ = 1;
  unquotedName_ = false;
  PushState(kName);
}

void JsonDocument::PushState(std::uint8_t state) {
  stateStack_.push_back(state);
  JsonNode& node = NewNode();
  std::optional<std::int32_t> label;  // an element's number
  switch (state) {
    case kName:
      ++CounterAt(memberCounters_, depth_);
      node.parentKind = kJsonInObject;
      break;
    case kValueStart:
      label = CounterAt(elementCounters_, depth_)++;
      json_text::AssignElementLabel(node.name, *label);
      node.parentKind = kJsonInArray;
      break;
    case kInObject:  // an object as an array element
      node.type = kJsonObject;
      node.depth = depth_++;
      node.value = "{ 0 }";
      label = CounterAt(elementCounters_, node.depth)++;
      json_text::AssignElementLabel(node.name, *label);
      node.parentKind = kJsonInArray;
      break;
  }
  if (node.depth == 0) node.depth = depth_;
  accumulator_.clear();
  IndexNode(GetNodeCount(), label);
  nodeIndexStack_.push_back(GetNodeCount());
}

void JsonDocument::Pop() {
  if (!stateStack_.empty()) stateStack_.pop_back();
  if (!nodeIndexStack_.empty()) nodeIndexStack_.pop_back();
}

std::int32_t JsonDocument::取当前节点索引() {
  if (nodeIndexStack_.empty()) {
    if (strict_) SetError(kJsonErrorCloserAtTopLevel);
    return 0;
  }
  const std::int32_t index = nodeIndexStack_.back();
  if (index > GetNodeCount() || index < 1) {
    if (strict_) SetError(kJsonErrorTableExchanged);
    return 0;
  }
  return index;
}

void JsonDocument::CloseContainer(bool isArray) {
  const std::int32_t index = 取当前节点索引();
  if (index == 0) return;
  std::int32_t& counter = CounterAt(isArray ? elementCounters_ : memberCounters_, depth_);
  At(index).value = json_text::CountText(isArray, counter);
  counter = 0;
  --depth_;
  Pop();
  expectingItem_ = false;
}

void JsonDocument::SetLastName() {
  if (nodes_.empty()) return;
  AssignText(nodes_.back().name, accumulator_);
  NameChanged(GetNodeCount());
}

// An element between two commas, or between a comma and the closer. False
// when the element itself is an error (strict mode); an error recorded
// earlier, while CloseAll finishes the table, does not count.
bool JsonDocument::AddEmptyElement() {
  const std::int32_t before = errorCode_;
  PushState(kValueStart);
  对象值_准备获取(',');
  return errorCode_ == before;
}

void JsonDocument::大括号(unsigned char byte) {
  switch (byte) {
    case '"':
      if (strict_ && !expectingItem_) return SetError(kJsonErrorMissingComma);
      unquotedName_ = false;
      return PushState(kName);
    case '}':
    case ']':
      if (strict_ && byte == ']') return SetError(kJsonErrorObjectClosedByBracket);
      return CloseContainer(false);
    case ',':
      if (strict_) {
        if (expectingItem_) return SetError(kJsonErrorExtraComma);
        expectingItem_ = true;
        return;
      }
      if (!expectingItem_) {
        expectingItem_ = true;
        return;
      }
      break;  // a second comma begins a member without a name
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    default:
      if (strict_) return SetError(kJsonErrorBadByteInObject);
      break;
  }
  PushState(kName);
  unquotedName_ = true;
  对象名_获取(byte);
}

void JsonDocument::对象名_获取(unsigned char byte) {
  if (unquotedName_ && (byte == ',' || byte == '}' || byte == ']')) {
    SetLastName();
    SetTopState(kValueStart);
    return 对象值_准备获取(byte == ']' ? '}' : byte);
  }
  if (byte == '"' || (unquotedName_ && byte == ':')) {
    SetLastName();
    return SetTopState(kAwaitColon);
  }
  if (byte == '\t' || byte == '\r' || byte == '\n') {
    if (strict_) return SetError(kJsonErrorControlInName);
    if (byte == '\t') accumulator_ += "\\t";
    return;
  }
  accumulator_ += static_cast<char>(byte);
}

void JsonDocument::对象值_等待冒号(unsigned char byte) {
  if (byte == ':') return SetTopState(kValueStart);
  if (IsBlank(byte)) return;
  if (strict_) return SetError(kJsonErrorMissingColon);
  SetTopState(kValueStart);
  对象值_准备获取(byte);
}

void JsonDocument::对象值_准备获取(unsigned char byte) {
  JsonNode* node = LastNode();
  switch (byte) {
    case '{':
    case '[':
      accumulator_.clear();
      SetTopState(byte == '{' ? kInObject : kInArray);
      if (node) node->type = byte == '{' ? kJsonObject : kJsonArray;
      ++depth_;
      expectingItem_ = true;
      return;
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    case '"':
      accumulator_.clear();
      if (node) node->type = kJsonText;
      return SetTopState(kTextValue);
    case ',':
    case '}':
    case ']':
      if (strict_) return SetError(kJsonErrorEmptyValue, ByteText(byte));
      if (node) {
        node->type = kJsonNull;
        node->value.clear();
      }
      Pop();
      if (byte == '}') 大括号(byte);
      return;
    default:
      accumulator_.assign(1, static_cast<char>(byte));
      return SetTopState(kUnquotedValue);
  }
}

void JsonDocument::对象值_获取文本(unsigned char byte) {
  if (byte == '"' && !escapePending_) {
    if (JsonNode* node = LastNode()) AssignText(node->value, accumulator_);
    Pop();
    expectingItem_ = false;
    return;
  }
  if (byte == '\t' || byte == '\r' || byte == '\n') {
    if (strict_) return SetError(kJsonErrorControlInText);
    if (byte == '\t') accumulator_ += "\\t";
    return;
  }
  accumulator_ += static_cast<char>(byte);
  escapePending_ = byte == '\\' ? !escapePending_ : false;
}

void JsonDocument::对象值_获取其他(unsigned char byte) {
  switch (byte) {
    case ' ':
    case '\t':
      return;
    case ',':
    case '}':
    case ']':
    case '\r':
    case '\n':
      break;
    default:
      accumulator_ += static_cast<char>(byte);
      return;
  }
  expectingItem_ = byte == ',';
  JsonNode* node = LastNode();
  Text value = accumulator_;
  std::int32_t type = node ? node->type : kJsonUndetermined;
  if (IsNumberText(value)) {
    type = kJsonNumber;
  } else {
    if (!strict_) value = LowerAscii(value);
    if (value == "true" || value == "false") {
      type = kJsonLogical;
    } else if (value == "null" || (!strict_ && value.empty())) {
      type = kJsonNull;
    } else if (strict_) {
      if (node) node->type = kJsonUndetermined;
      return SetError(kJsonErrorUnknownValue, value);
    }
  }
  if (node) {
    node->type = type;
    node->value = std::move(value);
  }
  const std::uint8_t below =
      stateStack_.size() >= 2 ? stateStack_[stateStack_.size() - 2] : std::uint8_t{0};
  if ((byte == '}' || byte == ']') && (below == kInObject || below == kInArray)) {
    const unsigned char closer = below == kInObject ? '}' : ']';
    if (byte != closer) {
      if (strict_) return SetError(kJsonErrorMismatchedCloser, ByteText(byte));
      byte = closer;
    }
  }
  Pop();
  if (byte == '}') {
    大括号(byte);
  } else if (byte == ']' || (byte == ',' && below == kInArray)) {
    方括号(byte);
  }
}

void JsonDocument::方括号(unsigned char byte) {
  switch (byte) {
    case '{':
      expectingItem_ = true;
      return PushState(kInObject);
    case ',':
      expectingItem_ = true;
      if (GetNodeCount() == lastCommaNodeCount_ && !AddEmptyElement()) return;
      lastCommaNodeCount_ = GetNodeCount();
      return;
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    case ']':
    case '}':
      if (strict_ && byte == '}') return SetError(kJsonErrorArrayClosedByBrace);
      if (GetNodeCount() == lastCommaNodeCount_ && !AddEmptyElement()) return;
      return CloseContainer(true);
    default:
      if (strict_ && !expectingItem_) return SetError(kJsonErrorMissingElementComma);
      PushState(kValueStart);
      对象值_准备获取(byte);
  }
}

bool JsonDocument::CloseAll() {
  if (nodes_.empty()) return false;
  ForgetLookups();
  const bool strict = strict_;
  strict_ = false;
  std::size_t slots = stateStack_.size();
  if (namingMode_ && nodes_.front().parentKind == kJsonInObject && slots > 0) --slots;
  bool fed = false;
  for (; slots > 0 && !stateStack_.empty(); --slots) {
    const std::uint8_t state = stateStack_.back();
    if ((state == kName || state == kTextValue) && escapePending_) Dispatch(state, '\\');
    switch (state) {
      case kInObject:
        Dispatch(state, '}');
        break;
      case kInArray:
        Dispatch(state, ']');
        break;
      case kName:
      case kTextValue:
        Dispatch(state, '"');
        break;
      case kAwaitColon:
        Dispatch(state, ':');
        break;
      default:  // a value being read ends at a carriage return; a value not begun stays open
        Dispatch(state, '\r');
        break;
    }
    fed = true;
  }
  strict_ = strict;
  return fed;
}

bool JsonDocument::IsComplete() const {
  if (nodes_.empty()) return false;
  if (stateStack_.empty()) return true;
  return namingMode_ && stateStack_.size() == 1 && nodes_.front().parentKind == kJsonInObject;
}

std::int32_t JsonDocument::GetError(Text* message, std::int32_t* position, std::int32_t* line,
                                    std::int32_t* column) const {
  if (message) *message = errorMessage_;
  if (position) *position = errorPosition_;
  if (line) *line = errorCode_ != 0 ? errorLine_ : line_;
  if (column) *column = errorCode_ != 0 ? errorColumn_ : column_;
  return errorCode_;
}

bool JsonDocument::IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  if (text[0] != '-' && !(text[0] >= '0' && text[0] <= '9')) return false;
  bool point = false;
  bool exponent = false;
  for (std::size_t at = 1; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      if (point || exponent || at + 1 == text.size()) return false;
      point = true;
    } else if (c == 'e' || c == 'E') {
      if (exponent || text.size() - at - 1 < 2) return false;
      if (text[at + 1] != '+' && text[at + 1] != '-') return false;
      exponent = true;
      ++at;  // the sign
    } else {
      return false;
    }
  }
  return true;
}

// ---- Subtree index -----------------------------------------------------------

JsonNode& JsonDocument::NewNode() {
  return nodes_.emplace_back();
}

void JsonDocument::AssignText(Text& target, std::string_view text) {
  // A buffer too small for the text would only be given up again.
  if (text.size() > target.capacity() && !recycled_.texts.empty() &&
      recycled_.texts.back().capacity() >= text.size()) {
    target = std::move(recycled_.texts.back());
    recycled_.texts.pop_back();
  }
  target.assign(text.data(), text.size());
}

// Closes the open subtrees that node `index` ends and records its parent;
// the nodes before it are indexed already. `label` is the number of an
// element the parser has just labelled, read from its name otherwise.
void JsonDocument::IndexNode(std::int32_t index, std::optional<std::int32_t> label) {
  const JsonNode& node = At(index);
  while (!openNodes_.empty() && At(openNodes_.back()).depth >= node.depth) {
    subtreeEnd_[openNodes_.back() - 1] = index;
    openNodes_.pop_back();
  }
  const std::int32_t parent = openNodes_.empty() ? 0 : openNodes_.back();
  parent_.push_back(parent);
  subtreeEnd_.push_back(0);
  childCount_.push_back(0);
  childrenInOrder_.push_back(1);
  openNodes_.push_back(index);
  if (parent != 0 && static_cast<std::int64_t>(At(parent).depth) + 1 == node.depth) {
    std::int32_t& children = childCount_[parent - 1];
    if (childrenInOrder_[parent - 1] != 0 &&
        (label ? label : json_text::LabelNumber(node.name)) != children) {
      childrenInOrder_[parent - 1] = 0;
    }
    ++children;
  }
}

// A name given after the node was indexed (a member's, as the parser reads
// it) may break the order of its parent's labels.
void JsonDocument::NameChanged(std::int32_t index) {
  const std::int32_t parent = parent_[index - 1];
  if (parent != 0) childrenInOrder_[parent - 1] = 0;
}

void JsonDocument::RebuildIndex() {
  ForgetLookups();
  subtreeEnd_.clear();
  parent_.clear();
  childCount_.clear();
  childrenInOrder_.clear();
  openNodes_.clear();
  subtreeEnd_.reserve(nodes_.size());
  parent_.reserve(nodes_.size());
  childCount_.reserve(nodes_.size());
  childrenInOrder_.reserve(nodes_.size());
  for (std::int32_t index = 1; index <= GetNodeCount(); ++index) IndexNode(index);
}

std::int32_t JsonDocument::SubtreeEnd(std::int32_t index) const {
  const std::int32_t end = subtreeEnd_[index - 1];
  return end != 0 ? end : GetNodeCount() + 1;
}

#include "app/services/service_answers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/history/release_date.h"
#include "app/services/answer_value.h"
#include "app/services/service_address.h"
#include "net/file_access.h"
#include "net/number_text.h"
#include "net/text_encoding.h"
#include "net/text_search.h"
#include "net/transfer_limit.h"

namespace {

// The value at `path` as GBK text, decoded when it is a JSON text; numbers
// and other unquoted values as written (which a hostile answer may fill
// with any bytes, a zero byte among them). At most kMostValueBytes; empty
// when the path is missing.
Text ValueText(const JsonDocument& document, std::string_view path) {
  std::int32_t type = kJsonUndetermined;
  const Text stored = document.GetValue(path, 0, &type);
  return type == kJsonText ? DecodeAnswerText(stored, kMostValueBytes)
                           : UnquotedAnswerText(stored, kMostValueBytes);
}

// The number of elements of the array at `path`; nothing when the path is
// missing or holds anything but an array.
std::optional<std::int32_t> ArrayLength(const JsonDocument& document, std::string_view path) {
  std::int32_t type = kJsonUndetermined;
  std::int32_t index = 0;
  document.GetValue(path, 0, &type, false, &index);
  if (index == 0 || type != kJsonArray) return std::nullopt;
  return document.GetMemberCount(path, index);
}

// The document holds all of the answer and nothing else: nothing past the
// node limit was left unread, and nothing but blank space follows it (a
// second document there is another body that shared the file).
bool ReadWhole(const JsonDocument& document) {
  return document.GetError() == 0;
}

// The date of a history element's "release_date", else of its "created_at".
Text ReleaseDate(const JsonDocument& document, const Text& element) {
  // No date text comes near this many raw bytes, even with every character
  // escaped; a longer value (it may be megabytes) is not decoded at all.
  constexpr std::size_t kLongestDateValue = 256;
  for (const char* member : {"release_date", "created_at"}) {
    std::int32_t type = kJsonUndetermined;
    const Text stored = document.GetValue(element + member, 0, &type);
    if (stored.size() > kLongestDateValue) continue;
    Text date = ReleaseDateOf(type == kJsonText ? DecodeAnswerText(stored) : Utf8ToText(stored));
    if (!date.empty()) return date;
  }
  return {};
}

}  // namespace

JsonDocument& SearchDocument() {
  static JsonDocument document;
  return document;
}

JsonDocument& HistoryDocument() {
  static JsonDocument document;
  return document;
}

SearchAnswer ReadSearchAnswer(std::string_view answerFilePath, bool hidePaid) {
  const Bytes bytes =
      ReadWholeFile(answerFilePath, static_cast<std::size_t>(kMostAnswerBytes)).value_or(Bytes{});
  RemoveFile(answerFilePath);
  return ParseSearchAnswer(bytes, hidePaid);
}

SearchAnswer ParseSearchAnswer(const Bytes& bytes, bool hidePaid) {
  SearchAnswer answer;
  JsonDocument& document = SearchDocument();
  document.Reset();
  document.ParseBytes(bytes);

  // An answer that stops inside its JSON was cut short on the way; its
  // unfinished array counts nothing, and that is no empty result.
  if (!document.IsComplete() || !ReadWhole(document)) return answer;
  const std::optional<std::int32_t> count = ArrayLength(document, "results");
  if (!count) return answer;
  answer.succeeded = true;
  answer.count = *count;
  for (std::int32_t i = 0; i < std::min(*count, kMostSearchResults); ++i) {
    const Text element = "results.[" + std::to_string(i) + "].";
    SearchResult row;
    row.name = ValueText(document, element + "trackName");
    row.version = ValueText(document, element + "version");
    row.storePageAddress = ValueText(document, element + "trackViewUrl");
    row.sizeInBytes = LeadingInteger(ValueText(document, element + "fileSizeBytes"));
    row.price = ValueText(document, element + "formattedPrice");
    row.artworkAddress = ValueText(document, element + "artworkUrl60");
    if (IsRowShown(row.price, hidePaid)) answer.rows.push_back(std::move(row));
  }
  return answer;
}

Text HistoryUrl(std::string_view appId) {
  return HistoryBase() + "/v1/apple_apps/" + Text(appId) + "/";
}

HistoryAnswer ReadHistoryAnswer(std::span<const std::uint8_t> answer) {
  JsonDocument& document = HistoryDocument();
  document.Reset();
  document.ParseBytes(answer);
  HistoryAnswer read;
  // An answer cut short holds no trustworthy list, however much of it came.
  if (!document.IsComplete() || !ReadWhole(document)) return read;
  const std::optional<std::int32_t> count = ArrayLength(document, "versions");
  if (!count) return read;
  read.readable = true;
  for (std::int32_t i = 0; i < std::min(*count, kMostHistoryVersions); ++i) {
    const Text element = "versions.[" + std::to_string(i) + "].";
    read.versions.push_back({std::to_string(i + 1), ValueText(document, element + "bundle_version"),
                             ValueText(document, element + "external_identifier"),
                             ReleaseDate(document, element)});
  }
  return read;
}

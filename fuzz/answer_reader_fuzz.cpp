// Feeds arbitrary bytes to the readers of the two services' answers, as the
// answer file of a search and as the body of a history answer, and to the
// rules that read a store page address and a price. Input layout: one mode
// byte (bit 1 hide paid), then the answer bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "app/history/release_date.h"
#include "app/search/search_rules.h"
#include "app/services/service_answers.h"
#include "app/services/store_address.h"
#include "json/json_parse_error.h"
#include "net/file_access.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "answer_reader_fuzz: %s\n", what);
  std::abort();
}

// One answer file for the whole run, written afresh for every input.
const std::string& AnswerPath() {
  static const std::string path = [] {
    char name[] = "/tmp/zorvane_answer_fuzz_XXXXXX";
    const int file = mkstemp(name);
    Require(file >= 0, "no temporary answer file");
    close(file);
    return std::string(name);
  }();
  return path;
}

void WriteAnswer(std::string_view bytes) {
  std::FILE* file = std::fopen(AnswerPath().c_str(), "wb");
  Require(file != nullptr, "the answer file cannot be written");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void CheckSearchAnswer(std::string_view bytes, bool hidePaid) {
  WriteAnswer(bytes);
  const SearchAnswer answer = ReadSearchAnswer(AnswerPath(), hidePaid);
  Require(FileSize(AnswerPath()) == -1, "the answer file is deleted");
  Require(answer.count >= 0, "a count is never negative");
  Require(answer.rows.size() <= static_cast<std::size_t>(kMostSearchResults),
          "no more rows than a search asks for");
  Require(answer.rows.size() <= static_cast<std::size_t>(answer.count),
          "no more rows than elements");
  if (!answer.succeeded) {
    Require(answer.count == 0 && answer.rows.empty(), "a failed search has no rows");
  } else {
    const JsonDocument& document = SearchDocument();
    Require(document.IsComplete(), "a search succeeds only on whole JSON");
    Require(document.GetError() == 0, "a search succeeds only on all of it and nothing after it");
  }
  for (const SearchResult& row : answer.rows) {
    Require(IsRowShown(row.price, hidePaid), "every row passes the filter");
    for (const Text* text :
         {&row.name, &row.version, &row.storePageAddress, &row.price, &row.artworkAddress}) {
      Require(text->find('\0') == Text::npos, "texts hold no zero byte");
    }
    // The history request starts from a row's address.
    const Text id = ExtractAppId(row.storePageAddress);
    Require(id.find_first_not_of("0123456789") == Text::npos, "an app ID is digits only");
  }
}

void CheckHistoryAnswer(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const HistoryAnswer answer = ReadHistoryAnswer(std::span<const std::uint8_t>(data, bytes.size()));
  Require(answer.readable || answer.versions.empty(), "an unreadable answer has no versions");
  const std::vector<HistoryVersion>& rows = answer.versions;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    Require(rows[at].rowNumber == std::to_string(at + 1), "history rows count from 1");
    Require(
        rows[at].releaseDate.empty() || ReleaseDateOf(rows[at].releaseDate) == rows[at].releaseDate,
        "a release date is a date or nothing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool hidePaid = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckSearchAnswer(bytes, hidePaid);
  CheckHistoryAnswer(bytes);
  // The same bytes as an address and as a price.
  const Text id = ExtractAppId(bytes);
  Require(id.find_first_not_of("0123456789") == Text::npos, "an app ID is digits only");
  IsRowShown(bytes, true);
  return 0;
}

#pragma once
// The answers of the two web services turned into rows, without a window:
// the App Store search answer in the temporary answer file becomes
// SearchResult rows, and an app's store page address leads to the
// version-history service and its HistoryVersion rows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/search/search_rules.h"
#include "json/json_document.h"
#include "net/exchange_failure.h"
#include "net/http_get.h"
#include "net/text_types.h"

// The two process-wide documents, each holding the last answer of its
// service until the next one is read. Created on first use; start-up
// creates them in its own order by calling these.
JsonDocument& SearchDocument();
JsonDocument& HistoryDocument();

// The most bytes of one value a row keeps: a name, a version, an address.
// A longer value (a hostile answer may hold one of megabytes) is cut on a
// character boundary, so it is neither kept nor drawn whole.
inline constexpr std::size_t kMostValueBytes = 1024;

struct SearchAnswer {
  // The elements of "results".
  std::int32_t count = 0;
  // The apps the hide-paid option keeps, in answer order.
  std::vector<SearchResult> rows;
  // The answer was whole JSON holding a "results" array. Without one (no
  // answer, an answer cut short, an error page, another JSON shape) the
  // search failed.
  bool succeeded = false;
};

// Reads the answer file (raw UTF-8 JSON as the service sent it) into the
// search document, deletes the file and returns the rows. The values of
// the rows are decoded and converted to GBK and cut to kMostValueBytes;
// "fileSizeBytes" becomes a number by its leading digits. A file larger than kMostAnswerBytes, or
// an answer with more nodes than a document holds, is a failed search. Rows come from the first
// kMostSearchResults elements, the most the service is asked for; count is the number of elements
// all the same.
SearchAnswer ReadSearchAnswer(std::string_view answerFilePath, bool hidePaid);
// The same for an answer already read from its file.
SearchAnswer ParseSearchAnswer(const Bytes& answer, bool hidePaid);

// One row of the history list.
struct HistoryVersion {
  Text rowNumber;  // from 1, decimal
  Text version;
  Text identifier;
  // "YYYY-MM-DD"; empty when the answer gives no readable date.
  Text releaseDate;
};

// HistoryBase() + "/v1/apple_apps/" + app ID + "/".
Text HistoryUrl(std::string_view appId);

// A version-history answer as read: readable when it was whole JSON, within
// the node limit, holding a "versions" array (which may be empty: an app
// without earlier versions). An unreadable answer has no versions.
struct HistoryAnswer {
  bool readable = false;
  std::vector<HistoryVersion> versions;
  // Why the request brought no answer; kNone when an answer came.
  ExchangeFailure failure;
};

// The most rows a history answer gives: many times the versions of the
// longest-lived apps (some hundreds), few enough for the list to hold.
inline constexpr std::int32_t kMostHistoryVersions = 5000;

// Reads a version-history answer (the body bytes) into the history document.
// Rows come from the first kMostHistoryVersions elements of "versions";
// their values are decoded, converted to GBK and cut to kMostValueBytes.
// A version's release date comes from its "release_date", or when that holds
// no ISO 8601 date, from its "created_at" (ReleaseDateOf).
HistoryAnswer ReadHistoryAnswer(std::span<const std::uint8_t> answer);

#ifdef _WIN32
// Asks the version-history service for the app's versions and waits for the
// answer, no longer than `limits` allow. No request is made for an ID that is
// not all digits; that and any failure of the request (no answer, an error
// status, a body cut short) give an unreadable answer, saying why.
HistoryAnswer FetchHistory(std::string_view appId, const HttpGetLimits& limits = {});
#endif

#pragma once
// The answers of the two web services turned into rows, without a window:
// the App Store search answer in the temporary answer file becomes
// SearchResult rows, and an app's store page address leads to the
// version-history service and its HistoryVersion rows.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/search_rules.h"
#include "json/json_document.h"
#include "net/http_get.h"
#include "net/text_types.h"

// The two process-wide documents, each holding the last answer of its
// service until the next one is read. Created on first use; start-up
// creates them in its own order by calling these.
JsonDocument& SearchDocument();
JsonDocument& HistoryDocument();

struct SearchAnswer {
  // The whole answer converted to GBK; empty when there was none.
  Text answerText;
  // The elements of "results".
  std::int32_t count = 0;
  // The apps the hide-paid option keeps, in answer order.
  std::vector<SearchResult> rows;
  // The answer was whole JSON holding a "results" array. Without one (no
  // answer, an answer cut short, an error page, another JSON shape) the
  // search failed, whatever answerText holds.
  bool succeeded = false;
};

// Reads the answer file (raw UTF-8 JSON as the service sent it) into the
// search document, deletes the file and returns the rows. The values of
// the rows are decoded and converted to GBK; "fileSizeBytes" becomes a
// number by its leading digits. A file larger than kMostAnswerBytes, or an
// answer with more nodes than a document holds, is a failed search. Rows
// come from the first kMostSearchResults elements, the most the service is
// asked for; count is the number of elements all the same.
SearchAnswer ReadSearchAnswer(std::string_view answerFilePath, bool hidePaid);

// One row of the history list.
struct HistoryVersion {
  Text rowNumber;  // from 1, decimal
  Text version;
  Text identifier;
};

// The app ID in a store page address: the digits between its last "/id"
// (in any case) and the "?" after it. Empty unless they are there and are
// all ASCII digits.
Text ExtractAppId(std::string_view storePageAddress);

inline constexpr std::string_view kDefaultHistoryHost = "history.zorvane.com";

// The version-history service: ZORVANE_HISTORY_BASE (scheme://host[:port])
// when set and not empty, "https://" + kDefaultHistoryHost otherwise.
Text HistoryBase();

// base + "/v1/apple_apps/" + app ID + "/".
Text HistoryUrl(std::string_view appId);

// A version-history answer as read: readable when it was whole JSON, within
// the node limit, holding a "versions" array (which may be empty: an app
// without earlier versions). An unreadable answer has no versions.
struct HistoryAnswer {
  bool readable = false;
  std::vector<HistoryVersion> versions;
};

// Reads a version-history answer (the body bytes) into the history document.
HistoryAnswer ReadHistoryAnswer(std::span<const std::uint8_t> answer);

#ifdef _WIN32
// Asks the version-history service for the app's versions and waits for the
// answer, no longer than `limits` allow. No request is made for an ID that is
// not all digits; that and any failure of the request (no answer, an error
// status, a body cut short) give an unreadable answer.
HistoryAnswer FetchHistory(std::string_view appId, const HttpGetLimits& limits = {});
#endif

#include "app/history/history_merge.h"

#include <string>
#include <unordered_map>

namespace {

// Versions and identifiers are GBK text without NUL bytes, so a NUL between
// them keeps distinct pairs distinct.
Text RowKey(const HistoryVersion& version) {
  return version.version + '\0' + version.identifier;
}

}  // namespace

MergedHistory MergeHistoryAnswers(std::span<const HistoryAnswer> answers) {
  MergedHistory merged;
  std::unordered_map<Text, std::size_t> rowOfKey;
  for (const HistoryAnswer& answer : answers) {
    if (!answer.readable) continue;
    merged.answer.readable = true;
    ++merged.answered;
    for (const HistoryVersion& version : answer.versions) {
      const auto [known, added] = rowOfKey.try_emplace(RowKey(version), merged.answer.versions.size());
      if (added) {
        merged.answer.versions.push_back(version);
      } else if (HistoryVersion& row = merged.answer.versions[known->second]; row.releaseDate.empty()) {
        row.releaseDate = version.releaseDate;
      }
    }
  }
  // With no answer at all, the status says why the first service failed.
  if (!merged.answer.readable && !answers.empty()) merged.answer.failure = answers.front().failure;
  for (std::size_t i = 0; i < merged.answer.versions.size(); ++i) {
    merged.answer.versions[i].rowNumber = std::to_string(i + 1);
  }
  return merged;
}

#pragma once
// The answers of several version-history services for one app, made one
// list: services are asked in the user's order and none of them knows every
// version of every app.
#include <cstddef>
#include <span>

#include "app/services/service_answers.h"

struct MergedHistory {
  // Readable when at least one service's answer was.
  HistoryAnswer answer;
  // The services whose answers were readable.
  std::size_t answered = 0;
};

// When no answer was readable, the merged one carries the first service's
// failure. Rows are told apart by their (version, identifier) pair: the same version
// under two identifiers stays two rows, as apps do ship that. The first
// readable answer gives the order; rows only a later answer knows follow in
// its order; a row's missing release date is taken from a later answer that
// has one. Row numbers count the merged list from 1.
MergedHistory MergeHistoryAnswers(std::span<const HistoryAnswer> answers);

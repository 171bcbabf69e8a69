#pragma once
// A search answer shaped like the App Store's: the members the real service
// returns for each app, about 5 KB of UTF-8 JSON per app, with long
// descriptions full of escapes.
#include <string>
#include <string_view>

enum class AnswerForm {
  kCompact,   // as the service sends it: no blanks between the members
  kIndented,  // one member or element per line, indented by two spaces
};

// The same text for the same count and form on every run.
std::string MakeSearchAnswer(int apps, AnswerForm form = AnswerForm::kCompact);

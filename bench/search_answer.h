#pragma once
// Search answers shaped like the App Store's, in three proportions: the
// members the real service returns for each app, 5 to 7 KB of UTF-8 JSON per
// app.
#include <string>
#include <string_view>

enum class AnswerForm {
  kCompact,   // as the service sends it: no blanks between the members
  kIndented,  // one member or element per line, indented by two spaces
};

enum class AnswerKind {
  kStore,  // about 5 KB per app, long descriptions full of escapes
  kProse,  // heavy in long text: a 2.4 KB description and 0.9 KB release
           // notes of mostly Chinese UTF-8 with escapes, addresses with "\/"
  kLists,  // heavy in lists: 40 to 55 device names, 20 to 31 language codes,
           // a dozen screenshot addresses and numbers per app, short texts
};

// The same text for the same count, form and kind on every run.
std::string MakeSearchAnswer(int apps, AnswerForm form = AnswerForm::kCompact,
                             AnswerKind kind = AnswerKind::kStore);

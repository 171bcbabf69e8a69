// Feeds arbitrary patterns and subjects to the regular-expression engine.
// Input layout: one option byte (bit 1 ignore case, bit 2 multi-line, bit 4
// global), then the pattern, a zero byte, and the subject (GBK text). The
// matches of a global match, whose searches learn from each other, are
// checked against searches made one by one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "net/code_page.h"
#include "net/reg_exp.h"

namespace {

// Long enough for every construct; short enough that the searches made one
// by one, each of which may read the rest of the subject, stay quick.
constexpr std::size_t kMostPatternBytes = 64;
constexpr std::size_t kMostSubjectBytes = 2048;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "reg_exp_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool ignoreCase = (data[0] & 1) != 0;
  const bool multiLine = (data[0] & 2) != 0;
  const bool global = (data[0] & 4) != 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t zero = input.find('\0');
  if (zero == std::string_view::npos || zero > kMostPatternBytes) return 0;
  const std::string_view pattern = input.substr(0, zero);
  const std::string_view subject = input.substr(zero + 1, kMostSubjectBytes);

  RegExp regExp;
  if (!regExp.Create(pattern, ignoreCase, multiLine, global)) return 0;
  const std::int32_t count = regExp.Execute(subject);
  regExp.Replace(subject, "[$1$&$$]");

  const std::optional<RegExpProgram> program =
      RegExpProgram::Compile(ToWide(pattern, kCodePageGbk), ignoreCase, multiLine);
  Require(program.has_value(), "a pattern compiles the same way twice");
  const WideText wide = ToWide(subject, kCodePageGbk);
  std::size_t from = 0;
  std::vector<std::int64_t> captures;
  std::int32_t alone = 0;
  while (from <= wide.size() && program->Search(wide, from, captures)) {
    ++alone;
    Require(captures.size() == 2 * static_cast<std::size_t>(program->GroupCount() + 1),
            "a slot pair per group");
    Require(captures[0] >= static_cast<std::int64_t>(from) && captures[1] >= captures[0] &&
                captures[1] <= static_cast<std::int64_t>(wide.size()),
            "a match lies within the subject after its start");
    const std::u16string_view match(wide.data() + captures[0],
                                    static_cast<std::size_t>(captures[1] - captures[0]));
    Require(regExp.MatchValue(alone) == FromWide(match, kCodePageGbk),
            "a global match finds what the searches one by one find");
    for (std::size_t slot = 2; slot + 1 < captures.size(); slot += 2) {
      const std::int64_t first = captures[slot];
      const std::int64_t last = captures[slot + 1];
      Require((first < 0) == (last < 0), "a group took part whole or not at all");
      if (first >= 0) {
        Require(first <= last && last <= static_cast<std::int64_t>(wide.size()),
                "a group lies within the subject");
        const std::u16string_view group(wide.data() + first,
                                        static_cast<std::size_t>(last - first));
        Require(regExp.SubMatch(alone, static_cast<std::int32_t>(slot / 2)) ==
                    FromWide(group, kCodePageGbk),
                "a group is what the searches one by one find");
      }
    }
    const auto end = static_cast<std::size_t>(captures[1]);
    from = end > static_cast<std::size_t>(captures[0]) ? end : end + 1;
    if (!global) break;
  }
  Require(count == alone, "as many matches as the searches one by one find");
  return 0;
}

// Native stand-in for the Windows converter, for tests and tools on the build
// host. The ANSI code page is taken to be 936, as on a Chinese Windows.
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "net/code_page.h"

namespace {

const char* IconvName(unsigned codePage) {
  switch (codePage) {
    case kCodePageUtf8:
      return "UTF-8";
    case kCodePageAnsi:
    case kCodePageGbk:
    default:
      return "CP936";
  }
}

struct IconvCloser {
  void operator()(iconv_t* cd) const {
    iconv_close(*cd);
    delete cd;
  }
};
using IconvHandle = std::unique_ptr<iconv_t, IconvCloser>;

IconvHandle OpenConverter(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(new iconv_t(cd));
}

// Runs iconv over `in`, calling `onInvalid` to emit a substitute and skip one
// input unit whenever the input cannot be converted.
template <typename OutChar, typename Substitute>
std::basic_string<OutChar> Convert(iconv_t cd, const char* in, size_t inLeft, size_t unitSize,
                                   Substitute onInvalid) {
  std::basic_string<OutChar> out;
  char buffer[4096];
  char* input = const_cast<char*>(in);
  while (inLeft > 0) {
    char* output = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(cd, &input, &inLeft, &output, &outLeft);
    out.append(reinterpret_cast<const OutChar*>(buffer),
               static_cast<size_t>(output - buffer) / sizeof(OutChar));
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence): substitute and skip one unit.
    onInvalid(out);
    const size_t skip = inLeft < unitSize ? inLeft : unitSize;
    input += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

WideText ToWide(std::string_view text, unsigned codePage) {
  if (text.empty()) return {};
  IconvHandle cd = OpenConverter("UTF-16LE", IconvName(codePage));
  if (!cd) return {};
  return Convert<char16_t>(*cd, text.data(), text.size(), 1,
                           [](WideText& out) { out.push_back(u'\uFFFD'); });
}

Text FromWide(std::u16string_view wide, unsigned codePage) {
  const size_t zero = wide.find(u'\0');
  if (zero != std::u16string_view::npos) wide = wide.substr(0, zero);
  if (wide.empty()) return {};
  IconvHandle cd = OpenConverter(IconvName(codePage), "UTF-16LE");
  if (!cd) return {};
  const WideText units = codePage == kCodePageUtf8 ? WideText(wide) : ReplaceSurrogates(wide);
  const char substitute = '?';
  return Convert<char>(*cd, reinterpret_cast<const char*>(units.data()),
                       units.size() * sizeof(char16_t), sizeof(char16_t),
                       [&](Text& out) { out.push_back(substitute); });
}

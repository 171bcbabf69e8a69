#include "app/search/answer_file.h"

#include <string>

#include "net/file_access.h"

namespace {

// True when nothing of that name is left in the folder afterwards.
bool FreeName(std::string_view path) {
  if (FileSize(path) == -1) return true;
  RemoveFile(path);
  return FileSize(path) == -1;
}

}  // namespace

Text NumberedFileName(std::string_view fileName, int number) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t at = dot == std::string_view::npos ? fileName.size() : dot;
  Text name(fileName.substr(0, at));
  name += '_';
  name += std::to_string(number);
  name += fileName.substr(at);
  return name;
}

Text ClaimAnswerFile(std::string_view folder, std::string_view fileName) {
  const Text base(folder);
  if (FreeName(base + Text(fileName))) return Text(fileName);
  for (int number = 2; number <= kAnswerFileNumberedNames + 1; ++number) {
    Text numbered = NumberedFileName(fileName, number);
    if (FreeName(base + numbered)) return numbered;
  }
  return {};
}

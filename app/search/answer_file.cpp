#include "app/search/answer_file.h"

#include <string>

#include "net/code_page.h"

Text NumberedFileName(std::string_view fileName, int number) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t at = dot == std::string_view::npos ? fileName.size() : dot;
  Text name(fileName.substr(0, at));
  name += '_';
  name += std::to_string(number);
  name += fileName.substr(at);
  return name;
}

AnswerFileClaim ClaimAnswerFile(const FilePath& folder, std::string_view fileName) {
  bool folderMade = false;
  for (int number = 1; number <= kAnswerFileNumberedNames + 1;) {
    Text name = number == 1 ? Text(fileName) : NumberedFileName(fileName, number);
    HeldFile::CreateFailure failure = HeldFile::CreateFailure::kOther;
    if (std::unique_ptr<HeldFile> file = HeldFile::CreateNew(folder + ToWide(name), &failure)) {
      return {std::move(name), std::move(file)};
    }
    // A temporary folder cleaned away is made again, once; any failure but
    // a taken name would fail the same way for every other name.
    if (failure == HeldFile::CreateFailure::kNoFolder && !folderMade) {
      folderMade = true;
      if (CreateFolder(folder)) continue;
    }
    if (failure != HeldFile::CreateFailure::kNameTaken) return {};
    ++number;
  }
  return {};
}

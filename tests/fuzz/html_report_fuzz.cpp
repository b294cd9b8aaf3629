// Arbitrary text as a report, its lines split at line feeds, with two pictures:
// loading either builds a tree or fails with a message, and laying the tree out
// onto pages (with the fixed metrics of the headless canvas) ends, in bounded
// memory, whatever the text holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/message_dialog.h"
#include "reports/html_viewer.h"

namespace {

constexpr size_t MaxInput = 64 * 1024;

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest&) override { return mrOk; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > MaxInput) return 0;
  static TSilentMessages Messages;
  SetMessageDialogService(&Messages);
  std::vector<std::string> Lines(1);
  for (size_t I = 0; I < Size; ++I) {
    if (Data[I] == '\n') Lines.emplace_back();
    else Lines.back() += static_cast<char>(Data[I]);
  }
  std::vector<std::unique_ptr<Bitmap>> Pictures;
  Pictures.push_back(std::make_unique<Bitmap>(40, 20, clRed));
  Pictures.push_back(std::make_unique<Bitmap>(3, 300, clBlue));
  TVeskHTMLViewer Viewer;
  if (Viewer.LoadFromStrings("fuzz", Lines, std::move(Pictures))) {
    TPageList Pages;
    Viewer.BuildPages(Pages);
  }
  return 0;
}

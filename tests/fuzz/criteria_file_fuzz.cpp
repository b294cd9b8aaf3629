// Arbitrary bytes as a criteria file, plain or behind the compression marker, read
// the way the program reads one. A refused file must leave the list as it was; an
// accepted one must write and read back to the same content.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/stability/criteria_list.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

std::filesystem::path ScratchFile() {
  return std::filesystem::temp_directory_path() / ("korva_criteria_fuzz_" + std::to_string(getpid()) + ".crt");
}

// The list's file content before compression.
std::vector<uint8_t> Content(TVeskCriteriaList& List) {
  TVeskFileBuffer Buffer;
  List.SaveBinary(Buffer);
  Buffer.Decompress();
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages Messages;
  SetMessageDialogService(&Messages);
  if (Size > (1 << 16)) return 0;
  static const std::filesystem::path File = ScratchFile();
  std::ofstream(File, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

  // The list holds the defaults, read from their content (a new section would wait
  // for a fresh identity).
  static const std::vector<uint8_t> Before = [] {
    TVeskCriteriaList Defaults;
    Defaults.LoadDefaults();
    return Content(Defaults);
  }();
  TVeskCriteriaList List;
  TVeskFileBuffer Start;
  Start.WriteBytes(Before.data(), static_cast<int>(Before.size()));
  if (!List.LoadBinary(Start)) __builtin_trap();
  // A refused file keeps the very sections the list had.
  const TVeskCriterionSection* Root = List.GetSection(0);
  if (!List.LoadFromFile(File)) {
    if (List.GetCount() != 1 || List.GetSection(0) != Root || List.GetFilename() != "criteria.crt") __builtin_trap();
    return 0;
  }
  // What was read writes a content that reads back to itself.
  const std::vector<uint8_t> Written = Content(List);
  TVeskFileBuffer Again;
  List.SaveBinary(Again);
  TVeskCriteriaList Copy;
  if (!Copy.LoadBinary(Again) || Content(Copy) != Written) __builtin_trap();
  return 0;
}

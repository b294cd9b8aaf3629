#pragma once
// Raised by the readers of the model's records (display options, project settings,
// critical points, background pictures) for a record that cannot be sound: an
// unknown ordinal, a value that is not a finite number, an absurd count, or a
// record cut short. The object that was being read keeps its defaults; the model
// reader turns the exception into a failed read of the whole file.

#include <stdexcept>
#include <string>

class ECraftReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TVeskFileBuffer;

// Throws ECraftReadError when the buffer has run short (the buffer has told the
// user already) or Valid is false.
void CheckRecord(const TVeskFileBuffer& Buffer, bool Valid, const std::string& What);
// A float read from a file must be a finite number.
bool IsFiniteValue(float Value);

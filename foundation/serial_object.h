#pragma once
// A creation serial for objects that live in sorted lists. Lists that the program
// keeps "in address order" for binary search order by this serial instead, so
// that any order that reaches a file, an export or a count is the same on every run.

#include <cstdint>

class TSerialObject {
public:
  TSerialObject() : FSerial(NextSerial()) {}
  // A copy is a new object and takes a new place in the order.
  TSerialObject(const TSerialObject&) : FSerial(NextSerial()) {}
  TSerialObject& operator=(const TSerialObject&) { return *this; }
  virtual ~TSerialObject() = default;

  uint64_t Serial() const { return FSerial; }

private:
  static uint64_t NextSerial() {
    static uint64_t counter = 0;
    return ++counter;
  }
  uint64_t FSerial;
};

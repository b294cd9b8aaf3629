#pragma once
// A busy-cursor service for tests: counts how often the hourglass was asked for
// and how deep it is showing now.

#include "platform/busy_cursor.h"

class TCountingCursor final : public TBusyCursorService {
public:
  TCountingCursor() { SetBusyCursorService(this); }
  ~TCountingCursor() override { SetBusyCursorService(nullptr); }
  TCountingCursor(const TCountingCursor&) = delete;
  TCountingCursor& operator=(const TCountingCursor&) = delete;
  void Begin() override { ++Begins, ++Depth; }
  void End() override { ++Ends, --Depth; }
  int Begins = 0, Ends = 0, Depth = 0;
};

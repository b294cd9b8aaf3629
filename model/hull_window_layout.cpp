#include "model/hull_window_layout.h"

#include <algorithm>
#include <cmath>

#include "foundation/file_buffer.h"

namespace {

// A window may stick out of the client area, but not by several client areas.
constexpr float MaxFraction = 4.0f;

bool SoundOffset(float Fraction) { return std::isfinite(Fraction) && std::fabs(Fraction) <= MaxFraction; }
bool SoundExtent(float Fraction) { return std::isfinite(Fraction) && Fraction > 0 && Fraction <= MaxFraction; }

float Fraction(int Pixels, int Client) { return Client > 0 ? static_cast<float>(double(Pixels) / Client) : 0.0f; }

}  // namespace

THullWindowRect PlacementToRect(const THullWindowPlacement& P, int ClientWidth, int ClientHeight) {
  const auto Pixels = [](float F, int Client) { return static_cast<int>(std::trunc(double(F) * Client)); };
  return THullWindowRect{Pixels(P.Left, ClientWidth), Pixels(P.Top, ClientHeight), Pixels(P.Width, ClientWidth),
                         Pixels(P.Height, ClientHeight)};
}

bool PlaceHullWindow(const THullWindowPlacement& Placement, int ClientWidth, int ClientHeight,
                     THullWindowRect& Rect) {
  Rect = PlacementToRect(Placement, ClientWidth, ClientHeight);
  return Rect.Width >= MinHullWindowWidth && Rect.Height >= MinHullWindowHeight;
}

THullWindowPlacement RectToPlacement(const THullWindowRect& R, int State, int ClientWidth, int ClientHeight) {
  THullWindowPlacement P;
  P.State = State;
  P.Top = Fraction(R.Top, ClientHeight);
  P.Left = Fraction(R.Left, ClientWidth);
  P.Height = Fraction(R.Height, ClientHeight);
  P.Width = Fraction(R.Width, ClientWidth);
  return P;
}

void WriteHullWindowPlacement(TVeskFileBuffer& Buffer, const THullWindowPlacement& P) {
  Buffer.WriteInt32(P.State);
  Buffer.WriteSingle(P.Top);
  Buffer.WriteSingle(P.Left);
  Buffer.WriteSingle(P.Height);
  Buffer.WriteSingle(P.Width);
}

bool ReadHullWindowPlacement(TVeskFileBuffer& Buffer, THullWindowPlacement& P) {
  if (Buffer.BytesLeft() < HullWindowPlacementSize) return false;
  Buffer.ReadInt32(P.State);
  Buffer.ReadSingle(P.Top);
  Buffer.ReadSingle(P.Left);
  Buffer.ReadSingle(P.Height);
  Buffer.ReadSingle(P.Width);
  return P.State >= hwsNormal && P.State <= hwsMaximized && SoundOffset(P.Top) && SoundOffset(P.Left) &&
         SoundExtent(P.Height) && SoundExtent(P.Width);
}

void RecordToBuffer(const THullWindowRecord& Record, TVeskFileBuffer& Buffer) {
  Buffer.Clear();
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Record.data(), HullWindowRecordSize);
  Buffer.ResetPosition();
}

bool BufferToRecord(const TVeskFileBuffer& Buffer, THullWindowRecord& Record) {
  if (Buffer.Count() != HullWindowRecordSize) return false;
  std::copy_n(Buffer.Data(), HullWindowRecordSize, Record.begin());
  return true;
}

std::vector<THullWindowRecord> ReadHullWindowSection(TVeskFileBuffer& Buffer) {
  std::vector<THullWindowRecord> Records;
  if (Buffer.BytesLeft() < 4) return Records;
  int32_t Count = 0;
  Buffer.ReadInt32(Count);
  const int Complete = std::min({Count, Buffer.BytesLeft() / HullWindowRecordSize, MaxHullWindowRecords});
  for (int i = 0; i < Complete; ++i) {
    THullWindowRecord& Record = Records.emplace_back();
    Buffer.ReadBytes(Record.data(), HullWindowRecordSize);
  }
  return Records;
}

void WriteHullWindowSection(TVeskFileBuffer& Buffer, const std::vector<THullWindowRecord>& Records) {
  Buffer.WriteInt32(static_cast<int32_t>(Records.size()));
  for (const THullWindowRecord& Record : Records) Buffer.WriteBytes(Record.data(), HullWindowRecordSize);
}

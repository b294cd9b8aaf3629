#pragma once
// Bytes shaped like a model file body: a hull control net as Singles, small
// integers (indices, flags, colours) and length-prefixed layer names, all
// little-endian as the file buffer writes them. Deterministic for a given size.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<uint8_t> ModelLikeSample(size_t Size) {
  std::vector<uint8_t> Out;
  Out.reserve(Size + 64);
  auto Int32 = [&](int32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(uint32_t(Value) >> Shift));
  };
  auto Single = [&](float Value) {
    uint32_t Bits;
    std::memcpy(&Bits, &Value, sizeof Bits);
    Int32(static_cast<int32_t>(Bits));
  };
  auto Text = [&](const std::string& Value) {
    Int32(static_cast<int32_t>(Value.size()));
    Out.insert(Out.end(), Value.begin(), Value.end());
  };
  for (int Layer = 0; Out.size() < Size; ++Layer) {
    Text("Layer " + std::to_string(Layer) + (Layer % 3 == 0 ? " Hull" : " Deck"));
    Int32(0x00C0C0C0 + Layer);  // colour
    const int Columns = 40, Rows = 12;
    Int32(Columns * Rows);
    for (int I = 0; I < Columns; ++I) {
      for (int J = 0; J < Rows; ++J) {
        const float X = 0.25f * static_cast<float>(I) + 0.01f * static_cast<float>(Layer);
        const float Z = 0.2f * static_cast<float>(J);
        const float Y = 3.7f * std::sin(0.07f * static_cast<float>(I)) * std::sqrt(Z / 2.4f + 0.01f);
        Single(X);
        Single(Y);
        Single(Z);
        Int32(J == 0 || J == Rows - 1 ? 1 : 0);  // vertex type
        Out.push_back(static_cast<uint8_t>((I + J) % 2));  // selected flag
      }
    }
    for (int Face = 0; Face < (Columns - 1) * (Rows - 1); ++Face) {
      const int Corner = Face + Face / (Rows - 1);
      for (int Index : {Corner, Corner + 1, Corner + Rows + 1, Corner + Rows}) Int32(Index);
    }
  }
  Out.resize(Size);
  return Out;
}

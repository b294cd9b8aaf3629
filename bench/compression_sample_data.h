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
  int FirstPoint = 0;
  for (int Layer = 0; Out.size() < Size; ++Layer) {
    Text("Layer " + std::to_string(Layer) + (Layer % 3 == 0 ? " Hull" : " Deck"));
    Int32(0x00C0C0C0 + Layer);  // colour
    const int Columns = 40, Rows = 12;
    Int32(Columns * Rows);
    // Every layer has its own shape, so no layer repeats an earlier one.
    const float Beam = 3.7f + 0.137f * static_cast<float>(Layer);
    const float Depth = 2.4f + 0.071f * static_cast<float>(Layer % 17);
    for (int I = 0; I < Columns; ++I) {
      for (int J = 0; J < Rows; ++J) {
        const float X = 0.25f * static_cast<float>(I);
        const float Z = Depth * static_cast<float>(J) / static_cast<float>(Rows - 1);
        const float Y = Beam * std::sin(0.07f * static_cast<float>(I) + 0.3f) * std::sqrt(Z / Depth + 0.01f);
        Single(X);
        Single(Y);
        Single(Z);
        Int32(J == 0 || J == Rows - 1 ? 1 : 0);  // vertex type
        Out.push_back(static_cast<uint8_t>((I + J) % 2));  // selected flag
      }
    }
    for (int Face = 0; Face < (Columns - 1) * (Rows - 1); ++Face) {
      const int Corner = FirstPoint + Face + Face / (Rows - 1);
      for (int Index : {Corner, Corner + 1, Corner + Rows + 1, Corner + Rows}) Int32(Index);
    }
    FirstPoint += Columns * Rows;
  }
  Out.resize(Size);
  return Out;
}

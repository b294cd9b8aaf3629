#include "foundation/lzh_compression.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// lh5 parameters.
constexpr int DicBits = 13;
constexpr int DicSize = 1 << DicBits;  // sliding window
constexpr int MaxMatch = 256;
constexpr int Threshold = 3;  // shortest match worth a length/distance pair
constexpr int NC = 256 + MaxMatch - Threshold + 1;  // literals and match lengths
constexpr int NP = DicBits + 1;                     // distance bit counts
constexpr int NT = 16 + 3;                          // code-length symbols
constexpr int CBit = 9;
constexpr int PBit = 4;
constexpr int TBit = 5;
constexpr int MaxCodeLength = 16;
constexpr int TSpecial = 3;  // after this many code-length lengths a 2-bit zero run follows
constexpr int NoSpecial = -1;

[[noreturn]] void Corrupt() { throw ECompressionError("Compressed file is corrupt"); }

int BitLength(uint32_t Value) {
  int Bits = 0;
  for (; Value != 0; Value >>= 1) ++Bits;
  return Bits;
}

// ---------------------------------------------------------------------------
// Encoder

class TBitWriter {
public:
  explicit TBitWriter(std::vector<uint8_t>& Out) : FOut(Out) {}

  // Appends the low Count (<= 16) bits of Value, most significant bit first.
  void PutBits(int Count, uint32_t Value) {
    FBuffer = (FBuffer << Count) | (Value & ((1u << Count) - 1));
    FPending += Count;
    while (FPending >= 8) {
      FPending -= 8;
      FOut.push_back(static_cast<uint8_t>(FBuffer >> FPending));
    }
  }

  // Pads the last partial byte with zero bits.
  void Flush() {
    if (FPending > 0) FOut.push_back(static_cast<uint8_t>(FBuffer << (8 - FPending)));
    FPending = 0;
  }

private:
  std::vector<uint8_t>& FOut;
  uint32_t FBuffer = 0;  // only the low FPending bits are still to be written
  int FPending = 0;
};

struct THuffmanCode {
  std::array<uint8_t, NC> Length{};
  std::array<uint16_t, NC> Code{};
};

// Builds the Huffman code of one alphabet from symbol frequencies: a heap-ordered
// merge of the two rarest nodes, depths capped at 16 by moving leaves down until
// the code space is exactly full, the longest lengths going to the symbols that
// left the heap first, canonical codes in symbol order within each length.
class THuffmanBuilder {
public:
  // Returns the only symbol in use when fewer than two are used (it then gets an
  // empty code), otherwise -1.
  int Build(const uint32_t* Freq, int N, THuffmanCode& Result) {
    FN = N;
    std::copy_n(Freq, N, FFreq.begin());
    Result.Length.fill(0);
    const int Root = MakeTree();
    if (Root < N) return Root;
    AssignLengths(Root, Result);
    AssignCodes(Result);
    return -1;
  }

private:
  void DownHeap(int I) {
    const int K = FHeap[I];
    for (int J = 2 * I; J <= FHeapSize; J = 2 * I) {
      if (J < FHeapSize && FFreq[FHeap[J]] > FFreq[FHeap[J + 1]]) ++J;
      if (FFreq[K] <= FFreq[FHeap[J]]) break;
      FHeap[I] = FHeap[J];
      I = J;
    }
    FHeap[I] = K;
  }

  // Returns the root node, or a leaf (symbol) when fewer than two symbols are used.
  int MakeTree() {
    FHeapSize = 0;
    FHeap[1] = 0;
    for (int I = 0; I < FN; ++I)
      if (FFreq[I] != 0) FHeap[++FHeapSize] = I;
    if (FHeapSize < 2) return FHeap[1];
    for (int I = FHeapSize / 2; I >= 1; --I) DownHeap(I);
    FSortedCount = 0;
    int Avail = FN;
    int Node = 0;
    do {
      const int First = TakeRarest();
      const int Second = FHeap[1];
      NoteLeaf(Second);
      Node = Avail++;
      FFreq[Node] = FFreq[First] + FFreq[Second];
      FLeft[Node] = First;
      FRight[Node] = Second;
      FHeap[1] = Node;
      DownHeap(1);
    } while (FHeapSize > 1);
    return Node;
  }

  int TakeRarest() {
    const int Node = FHeap[1];
    NoteLeaf(Node);
    FHeap[1] = FHeap[FHeapSize--];
    DownHeap(1);
    return Node;
  }

  void NoteLeaf(int Node) {
    if (Node < FN) FSorted[FSortedCount++] = Node;
  }

  void AssignLengths(int Root, THuffmanCode& Result) {
    std::array<int, MaxCodeLength + 1> Counts{};
    CountDepths(Root, Counts);
    LimitDepths(Counts);
    int Next = 0;
    for (int Length = MaxCodeLength; Length > 0; --Length)
      for (int K = 0; K < Counts[Length]; ++K) Result.Length[FSorted[Next++]] = static_cast<uint8_t>(Length);
  }

  void CountDepths(int Root, std::array<int, MaxCodeLength + 1>& Counts) const {
    std::array<std::pair<int, int>, 2 * NC> Stack;
    int Top = 0;
    Stack[Top++] = {Root, 0};
    while (Top > 0) {
      const auto [Node, Depth] = Stack[--Top];
      if (Node < FN) {
        ++Counts[std::min(Depth, MaxCodeLength)];
      } else {
        Stack[Top++] = {FLeft[Node], Depth + 1};
        Stack[Top++] = {FRight[Node], Depth + 1};
      }
    }
  }

  // Leaves deeper than the limit were counted at the limit, which over-fills the
  // code space; each step takes one leaf off the deepest level and splits one
  // shallower leaf into two, freeing one unit of space.
  static void LimitDepths(std::array<int, MaxCodeLength + 1>& Counts) {
    uint32_t Space = 0;
    for (int Length = 1; Length <= MaxCodeLength; ++Length)
      Space += static_cast<uint32_t>(Counts[Length]) << (MaxCodeLength - Length);
    for (; Space != (1u << MaxCodeLength); --Space) {
      --Counts[MaxCodeLength];
      for (int Length = MaxCodeLength - 1; Length > 0; --Length) {
        if (Counts[Length] != 0) {
          --Counts[Length];
          Counts[Length + 1] += 2;
          break;
        }
      }
    }
  }

  void AssignCodes(THuffmanCode& Result) const {
    std::array<uint32_t, MaxCodeLength + 2> Start{};
    std::array<int, MaxCodeLength + 1> Counts{};
    for (int I = 0; I < FN; ++I) ++Counts[Result.Length[I]];
    for (int Length = 1; Length <= MaxCodeLength; ++Length)
      Start[Length + 1] = (Start[Length] + Counts[Length]) << 1;
    for (int I = 0; I < FN; ++I)
      if (Result.Length[I] != 0) Result.Code[I] = static_cast<uint16_t>(Start[Result.Length[I]]++);
  }

  int FN = 0;
  int FHeapSize = 0;
  int FSortedCount = 0;
  std::array<uint32_t, 2 * NC> FFreq{};
  std::array<int, 2 * NC> FLeft{};
  std::array<int, 2 * NC> FRight{};
  std::array<int, NC + 1> FHeap{};
  std::array<int, NC> FSorted{};
};

// One entry of the run-length coded literal/length code lengths.
struct TLengthItem {
  uint8_t Symbol;     // 0: one zero, 1: 3..18 zeros, 2: 20..531 zeros, k + 2: length k
  uint8_t ExtraBits;
  uint16_t Extra;
};

// Collects symbols into blocks of at most 16384 buffered bytes and sends each block
// with its own Huffman codes.
class TBlockEncoder {
public:
  explicit TBlockEncoder(std::vector<uint8_t>& Out) : FBits(Out) {}

  // Character is a literal byte or a match length symbol (>= 256); Position is
  // the match distance minus one.
  void Output(int Character, uint32_t Position) {
    if ((FMask >>= 1) == 0) {
      FMask = 0x80;
      if (FUsed >= BufferSize - 3 * 8) {
        SendBlock();
        FUsed = 0;
      }
      FFlagAt = FUsed++;
      FBuffer[FFlagAt] = 0;
    }
    FBuffer[FUsed++] = static_cast<uint8_t>(Character);
    ++FCFreq[Character];
    ++FSymbols;
    if (Character >= 256) {
      FBuffer[FFlagAt] |= FMask;
      FBuffer[FUsed++] = static_cast<uint8_t>(Position >> 8);
      FBuffer[FUsed++] = static_cast<uint8_t>(Position);
      ++FPFreq[BitLength(Position)];
    }
  }

  void Finish() {
    SendBlock();
    FBits.PutBits(7, 0);
    FBits.Flush();
  }

private:
  static constexpr int BufferSize = 16384;

  void SendBlock() {
    FBits.PutBits(16, FSymbols);
    const int CSingle = FBuilder.Build(FCFreq.data(), NC, FC);
    if (CSingle < 0) {
      SendCharacterLengths();
    } else {
      SendSingle(TBit, 0);
      SendSingle(CBit, CSingle);
    }
    const int PSingle = FBuilder.Build(FPFreq.data(), NP, FP);
    if (PSingle < 0)
      SendSmallLengths(FP.Length.data(), NP, PBit, NoSpecial);
    else
      SendSingle(PBit, PSingle);
    SendSymbols();
    FCFreq.fill(0);
    FPFreq.fill(0);
    FSymbols = 0;
  }

  void SendSingle(int CountBits, int Symbol) {
    FBits.PutBits(CountBits, 0);
    FBits.PutBits(CountBits, Symbol);
  }

  void SendCharacterLengths() {
    const int N = UsedCount(FC.Length.data(), NC);
    const int ItemCount = MakeLengthItems(N);
    std::array<uint32_t, NT> TFreq{};
    for (int I = 0; I < ItemCount; ++I) ++TFreq[FItems[I].Symbol];
    const int TSingle = FBuilder.Build(TFreq.data(), NT, FT);
    if (TSingle < 0)
      SendSmallLengths(FT.Length.data(), NT, TBit, TSpecial);
    else
      SendSingle(TBit, TSingle);
    FBits.PutBits(CBit, N);
    for (int I = 0; I < ItemCount; ++I) {
      const TLengthItem& Item = FItems[I];
      FBits.PutBits(FT.Length[Item.Symbol], FT.Code[Item.Symbol]);
      FBits.PutBits(Item.ExtraBits, Item.Extra);
    }
  }

  static int UsedCount(const uint8_t* Lengths, int N) {
    while (N > 0 && Lengths[N - 1] == 0) --N;
    return N;
  }

  int MakeLengthItems(int N) {
    int Count = 0;
    auto Add = [&](int Symbol, int ExtraBits, int Extra) {
      FItems[Count++] = {static_cast<uint8_t>(Symbol), static_cast<uint8_t>(ExtraBits), static_cast<uint16_t>(Extra)};
    };
    for (int I = 0; I < N;) {
      const int Length = FC.Length[I++];
      if (Length != 0) {
        Add(Length + 2, 0, 0);
        continue;
      }
      int Run = 1;
      while (I < N && FC.Length[I] == 0) {
        ++I;
        ++Run;
      }
      if (Run <= 2) {
        for (int K = 0; K < Run; ++K) Add(0, 0, 0);
      } else if (Run <= 18) {
        Add(1, 4, Run - 3);
      } else if (Run == 19) {
        Add(0, 0, 0);
        Add(1, 4, 15);
      } else {
        Add(2, CBit, Run - 20);
      }
    }
    return Count;
  }

  // Lengths of the code-length and distance codes: 3 bits up to 6, longer ones as
  // a unary extension; after entry Special a 2-bit count of following zeros.
  void SendSmallLengths(const uint8_t* Lengths, int N, int CountBits, int Special) {
    N = UsedCount(Lengths, N);
    FBits.PutBits(CountBits, N);
    for (int I = 0; I < N;) {
      const int Length = Lengths[I++];
      if (Length <= 6)
        FBits.PutBits(3, Length);
      else
        FBits.PutBits(Length - 3, (1u << (Length - 3)) - 2);
      if (I == Special) {
        while (I < 6 && Lengths[I] == 0) ++I;
        FBits.PutBits(2, (I - 3) & 3);
      }
    }
  }

  void SendSymbols() {
    int At = 0;
    unsigned Flags = 0;
    for (int I = 0; I < FSymbols; ++I) {
      Flags = (I % 8 == 0) ? FBuffer[At++] : Flags << 1;
      if (Flags & 0x80) {
        const int Character = FBuffer[At] + 256;
        const uint32_t Position = (uint32_t(FBuffer[At + 1]) << 8) | FBuffer[At + 2];
        At += 3;
        FBits.PutBits(FC.Length[Character], FC.Code[Character]);
        SendPosition(Position);
      } else {
        const int Character = FBuffer[At++];
        FBits.PutBits(FC.Length[Character], FC.Code[Character]);
      }
    }
  }

  void SendPosition(uint32_t Position) {
    const int Bits = BitLength(Position);
    FBits.PutBits(FP.Length[Bits], FP.Code[Bits]);
    if (Bits > 1) FBits.PutBits(Bits - 1, Position & ((1u << (Bits - 1)) - 1));
  }

  TBitWriter FBits;
  std::array<uint8_t, BufferSize> FBuffer{};
  int FUsed = 0;
  int FFlagAt = 0;
  unsigned FMask = 0;
  int FSymbols = 0;
  std::array<uint32_t, NC> FCFreq{};
  std::array<uint32_t, NP> FPFreq{};
  THuffmanBuilder FBuilder;
  THuffmanCode FC, FP, FT;
  std::array<TLengthItem, NC> FItems{};
};

// The window holds 2 x 8192 + 256 bytes: the current position runs through the
// upper half with up to 256 bytes of look-ahead behind it; when it reaches the end
// the upper part moves down by 8192 and the next 8192 input bytes are read.
// Matches are found through hash chains over the last 8191 positions; the longest
// match wins, the nearest among equally long ones.
class TMatchFinder {
public:
  explicit TMatchFinder(std::span<const uint8_t> Source) : FSource(Source) {
    FHead.fill(-1);
    FRemainder = Fill(DicSize, DicSize + MaxMatch);
    Update(true);
  }

  int Remainder() const { return FRemainder; }
  int MatchLength() const { return FMatchLength; }
  int32_t MatchPosition() const { return FMatchPosition; }
  int32_t Position() const { return FBase + FPos; }
  uint8_t PreviousByte() const { return FText[FPos - 1]; }

  // Moves to the next position; the match there is only looked for when Search.
  void Advance(bool Search) {
    --FRemainder;
    if (++FPos == 2 * DicSize) Slide();
    Update(Search);
  }

private:
  static constexpr int HashBits = 15;
  static constexpr int MaxChain = 256;

  int Fill(int At, int Count) {
    const size_t N = std::min<size_t>(Count, FSource.size() - FRead);
    std::memcpy(&FText[At], FSource.data() + FRead, N);
    FRead += N;
    return static_cast<int>(N);
  }

  void Slide() {
    std::memmove(&FText[0], &FText[DicSize], DicSize + MaxMatch);
    FBase += DicSize;
    FPos = DicSize;
    FRemainder += Fill(DicSize + MaxMatch, DicSize);
  }

  int Hash() const {
    const uint32_t Key = (uint32_t(FText[FPos]) << 16) | (uint32_t(FText[FPos + 1]) << 8) | FText[FPos + 2];
    return static_cast<int>((Key * 2654435761u) >> (32 - HashBits));
  }

  void Update(bool Search) {
    FMatchLength = 0;
    if (FRemainder < Threshold) return;
    const int H = Hash();
    if (Search) FindLongest(FHead[H]);
    const int32_t Here = Position();
    FPrev[Here & (DicSize - 1)] = FHead[H];
    FHead[H] = Here;
  }

  void FindLongest(int32_t Candidate) {
    const int Limit = std::min(MaxMatch, FRemainder);  // never past the end of the input
    const uint8_t* Current = &FText[FPos];
    const int32_t Here = Position();
    int Best = Threshold - 1;
    for (int Steps = 0; Candidate >= 0 && Here - Candidate < DicSize && Steps < MaxChain; ++Steps) {
      const uint8_t* Earlier = &FText[Candidate - FBase];
      if (Earlier[Best] == Current[Best]) {
        int Length = 0;
        while (Length < Limit && Earlier[Length] == Current[Length]) ++Length;
        if (Length > Best) {
          Best = Length;
          FMatchPosition = Candidate;
          if (Length == Limit) break;
        }
      }
      Candidate = FPrev[Candidate & (DicSize - 1)];
    }
    if (Best >= Threshold) FMatchLength = Best;
  }

  std::span<const uint8_t> FSource;
  size_t FRead = 0;
  std::array<uint8_t, 2 * DicSize + MaxMatch> FText{};
  int FPos = DicSize;
  int32_t FBase = -DicSize;  // stream position of FText[0]
  int FRemainder = 0;        // input bytes from the current position on
  int FMatchLength = 0;
  int32_t FMatchPosition = 0;
  std::array<int32_t, 1 << HashBits> FHead;
  std::array<int32_t, DicSize> FPrev{};
};

void AppendInt32(std::vector<uint8_t>& Out, uint32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(Value >> Shift));
}

// Lazy evaluation by one position: a match is only taken when the match found at
// the next position is not longer.
void EncodeStream(std::span<const uint8_t> Source, std::vector<uint8_t>& Out) {
  auto Finder = std::make_unique<TMatchFinder>(Source);
  auto Encoder = std::make_unique<TBlockEncoder>(Out);
  while (Finder->Remainder() > 0) {
    const int LastLength = Finder->MatchLength();
    const int32_t LastPosition = Finder->MatchPosition();
    Finder->Advance(true);
    if (Finder->MatchLength() > LastLength || LastLength < Threshold) {
      Encoder->Output(Finder->PreviousByte(), 0);
      continue;
    }
    const uint32_t Distance = static_cast<uint32_t>(Finder->Position() - LastPosition - 1);
    Encoder->Output(LastLength + 256 - Threshold, Distance - 1);
    for (int Left = LastLength - 1; Left > 0; --Left) Finder->Advance(Left == 1);
  }
  Encoder->Finish();
}

// ---------------------------------------------------------------------------
// Decoder

// Most significant bit first; past the end of the input it reads zero bits and
// keeps count of how many it handed out.
class TBitReader {
public:
  explicit TBitReader(std::span<const uint8_t> Bytes) : FBytes(Bytes) { Refill(); }

  uint32_t Peek16() const { return static_cast<uint32_t>(FBuffer >> 48); }

  void Skip(int Count) {
    FBuffer <<= Count;
    FCount -= Count;
    FConsumed += static_cast<uint64_t>(Count);
    if (FCount < 16) Refill();
  }

  uint32_t Get(int Count) {
    const uint32_t Value = Count == 0 ? 0 : static_cast<uint32_t>(FBuffer >> (64 - Count));
    Skip(Count);
    return Value;
  }

  bool Overrun() const { return FConsumed > 8 * static_cast<uint64_t>(FBytes.size()); }

private:
  void Refill() {
    while (FCount <= 56) {
      const uint64_t Byte = FNext < FBytes.size() ? FBytes[FNext++] : 0;
      FBuffer |= Byte << (56 - FCount);
      FCount += 8;
    }
  }

  std::span<const uint8_t> FBytes;
  size_t FNext = 0;
  uint64_t FBuffer = 0;  // valid bits left-aligned
  int FCount = 0;        // always at least 16 between calls
  uint64_t FConsumed = 0;
};

// Canonical Huffman decoding: a first-level table of TableBits bits, longer codes
// continued in a small binary tree hanging off their table entry.
template <int TableBits>
class THuffmanDecoder {
public:
  void SetSingle(int Symbol, int N) {
    FN = N;
    FTable.fill(static_cast<uint16_t>(Symbol));
    FLength.fill(0);
  }

  // Accepts only lengths that fill the code space exactly.
  void Build(const uint8_t* Lengths, int N) {
    FN = N;
    std::array<uint32_t, MaxCodeLength + 1> Counts{};
    for (int I = 0; I < N; ++I) {
      if (Lengths[I] > MaxCodeLength) Corrupt();
      FLength[I] = Lengths[I];
      ++Counts[Lengths[I]];
    }
    uint32_t Space = 0;
    for (int Length = 1; Length <= MaxCodeLength; ++Length) Space += Counts[Length] << (MaxCodeLength - Length);
    if (Space != (1u << MaxCodeLength)) Corrupt();
    std::array<uint32_t, MaxCodeLength + 1> Next{};
    uint32_t Code = 0;
    for (int Length = 1; Length <= MaxCodeLength; ++Length) {
      Next[Length] = Code;
      Code = (Code + Counts[Length]) << 1;
    }
    FTable.fill(Empty);
    FNodes = 0;
    for (int Symbol = 0; Symbol < N; ++Symbol) {
      const int Length = FLength[Symbol];
      if (Length == 0) continue;
      const uint32_t SymbolCode = Next[Length]++;
      if (Length <= TableBits)
        std::fill_n(&FTable[SymbolCode << (TableBits - Length)], 1u << (TableBits - Length), static_cast<uint16_t>(Symbol));
      else
        AddLongCode(Symbol, SymbolCode, Length);
    }
  }

  int Decode(TBitReader& Bits) const {
    const uint32_t Peek = Bits.Peek16();
    uint32_t Symbol = FTable[Peek >> (16 - TableBits)];
    for (uint32_t Mask = 1u << (15 - TableBits); Symbol >= static_cast<uint32_t>(FN); Mask >>= 1) {
      if (Symbol == Empty || Mask == 0) Corrupt();
      const int Node = static_cast<int>(Symbol) - FN;
      Symbol = (Peek & Mask) ? FRight[Node] : FLeft[Node];
    }
    Bits.Skip(FLength[Symbol]);
    return static_cast<int>(Symbol);
  }

private:
  static constexpr int MaxSymbols = NC;
  static constexpr uint16_t Empty = 0xFFFF;

  void AddLongCode(int Symbol, uint32_t Code, int Length) {
    uint16_t* Slot = &FTable[Code >> (Length - TableBits)];
    for (int Bit = Length - TableBits - 1; Bit >= 0; --Bit) {
      if (*Slot == Empty) {
        if (FNodes >= MaxSymbols) Corrupt();
        FLeft[FNodes] = FRight[FNodes] = Empty;
        *Slot = static_cast<uint16_t>(FN + FNodes++);
      }
      if (*Slot < FN) Corrupt();
      const int Node = *Slot - FN;
      Slot = ((Code >> Bit) & 1) ? &FRight[Node] : &FLeft[Node];
    }
    *Slot = static_cast<uint16_t>(Symbol);
  }

  int FN = 0;
  int FNodes = 0;
  std::array<uint16_t, 1 << TableBits> FTable{};
  std::array<uint16_t, MaxSymbols> FLeft{};
  std::array<uint16_t, MaxSymbols> FRight{};
  std::array<uint8_t, MaxSymbols> FLength{};
};

class TLh5Decoder {
public:
  explicit TLh5Decoder(std::span<const uint8_t> Stream) : FBits(Stream) {}

  // A literal byte (< 256) or a match length symbol.
  int DecodeCharacter() {
    if (FBlockLeft == 0) StartBlock();
    --FBlockLeft;
    return FC.Decode(FBits);
  }

  // Match distance minus one.
  uint32_t DecodePosition() {
    const int Bits = FP.Decode(FBits);
    return Bits <= 1 ? Bits : (1u << (Bits - 1)) + FBits.Get(Bits - 1);
  }

  bool Overrun() const { return FBits.Overrun(); }

private:
  void StartBlock() {
    FBlockLeft = FBits.Get(16);
    // No encoder writes an empty block; counting it as 65536, as the classic
    // decoder's wrapping counter does, lets a stream that has run out into zero
    // bits go on decoding instead of reading empty block headers forever.
    if (FBlockLeft == 0) FBlockLeft = 0x10000;
    ReadSmallCode(NT, TBit, TSpecial, FT);
    ReadCharacterCode();
    ReadSmallCode(NP, PBit, NoSpecial, FP);
  }

  void ReadSmallCode(int Symbols, int CountBits, int Special, THuffmanDecoder<8>& Target) {
    const int N = static_cast<int>(FBits.Get(CountBits));
    if (N == 0) {
      const int Symbol = static_cast<int>(FBits.Get(CountBits));
      if (Symbol >= Symbols) Corrupt();
      Target.SetSingle(Symbol, Symbols);
      return;
    }
    if (N > Symbols) Corrupt();
    std::array<uint8_t, NT> Lengths{};
    for (int I = 0; I < N;) {
      Lengths[I++] = static_cast<uint8_t>(ReadSmallLength());
      if (I == Special) I += static_cast<int>(FBits.Get(2));  // zeros: already in place
    }
    Target.Build(Lengths.data(), Symbols);
  }

  int ReadSmallLength() {
    int Length = static_cast<int>(FBits.Get(3));
    if (Length == 7)
      while (FBits.Get(1) != 0)
        if (++Length > MaxCodeLength) Corrupt();
    return Length;
  }

  void ReadCharacterCode() {
    const int N = static_cast<int>(FBits.Get(CBit));
    if (N == 0) {
      const int Symbol = static_cast<int>(FBits.Get(CBit));
      if (Symbol >= NC) Corrupt();
      FC.SetSingle(Symbol, NC);
      return;
    }
    if (N > NC) Corrupt();
    std::array<uint8_t, NC> Lengths{};
    for (int I = 0; I < N;) {
      const int Item = FT.Decode(FBits);
      if (Item > 2) {
        Lengths[I++] = static_cast<uint8_t>(Item - 2);
        continue;
      }
      const int Zeros = Item == 0 ? 1 : Item == 1 ? static_cast<int>(FBits.Get(4)) + 3 : static_cast<int>(FBits.Get(CBit)) + 20;
      if (Zeros > N - I) Corrupt();
      I += Zeros;
    }
    FC.Build(Lengths.data(), NC);
  }

  TBitReader FBits;
  uint32_t FBlockLeft = 0;
  THuffmanDecoder<12> FC;
  THuffmanDecoder<8> FT;
  THuffmanDecoder<8> FP;
};

// Every block header takes at least 43 bits and a block yields at most 65536
// symbols of at most 256 bytes, so a complete stream of Bytes bytes cannot expand
// beyond this.
uint64_t MaxExpansion(size_t Bytes) {
  constexpr uint64_t MinBlockHeaderBits = 16 + 10 + 9 + 8;
  constexpr uint64_t MaxBlockOutput = uint64_t(0x10000) * MaxMatch;
  return 8 * static_cast<uint64_t>(Bytes) / MinBlockHeaderBits * MaxBlockOutput;
}

// Once the input is used up the result is reported as truncated whatever follows,
// so the rest is zero-filled instead of decoding zero bits up to a hostile size.
void DecodeStream(TLh5Decoder& Decoder, size_t Size, std::vector<uint8_t>& Out) {
  while (Out.size() < Size) {
    if (Decoder.Overrun()) {
      Out.resize(Size, 0);
      return;
    }
    const int Character = Decoder.DecodeCharacter();
    if (Character < 256) {
      Out.push_back(static_cast<uint8_t>(Character));
      continue;
    }
    const size_t Distance = Decoder.DecodePosition() + size_t(1);
    if (Distance > Out.size()) Corrupt();
    const size_t Length = std::min<size_t>(Character + Threshold - 256, Size - Out.size());
    for (size_t K = 0; K < Length; ++K) Out.push_back(Out[Out.size() - Distance]);  // copies may overlap
  }
}

}  // namespace

std::vector<uint8_t> CompressStream(std::span<const uint8_t> Source) {
  if (Source.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("Data too large to compress");
  std::vector<uint8_t> Out;
  Out.reserve(Source.size() / 2 + 64);
  AppendInt32(Out, static_cast<uint32_t>(Source.size()));
  if (!Source.empty()) EncodeStream(Source, Out);
  return Out;
}

TDecompressResult DecompressStream(std::span<const uint8_t> Source) {
  if (Source.size() < 4) Corrupt();
  const int32_t Size = static_cast<int32_t>(uint32_t(Source[0]) | (uint32_t(Source[1]) << 8) |
                                            (uint32_t(Source[2]) << 16) | (uint32_t(Source[3]) << 24));
  TDecompressResult Result;
  if (Size == 0) return Result;
  const std::span<const uint8_t> Stream = Source.subspan(4);
  if (Size < 0 || static_cast<uint64_t>(Size) > MaxExpansion(Stream.size())) Corrupt();
  // A hint only: the stored size of a hostile block is not trusted for memory.
  Result.Data.reserve(std::min<size_t>(Size, 1100 * Stream.size() + 65536));
  auto Decoder = std::make_unique<TLh5Decoder>(Stream);
  DecodeStream(*Decoder, static_cast<size_t>(Size), Result.Data);
  if (Decoder->Overrun()) Result.Status = TDecompressStatus::Truncated;
  return Result;
}

/*
 * Checks CompressStream and DecompressStream, whose format is a four-byte little-endian size
 * followed by an lh5 bit stream. Round trips cover typical and extreme data, and streams written
 * bit by bit with TBitStream pin down the format independently of the compressor. The same
 * builders, given one bad part, produce input that must be reported as corrupt. The last group
 * trades streams with other lh5 tools by wrapping a stream in a small archive, or by unwrapping
 * the member of an existing one.
 */
#include "foundation/lzh_compression.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "bench/compression_sample_data.h"
#include "support/test_paths.h"

namespace {

using TBytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

TBytes Identical(size_t Count, uint8_t Value) { return TBytes(Count, Value); }

// The three numbers repeat every 41, 13 and 97 lines, so neighbouring lines share long pieces, yet
// a whole line would recur only after 41 * 13 * 97 = 51701 lines, far more than the 3000 made
// here.
TBytes RepetitiveText() {
  std::string Text;
  for (int I = 0; I < 3000; ++I)
    Text += "Station " + std::to_string(I % 41) + " waterline " + std::to_string((I * 7) % 13) + " offset 1." +
            std::to_string(I % 97) + "\n";
  return TBytes(Text.begin(), Text.end());
}

TBytes RandomBytes(size_t Count) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 Random(20260101);
  TBytes Out(Count);
  for (auto& Byte : Out) Byte = static_cast<uint8_t>(Random());
  return Out;
}

// Needs at least four bytes; the caller asserts that first.
uint32_t StoredSize(const TBytes& Packed) {
  return uint32_t(Packed[0]) | (uint32_t(Packed[1]) << 8) | (uint32_t(Packed[2]) << 16) | (uint32_t(Packed[3]) << 24);
}

// A file that cannot be opened gives an empty vector, so callers notice it through their
// comparison or an assertion.
TBytes ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& Path, const TBytes& Bytes) {
  std::ofstream Out(Path, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

// ---------------------------------------------------------------------------
// Round trips

struct TRoundTripCase {
  // Becomes part of the test name, so it may hold only letters, digits and underscores. The lhasa
  // tests also use it as a folder name.
  const char* Name;
  // A function instead of the bytes themselves, so that large samples are built only when their
  // test runs.
  std::function<TBytes()> Make;
};

class LzhRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(LzhRoundTrip, DecodesToTheSameBytes) {
  const TBytes Original = GetParam().Make();
  const TBytes Packed = CompressStream(Original);
  ASSERT_GE(Packed.size(), 4u);
  EXPECT_EQ(StoredSize(Packed), Original.size());
  const TDecompressResult Result = DecompressStream(Packed);
  EXPECT_EQ(Result.Status, TDecompressStatus::Complete);
  EXPECT_TRUE(Result.Data == Original);
}

INSTANTIATE_TEST_SUITE_P(Lzh, LzhRoundTrip,
                         testing::Values(TRoundTripCase{"Empty", [] { return TBytes{}; }},
                                         TRoundTripCase{"OneByte", [] { return TBytes{0x5A}; }},
                                         TRoundTripCase{"IdenticalBytes", [] { return Identical(10000, 'x'); }},
                                         // Later blocks hold one length and one distance only.
                                         TRoundTripCase{"LongZeroRun", [] { return Identical(3000000, 0); }},
                                         TRoundTripCase{"RepetitiveText", RepetitiveText},
                                         TRoundTripCase{"Random", [] { return RandomBytes(100000); }},
                                         TRoundTripCase{"ModelLike", [] { return ModelLikeSample(1 << 20); }}),
                         [](const testing::TestParamInfo<TRoundTripCase>& Info) { return Info.param.Name; });

TEST(Lzh, IdenticalBytesStartWithTheirCount) {
  const TBytes Packed = CompressStream(Identical(10000, 'x'));
  ASSERT_GE(Packed.size(), 4u);
  // 10000 is 0x2710, stored lowest byte first.
  EXPECT_EQ(TBytes(Packed.begin(), Packed.begin() + 4), (TBytes{0x10, 0x27, 0x00, 0x00}));
  EXPECT_LT(Packed.size(), 100u);
}

TEST(Lzh, RandomDataGrowsYetDecodes) {
  const TBytes Original = RandomBytes(50000);
  const TBytes Packed = CompressStream(Original);
  // Random bytes offer next to nothing to match or to code more briefly, so the size field and the
  // code tables make the result longer than the input.
  EXPECT_GT(Packed.size(), Original.size());
  EXPECT_TRUE(DecompressStream(Packed).Data == Original);
}

TEST(Lzh, EmptyInputIsTheSizeAlone) {
  EXPECT_EQ(CompressStream({}), (TBytes{0, 0, 0, 0}));
  // A zero size reads nothing of what follows.
  const TDecompressResult Result = DecompressStream(TBytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
  EXPECT_TRUE(Result.Data.empty());
  EXPECT_EQ(Result.Status, TDecompressStatus::Complete);
}

TEST(Lzh, TruncatedStreamIsDecodedButFlagged) {
  const TBytes Original = RepetitiveText();
  TBytes Packed = CompressStream(Original);
  Packed.resize(Packed.size() / 2);
  const TDecompressResult Result = DecompressStream(Packed);
  EXPECT_EQ(Result.Status, TDecompressStatus::Truncated);
  // The output has the full declared size even though half the stream is gone. Only its first 1000
  // bytes are compared, as what follows the cut cannot be relied on.
  ASSERT_EQ(Result.Data.size(), Original.size());
  EXPECT_TRUE(std::equal(Original.begin(), Original.begin() + 1000, Result.Data.begin()));
}

TEST(Lzh, OnlyMissingDataBitsCountAsTruncation) {
  // At most 14 trailing bits are padding (7 end bits and the last byte's fill),
  // so cutting two bytes always takes bits the decoder needs.
  const TBytes Packed = CompressStream(RepetitiveText());
  EXPECT_EQ(DecompressStream(Packed).Status, TDecompressStatus::Complete);
  // Two bytes are 16 bits, so after at most 14 bits of padding at least 2 bits of real data are
  // lost.
  const TBytes Short(Packed.begin(), Packed.end() - 2);
  EXPECT_EQ(DecompressStream(Short).Status, TDecompressStatus::Truncated);
}

// ---------------------------------------------------------------------------
// Hand-built streams

class TBitStream {
public:
  // Highest bit first, as lh5 reads its fields: Put(5, 6) appends 00110.
  void Put(int Count, uint32_t Value) {
    for (int Bit = Count - 1; Bit >= 0; --Bit) Bits.push_back(((Value >> Bit) & 1) != 0);
  }
  // Takes a code as text, so that Huffman codes can be written the way they are read. Adjacent
  // literals such as "0" "10" "11" are joined by the compiler and merely show the symbol
  // boundaries.
  void PutCode(const char* Code) {
    for (; *Code; ++Code) Bits.push_back(*Code == '1');
  }
  // The stored size, then the bits padded to whole bytes.
  TBytes Finish(int32_t Size) const {
    // The size is signed so that a test can ask for -1, which is stored as four FF bytes.
    TBytes Out;
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(uint32_t(Size) >> Shift));
    for (size_t I = 0; I < Bits.size(); I += 8) {
      uint8_t Byte = 0;
      // The first bit goes to the top of the byte, and places past the end are filled with zeros:
      // the bits 101 give 0xA0.
      for (size_t K = 0; K < 8; ++K) Byte = static_cast<uint8_t>((Byte << 1) | (I + K < Bits.size() && Bits[I + K]));
      Out.push_back(Byte);
    }
    return Out;
  }

private:
  std::vector<bool> Bits;
};

// Code-length code: symbol 2 (long zero run) "0", 3 (length 1) "10", 4 (length 2)
// "110", 5 (length 3) "111"; written with the zero-run field after the third entry.
void PutCodeLengthCode(TBitStream& S) {
  // Six lengths follow, for symbols 0 to 5. The lengths 1, 2, 3 and 3 fill the code space exactly,
  // 1/2 + 1/4 + 1/8 + 1/8 = 1, which the decoder demands.
  S.Put(5, 6);
  for (int Length : {0, 0, 1}) S.Put(3, Length);
  S.Put(2, 0);
  for (int Length : {2, 3, 3}) S.Put(3, Length);
}

// Indexed by the length to send, from 1 to 3. Lengths of zero are sent as runs instead, so entry 0
// stays empty.
const char* const CodeLengthCodes[] = {"", "10", "110", "111"};  // by literal/length code length

// Literal/length lengths: 'A' (65), 'B' (66) and match length 6 (symbol 259).
void PutCharacterLengths(TBitStream& S, int LengthA, int LengthB, int LengthMatch) {
  // 260 lengths cover symbols 0 to 259: 65 zeros, A, B, 192 zeros and the match symbol. A long
  // zero run is the code "0" and then nine bits holding the run minus 20, so 65 is sent as 45 and
  // 192 as 172.
  S.Put(9, 260);
  S.PutCode("0");
  S.Put(9, 65 - 20);
  S.PutCode(CodeLengthCodes[LengthA]);
  S.PutCode(CodeLengthCodes[LengthB]);
  S.PutCode("0");
  S.Put(9, 192 - 20);
  S.PutCode(CodeLengthCodes[LengthMatch]);
}

// "A", "B", then 6 bytes from distance 2: "ABABABAB". Distances use the single
// position symbol 1 (distance 2), sent as count 0 plus the symbol.
TBitStream AbabStream() {
  TBitStream S;
  // The block holds three symbols: two literals and one match.
  S.Put(16, 3);
  PutCodeLengthCode(S);
  PutCharacterLengths(S, 1, 2, 2);
  S.Put(4, 0);
  S.Put(4, 1);
  // Lengths 1, 2 and 2 give A the code 0, B 10 and the match 11. No distance bits follow, because
  // an alphabet of one symbol needs none. The match is longer than its distance, so it copies
  // bytes that it has just written itself.
  S.PutCode("0" "10" "11");
  S.Put(7, 0);
  return S;
}

const std::string Abab = "ABABABAB";

TEST(Lzh, HandBuiltStreamDecodes) {
  const TDecompressResult Result = DecompressStream(AbabStream().Finish(8));
  EXPECT_EQ(std::string(Result.Data.begin(), Result.Data.end()), Abab);
  EXPECT_EQ(Result.Status, TDecompressStatus::Complete);
}

TEST(Lzh, SingleSymbolAlphabetsCostNoBits) {
  // One block whose only symbol is 'Q' and whose only distance is empty.
  TBitStream S;
  // The symbol count alone produces the five letters. Each alphabet that follows is sent as a
  // count of 0 and then its only symbol, and no symbol bits come after the header.
  S.Put(16, 5);
  S.Put(5, 0);
  S.Put(5, 0);
  S.Put(9, 0);
  S.Put(9, 'Q');
  S.Put(4, 0);
  S.Put(4, 0);
  const TDecompressResult Result = DecompressStream(S.Finish(5));
  EXPECT_EQ(std::string(Result.Data.begin(), Result.Data.end()), "QQQQQ");
  EXPECT_EQ(Result.Status, TDecompressStatus::Complete);
}

// ---------------------------------------------------------------------------
// Hostile input

struct THostileCase {
  const char* Name;
  // Builds the damaged stream. It runs outside the try block of the test, so an exception from the
  // builder is not taken for the decoder's answer.
  std::function<TBytes()> Make;
};

class LzhHostile : public testing::TestWithParam<THostileCase> {};

TEST_P(LzhHostile, IsReportedAsCorrupt) {
  const TBytes Input = GetParam().Make();
  try {
    DecompressStream(Input);
    // Reached only when decoding returned normally. An exception of another type is not caught
    // here and fails the test as well.
    ADD_FAILURE() << "no error raised";
  } catch (const ECompressionError& Error) {
    EXPECT_STREQ(Error.what(), "Compressed file is corrupt");
  }
}

// A block header up to the character code, for cases that break what follows.
TBitStream HeaderThroughCodeLengths() {
  TBitStream S;
  S.Put(16, 3);
  PutCodeLengthCode(S);
  return S;
}

// The symbols at the end are always coded for lengths 1, 2 and 2. With other lengths they would
// make no sense, but the decoder must refuse the table before it gets to them.
TBytes WithCharacterLengths(int LengthA, int LengthB, int LengthMatch) {
  TBitStream S = HeaderThroughCodeLengths();
  PutCharacterLengths(S, LengthA, LengthB, LengthMatch);
  S.Put(4, 0);
  S.Put(4, 1);
  S.PutCode("0" "10" "11");
  return S.Finish(8);
}

// Places a value directly after the block count. Ten bits cover two fields at once: the value 19
// is a count of 0 followed by the single symbol 19.
TBytes WithFirstField(int Bits, uint32_t Value, int32_t Size = 8) {
  TBitStream S;
  S.Put(16, 3);
  S.Put(Bits, Value);
  // Spare zero bits, so that the decoder meets the bad value and not merely the end of the input.
  S.Put(32, 0);
  return S.Finish(Size);
}

// The callback writes the whole position table after a sound character table, so that it alone
// decides whether the stream is valid.
TBytes WithPositionCode(std::function<void(TBitStream&)> PutPositions) {
  TBitStream S = HeaderThroughCodeLengths();
  PutCharacterLengths(S, 1, 2, 2);
  PutPositions(S);
  S.Put(32, 0);
  return S.Finish(8);
}

// The builders above make sound streams when given sound parts, so each case
// below fails for its own fault only.
TEST(Lzh, HostileCaseBuildersAreSoundOtherwise) {
  const auto Text = [](const TBytes& Input) {
    const TBytes Data = DecompressStream(Input).Data;
    return std::string(Data.begin(), Data.end());
  };
  EXPECT_EQ(Text(WithCharacterLengths(1, 2, 2)), Abab);
  EXPECT_EQ(Text(WithPositionCode([](TBitStream& S) {
              S.Put(4, 0);
              S.Put(4, 1);
              S.PutCode("0" "10" "11");
            })),
            Abab);
}

// Of the one-line cases, lengths 1, 1 and 2 need 1/2 + 1/2 + 1/4 of the code space, which is too
// much, while 1, 2 and 3 fill only 7/8 of it. Both must be refused, since the second leaves bit
// patterns that stand for no symbol.
INSTANTIATE_TEST_SUITE_P(
    Lzh, LzhHostile,
    testing::Values(
        THostileCase{"ShorterThanTheSize", [] { return TBytes{8, 0}; }},
        THostileCase{"NegativeSize", [] { return AbabStream().Finish(-1); }},
        THostileCase{"AbsurdSize", [] { return AbabStream().Finish(0x7FFFFFFF); }},
        THostileCase{"SizeWithoutStream", [] { return TBytes{5, 0, 0, 0, 0}; }},
        THostileCase{"OverfullCharacterLengths", [] { return WithCharacterLengths(1, 1, 2); }},
        THostileCase{"IncompleteCharacterLengths", [] { return WithCharacterLengths(1, 2, 3); }},
        // Four codes of length 1 fill the code space twice over.
        THostileCase{"CodeSpaceFilledTwice",
                     [] {
                       TBitStream S;
                       S.Put(16, 3);
                       // In units of 1/65536 these four codes add up to 0x20000. Its low 16 bits
                       // are zero, just as for an exactly full space of 0x10000, so a sum kept in
                       // 16 bits could not tell the two apart.
                       S.Put(5, 4);
                       for (int Length : {1, 1, 1}) S.Put(3, Length);
                       S.Put(2, 0);
                       S.Put(3, 1);
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"EmptyCodeLengthTable",
                     [] {
                       TBitStream S;
                       S.Put(16, 3);
                       // Three entries are announced but all have length zero, so no symbol has a
                       // code. This differs from a count of 0, which names a single symbol.
                       S.Put(5, 3);
                       for (int Length : {0, 0, 0}) S.Put(3, Length);
                       S.Put(2, 0);
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"CodeLengthCountBeyondAlphabet", [] { return WithFirstField(5, 20); }},
        THostileCase{"SingleCodeLengthBeyondAlphabet", [] { return WithFirstField(10, 19); }},
        THostileCase{"CharacterCountBeyondAlphabet",
                     [] {
                       TBitStream S = HeaderThroughCodeLengths();
                       // The largest value that nine bits can hold; the alphabet has 510 symbols,
                       // 256 literals and 254 match lengths.
                       S.Put(9, 511);
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"SingleCharacterBeyondAlphabet",
                     [] {
                       TBitStream S;
                       S.Put(16, 3);
                       // A count of 0 and symbol 0 for the code-length code, written together as
                       // ten bits.
                       S.Put(10, 0);
                       S.Put(9, 0);
                       // Valid symbols run from 0 to 509, so this is the first one beyond them.
                       S.Put(9, 510);
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"PositionCountBeyondAlphabet",
                     [] { return WithPositionCode([](TBitStream& S) { S.Put(4, 15); }); }},
        THostileCase{"SinglePositionBeyondAlphabet", [] {
                       return WithPositionCode([](TBitStream& S) {
                         S.Put(4, 0);
                         // lh5 has 14 position symbols, 0 to 13, which makes 14 the first invalid
                         // one.
                         S.Put(4, 14);
                       });
                     }},
        THostileCase{"IncompletePositionLengths", [] {
                       return WithPositionCode([](TBitStream& S) {
                         // Two entries with lengths 1 and 0 use only half of the code space. A
                         // lone position has to be sent as a count of 0 plus the symbol, as the
                         // sound builders do.
                         S.Put(4, 2);
                         S.Put(3, 1);
                         S.Put(3, 0);
                       });
                     }},
        THostileCase{"CodeLengthLongerThan16",
                     [] {
                       TBitStream S;
                       S.Put(16, 3);
                       S.Put(5, 6);
                       // A three-bit length of 7 is continued: each 1 bit that follows adds one,
                       // until a 0 bit ends it.
                       S.Put(3, 7);
                       S.Put(10, 0x3FF);  // 7 + 10 = 17
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"ZeroRunBeyondCount",
                     [] {
                       TBitStream S = HeaderThroughCodeLengths();
                       // Only ten lengths are announced, yet the first entry is a run of 65 zeros.
                       S.Put(9, 10);
                       S.PutCode("0");
                       S.Put(9, 65 - 20);
                       S.Put(32, 0);
                       return S.Finish(8);
                     }},
        THostileCase{"DistanceBeforeTheStart", [] {
                       TBitStream S = HeaderThroughCodeLengths();
                       PutCharacterLengths(S, 1, 2, 2);
                       S.Put(4, 0);
                       S.Put(4, 1);
                       // The match comes first, so its distance of 2 reaches back before any
                       // output exists.
                       S.PutCode("11");
                       S.Put(32, 0);
                       return S.Finish(8);
                     }}),
    [](const testing::TestParamInfo<THostileCase>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------------------
// Other lh5 tools

uint16_t Crc16(const TBytes& Data) {
  // Handles each byte lowest bit first, starting from zero. Archives store this sum over the
  // unpacked bytes, not over the compressed body.
  uint16_t Crc = 0;
  for (uint8_t Byte : Data) {
    Crc ^= Byte;
    for (int Bit = 0; Bit < 8; ++Bit) Crc = (Crc & 1) ? static_cast<uint16_t>((Crc >> 1) ^ 0xA001) : Crc >> 1;
  }
  return Crc;
}

void AppendLittleEndian(TBytes& Out, uint32_t Value, int Bytes) {
  for (int I = 0; I < Bytes; ++I) Out.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

// A one-member archive with a level-0 header around an lh5 body.
TBytes Level0Archive(const std::string& Name, const TBytes& Original, const TBytes& Body) {
  // The two bytes that open the archive are left out here, because they hold the length and the
  // sum of exactly these bytes and can be computed only at the end. For "member.bin" the header is
  // 32 bytes long. The length must fit in one byte, so names have to stay short.
  TBytes Header{'-', 'l', 'h', '5', '-'};
  AppendLittleEndian(Header, static_cast<uint32_t>(Body.size()), 4);
  AppendLittleEndian(Header, static_cast<uint32_t>(Original.size()), 4);
  AppendLittleEndian(Header, 0, 2);                          // time 00:00:00
  AppendLittleEndian(Header, (46u << 9) | (1u << 5) | 1, 2);  // date 2026-01-01
  Header.push_back(0x20);                                    // archive attribute
  Header.push_back(0);                                       // level 0
  Header.push_back(static_cast<uint8_t>(Name.size()));
  Header.insert(Header.end(), Name.begin(), Name.end());
  AppendLittleEndian(Header, Crc16(Original), 2);
  // The header sum is kept modulo 256.
  uint8_t Sum = 0;
  for (uint8_t Byte : Header) Sum = static_cast<uint8_t>(Sum + Byte);
  TBytes Archive{static_cast<uint8_t>(Header.size()), Sum};
  Archive.insert(Archive.end(), Header.begin(), Header.end());
  Archive.insert(Archive.end(), Body.begin(), Body.end());
  Archive.push_back(0);  // end of archive
  return Archive;
}

std::string LhasaCommand() {
  // The shell's "command -v" succeeds only for a program it can find. When neither name exists the
  // result is empty, which callers take as the sign to skip.
  for (const char* Name : {"lhasa", "lha"})
    if (std::system((std::string("command -v ") + Name + " >/dev/null 2>&1").c_str()) == 0) return Name;
  return {};
}

// Extracts the archive with lhasa and returns the member's bytes.
TBytes ExtractWithLhasa(const std::string& Lhasa, const std::string& Case, const TBytes& Archive) {
  const fs::path Folder = TestOutputDir() / "lzh" / Case;
  // Clears earlier output, so that a member.bin left by a previous run cannot make a failed
  // extraction look right.
  fs::remove_all(Folder);
  fs::create_directories(Folder);
  const fs::path ArchiveFile = Folder / "member.lzh";
  WriteFile(ArchiveFile, Archive);
  const std::string Command = Lhasa + " xqfw='" + Folder.string() + "' '" + ArchiveFile.string() + "' >/dev/null 2>&1";
  // EXPECT is used because ASSERT cannot return from a function that has a result. After a failure
  // the read below gives whatever was extracted, or nothing.
  EXPECT_EQ(std::system(Command.c_str()), 0) << Command;
  return ReadFile(Folder / "member.bin");
}

// Drops the four size bytes, which lh5 archives keep in their header instead of in the stream.
TBytes Body(const TBytes& Packed) { return TBytes(Packed.begin() + 4, Packed.end()); }

class LzhLhasa : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(LzhLhasa, ExtractsOurStream) {
  const std::string Lhasa = LhasaCommand();
  if (Lhasa.empty()) GTEST_SKIP() << "lhasa is not installed";
  const TBytes Original = GetParam().Make();
  // The member name has to be the one that ExtractWithLhasa reads back.
  const TBytes Archive = Level0Archive("member.bin", Original, Body(CompressStream(Original)));
  EXPECT_TRUE(ExtractWithLhasa(Lhasa, GetParam().Name, Archive) == Original);
}

INSTANTIATE_TEST_SUITE_P(Lzh, LzhLhasa,
                         testing::Values(TRoundTripCase{"OneByte", [] { return TBytes{0x5A}; }},
                                         TRoundTripCase{"LongZeroRun", [] { return Identical(300000, 0); }},
                                         TRoundTripCase{"RepetitiveText", RepetitiveText},
                                         TRoundTripCase{"Random", [] { return RandomBytes(100000); }},
                                         TRoundTripCase{"ModelLike", [] { return ModelLikeSample(1 << 20); }}),
                         [](const testing::TestParamInfo<TRoundTripCase>& Info) { return Info.param.Name; });

// Confirms through an independent decoder that the hand-built stream is real lh5, so that the
// tests based on it do not rest on our own reading of the format.
TEST(Lzh, LhasaReadsTheHandBuiltStream) {
  const std::string Lhasa = LhasaCommand();
  if (Lhasa.empty()) GTEST_SKIP() << "lhasa is not installed";
  const TBytes Original(Abab.begin(), Abab.end());
  const TBytes Archive = Level0Archive("member.bin", Original, Body(AbabStream().Finish(8)));
  EXPECT_TRUE(ExtractWithLhasa(Lhasa, "HandBuilt", Archive) == Original);
}

struct TArchiveMember {
  TBytes Body;
  uint32_t OriginalSize = 0;
  uint16_t Crc = 0;
};

uint32_t LittleEndian(const TBytes& Bytes, size_t At, int Count) {
  uint32_t Value = 0;
  // Starts at the highest byte and shifts the lower ones in behind it. at() throws on an archive
  // that is too short instead of reading past its end.
  for (int I = Count - 1; I >= 0; --I) Value = (Value << 8) | Bytes.at(At + I);
  return Value;
}

// The first member of an archive with a level 0, 1 or 2 header.
TArchiveMember FirstMember(const TBytes& Archive) {
  TArchiveMember Member;
  EXPECT_EQ(std::string(Archive.begin() + 2, Archive.begin() + 7), "-lh5-");
  // The fields up to the level byte at 20 have the same place in all three header levels; after
  // that the layouts differ.
  uint32_t Packed = LittleEndian(Archive, 7, 4);
  Member.OriginalSize = LittleEndian(Archive, 11, 4);
  const int Level = Archive.at(20);
  size_t DataAt = 0;
  if (Level == 2) {
    // At level 2 the first two bytes give the size of the whole header, so the data begins right
    // there.
    DataAt = LittleEndian(Archive, 0, 2);
    Member.Crc = static_cast<uint16_t>(LittleEndian(Archive, 21, 2));
  } else {
    // At levels 0 and 1 the first byte counts the header without its own two leading bytes, hence
    // the 2. The checksum follows the name, whose length moves it.
    const size_t BaseEnd = 2 + Archive.at(0);
    const size_t NameLength = Archive.at(21);
    Member.Crc = static_cast<uint16_t>(LittleEndian(Archive, 22 + NameLength, 2));
    DataAt = BaseEnd;
    if (Level == 1) {
      // Extended headers follow, chained by the size field that ends each one;
      // the packed size counts them too.
      for (uint32_t Next = LittleEndian(Archive, BaseEnd - 2, 2); Next != 0;
           Next = LittleEndian(Archive, DataAt - 2, 2)) {
        // After this step DataAt lies just behind the extended header, whose last two bytes give
        // the size of the next one, or 0 at the end of the chain. A header of 5 bytes moves the
        // data 5 further and leaves 5 fewer packed bytes.
        DataAt += Next;
        Packed -= Next;
      }
    }
  }
  Member.Body.assign(Archive.begin() + static_cast<long>(DataAt), Archive.begin() + static_cast<long>(DataAt + Packed));
  return Member;
}

class LzhForeignArchive : public testing::TestWithParam<const char*> {};

fs::path FixtureFolder() {
  // The fixtures sit beside this source when the data folder is not passed in.
  const fs::path Folder = TestDataDir() / "lzh";
  return fs::exists(Folder) ? Folder : fs::path(__FILE__).parent_path().parent_path() / "data" / "lzh";
}

// The archives were made with another lh5 archiver from hull_notes.txt.
TEST_P(LzhForeignArchive, DecodesTheirStream) {
  const fs::path Folder = FixtureFolder();
  const TBytes Original = ReadFile(Folder / "hull_notes.txt");
  ASSERT_FALSE(Original.empty());
  const TArchiveMember Member = FirstMember(ReadFile(Folder / GetParam()));
  ASSERT_EQ(Member.OriginalSize, Original.size());
  // Comparing the stored checksum with our own shows that the header was parsed at the right
  // places and that the fixture belongs to this text.
  EXPECT_EQ(Member.Crc, Crc16(Original));
  TBytes Framed;
  // Puts the size in front of the bare member data, which gives it the form that DecompressStream
  // expects.
  AppendLittleEndian(Framed, Member.OriginalSize, 4);
  Framed.insert(Framed.end(), Member.Body.begin(), Member.Body.end());
  const TDecompressResult Result = DecompressStream(Framed);
  EXPECT_EQ(Result.Status, TDecompressStatus::Complete);
  EXPECT_TRUE(Result.Data == Original);
}

INSTANTIATE_TEST_SUITE_P(Lzh, LzhForeignArchive,
                         testing::Values("fixture_level0.lzh", "fixture_level1.lzh", "fixture_level2.lzh"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                           // File names contain dots, which test names may not, so the index is
                           // used. It equals the header level only as long as the fixtures stay
                           // listed in that order.
                           return std::string("Level") + std::to_string(Info.index);
                         });

}  // namespace

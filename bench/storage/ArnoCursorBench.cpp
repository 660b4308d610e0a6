// Load and save of the recipients table layout (91 fields) with 10,000 and 100,000 records,
// plain and protected; a case-insensitive sort of 100,000 entries by a text field; the
// cipher's throughput. The file-read baseline reads the same image from disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "RecipientsTable.h"
#include "rtl/Stream.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoStoreError.h"
#include "storage/Sapphire.h"

namespace vz {
namespace {

std::string Image(int records, bool isProtected) {
  auto cursor = Recipients(records, isProtected ? "Segreto" : "");
  TMemoryStream stream;
  cursor->WriteTableStream(stream);
  return std::string(stream.View());
}

void BM_LoadRecipients(benchmark::State& state) {
  const bool isProtected = state.range(1) != 0;
  const std::string image = Image(static_cast<int>(state.range(0)), isProtected);
  std::string copy = image;
  for (auto _ : state) {
    if (isProtected) {
      state.PauseTiming();
      copy = image;  // the body is deciphered in place
      state.ResumeTiming();
    }
    auto cursor = std::make_unique<TArnoCursor>();
    cursor->SetPassword("Segreto");
    try {
      cursor->LoadTableStream(
          std::span<uint8_t>(reinterpret_cast<uint8_t*>(copy.data()), copy.size()));
    } catch (const EArnoStoreError& error) {
      state.SkipWithError(error.what());
    }
    state.PauseTiming();
    cursor.reset();  // freeing the store is not part of the load
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadRecipients)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The baseline of the load target: the same image read from a file into memory.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string image = Image(static_cast<int>(state.range(0)), false);
  auto path = std::filesystem::temp_directory_path() / "storage_table_bench.d";
  std::ofstream(path, std::ios::binary) << image;
  for (auto _ : state) {
    // As cat reads: the size asked once, then one block read, no per-character stream.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ReadFileBytes)->Arg(100000)->Unit(benchmark::kMillisecond);

// The writer alone, into memory: the save without the file system.
void BM_WriteRecipientsImage(benchmark::State& state) {
  auto cursor = Recipients(static_cast<int>(state.range(0)), state.range(1) ? "Segreto" : "");
  int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    bytes += cursor->WriteTableStream(stream);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteRecipientsImage)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_SaveRecipients(benchmark::State& state) {
  auto cursor = Recipients(static_cast<int>(state.range(0)), state.range(1) ? "Segreto" : "");
  auto path = std::filesystem::temp_directory_path() / "storage_table_bench_save.d";
  for (auto _ : state) cursor->SaveTableFile(path.string(), 0, false, "");
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRecipients)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_SortByTextIgnoringCase(benchmark::State& state) {
  auto cursor = Recipients(static_cast<int>(state.range(0)), "");
  ArnoSortSpec spec;
  spec.fields.push_back(cursor->FindFieldDesc("Descrizione"));
  spec.caseInsensitive = true;
  std::vector<TArnoEntry*> entries;
  for (int i = 0; i < cursor->EntryCount(); ++i) entries.push_back(cursor->EntryAt(i));
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    std::shuffle(entries.begin(), entries.end(), random);
    state.ResumeTiming();
    SortEntryList(entries, spec);
  }
}
BENCHMARK(BM_SortByTextIgnoringCase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Cipher(benchmark::State& state) {
  std::vector<uint8_t> buffer(static_cast<size_t>(state.range(0)), 0x5A);
  TSapphire cipher;
  for (auto _ : state) {
    cipher.SetCipherKey("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    cipher.EncryptBuffer(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_Cipher)->Arg(1 << 20);

}  // namespace
}  // namespace vz

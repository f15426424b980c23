// Replays a corpus and feeds a bounded number of deterministic mutations of it to
// LLVMFuzzerTestOneInput. Usage: target [--runs=N] [--seed=S] [corpus-folder-or-file ...]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs a fuzz target without a fuzzing engine: main collects the input files, runs each one
// unchanged, then runs random mutations of them. Each mutation starts from a corpus entry and not
// from an earlier mutation. One generator, seeded from the command line, makes every random
// choice, so the same seed over the same corpus in the same order repeats the same inputs. The
// target's return value is ignored; a finding shows by ending the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the raw bytes without skipping whitespace. A file that can't be opened is added as an
// empty input.
void addFile(std::vector<Bytes>& corpus, const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& b) {
    // A copy of exactly the input's size, so that the sanitizer sees any read past its end.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[b.size() ? b.size() : 1]);
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (!b.empty()) {
        std::memcpy(copy.get(), b.data(), b.size());
    }
    LLVMFuzzerTestOneInput(copy.get(), b.size());
}

// Applies 1 to 8 random steps to a copy. A step that needs more bytes than there are does nothing
// but still counts, so the result can equal the input.
Bytes mutate(const Bytes& in, std::mt19937_64& rng) {
    Bytes b = in;
    const int steps = 1 + static_cast<int>(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 6) {
        case 0: // flip a bit
            if (!b.empty()) {
                b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            }
            break;
        case 1: // set a byte to an interesting value
            if (!b.empty()) {
                static constexpr std::uint8_t kVals[] = {0x00, 0x01, 0x0F, 0x10, 0x11, 0x16,
                                                         0x17, 0x7F, 0x80, 0xFE, 0xFF};
                b[rng() % b.size()] = kVals[rng() % sizeof kVals];
            }
            break;
        case 2: // truncate
            if (!b.empty()) {
                // The new length is 0 to size - 1, so this step shortens the input and may empty
                // it.
                b.resize(rng() % b.size());
            }
            break;
        case 3: // insert random bytes
        {
            // The + 1 lets the bytes also go in after the last one.
            const std::size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            const std::size_t n = 1 + rng() % 16;
            Bytes ins(n);
            for (auto& x : ins) {
                x = static_cast<std::uint8_t>(rng());
            }
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
            break;
        }
        case 4: // erase a range
            if (b.size() > 1) {
                const std::size_t at = rng() % b.size();
                // Limits the range to what is left: with 10 bytes and at = 7, n is 1 to 3.
                const std::size_t n = 1 + rng() % std::min<std::size_t>(64, b.size() - at);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            break;
        default: // overwrite a little-endian word
            if (b.size() >= 2) {
                // The last possible start is size - 2, which leaves room for both bytes; 0x1234 is
                // written as 34 12.
                const std::size_t at = rng() % (b.size() - 1);
                const auto v = static_cast<std::uint16_t>(rng());
                b[at] = static_cast<std::uint8_t>(v);
                b[at + 1] = static_cast<std::uint8_t>(v >> 8);
            }
            break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    std::uint64_t seed = 1;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (a.rfind("--runs=", 0) == 0) {
            runs = std::strtol(a.c_str() + 7, nullptr, 10);
        } else if (a.rfind("--seed=", 0) == 0) {
            seed = std::strtoull(a.c_str() + 7, nullptr, 10);
        } else if (std::filesystem::is_directory(a)) {
            // Takes the files directly in the folder and does not go into subfolders.
            for (const auto& e : std::filesystem::directory_iterator(a)) {
                if (e.is_regular_file()) {
                    addFile(corpus, e.path());
                }
            }
        } else if (std::filesystem::is_regular_file(a)) {
            addFile(corpus, a);
        }
    }
    // One empty input keeps the modulo below from dividing by zero and gives the insert step
    // something to grow from.
    if (corpus.empty()) {
        corpus.emplace_back();
    }
    for (const auto& b : corpus) {
        run(b);
    }
    std::mt19937_64 rng(seed);
    for (long r = 0; r < runs; ++r) {
        run(mutate(corpus[rng() % corpus.size()], rng));
    }
    // Reached only when no input has ended the process.
    std::printf("fuzz: %zu corpus inputs and %ld mutated inputs ran without a finding\n",
                corpus.size(), runs);
    return 0;
}

// Arbitrary bytes as a key file: every key the bytes hold reads without failing and reads the
// same after it was written again.
#include "project/keyfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tav::project;
    const QByteArrayView file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (int k = 1; k <= 4; ++k) {
        const auto key = DecodeKey(file, k);
        if (!key) {
            break;
        }
        const QByteArray written = EncodeKey(*key);
        if (written.size() != static_cast<qsizetype>(keyfile::KeySize)) {
            std::abort();
        }
        const auto again = DecodeKey(written, 1);
        if (!again || !(*again == *key)) {
            std::abort();
        }
    }
    return 0;
}

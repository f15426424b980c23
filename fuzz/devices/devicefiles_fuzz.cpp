// Arbitrary bytes read as a device descriptor and as a device registry file. What parses must
// answer every lookup, and a registry must read back from its own text to the same text.
#include "hpx/descriptor.h"
#include "remote/deviceregistry.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto d = tav::hpx::Descriptor::parse(text)) {
        for (const char* section : {"Device", "Behaviour", "Failures", "Libraries"}) {
            for (const char* key : {"Type", "Steps", "Connected", "BsCheckPlatform", ""}) {
                (void)d->text(section, key);
                (void)d->number(section, key, 0, -5, 5);
                (void)d->has(section, key);
            }
        }
    }

    if (auto reg = tav::remote::DeviceRegistry::parse(text)) {
        using tav::remote::RegRoot;
        (void)reg->value(RegRoot::LocalMachine, "SOFTWARE", "Platform");
        (void)reg->keyExists(RegRoot::CurrentUser, "Software\\ORVEL");
        reg->createKey(RegRoot::LocalMachine, "\\SOFTWARE");
        reg->setValue(RegRoot::LocalMachine, "SOFTWARE",
                      {"Platform", tav::remote::REG_DWORD, "", 9});
        const std::string once = reg->serialize();
        const auto again = tav::remote::DeviceRegistry::parse(once);
        if (!again || again->serialize() != once) {
            std::abort();
        }
    }
    return 0;
}

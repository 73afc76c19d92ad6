// Building file container reader: any bytes either open to the sealed text or raise EFileError.
#include "document/BuildingContainer.h"

#include "base/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
// A fixed salt keeps the round trip from deriving new keys on every run.
const kalvora::ContainerSalt kSalt{};
const kalvora::ContainerIv kIv{};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        kalvora::OpenBuildingDocument(bytes, "fuzz.kvrb");
    } catch (const kalvora::EFileError&) {
    }
    // Whatever the input, sealing it must open to the same text.
    if (size < 256 && kalvora::OpenBuildingDocument(kalvora::SealBuildingDocument(bytes, kSalt, kIv), "fuzz.kvrb") != bytes)
        std::abort();
    return 0;
}

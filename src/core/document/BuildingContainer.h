#pragma once

#include "base/TextFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvora {

// The encrypted container that wraps a building document (".kvrb") or a material exchange file
// (".kvri") on disk. Layout, all integers little-endian:
//
//   offset  size  field
//        0     8  magic "KVRBCONT"
//        8     2  format version, 1
//       10     2  reserved, 0
//       12     4  PBKDF2 iteration count (format 1: exactly 10000)
//       16    16  salt (random per save)
//       32    16  IV (random per save)
//       48     N  AES-128-CBC cipher text of the UTF-8 XML document, PKCS#7 padded (N > 0, N % 16 == 0)
//     48+N    32  HMAC-SHA256 over bytes [0, 48+N)
//
// Key material: PBKDF2-HMAC-SHA256 of the fixed application password with the salt and the
// iteration count gives 48 bytes; the first 16 are the AES key, the other 32 the HMAC key.
// The HMAC is checked before anything is decrypted, so a foreign or damaged file is refused as a
// whole and never reaches the XML parser half-decrypted.
//
// The password is no secret (it is built into the program); the container keeps the files from
// being edited by hand past the program's checks and tells damage apart from a wrong document.

inline constexpr std::string_view kBuildingContainerMagic = "KVRBCONT";
inline constexpr std::uint16_t kBuildingContainerVersion = 1;
inline constexpr std::uint32_t kBuildingContainerIterations = 10000;
inline constexpr std::size_t kBuildingContainerHeaderSize = 48;
inline constexpr std::size_t kBuildingContainerMacSize = 32;

// The message for anything that is not an intact container of this program (the path is appended).
inline constexpr std::string_view kNotBuildingFileMessage = "建物ファイルではないか、ファイルが壊れています";
// The same for a material exchange file (".kvri"), which has the building file's format.
inline constexpr std::string_view kNotMaterialFileMessage = "材料交換ファイルではないか、ファイルが壊れています";
// "<the message for the kind of file `path` names>: <path>".
std::string NotReadableFileMessage(const std::filesystem::path& path);

using ContainerSalt = std::array<unsigned char, 16>;
using ContainerIv = std::array<unsigned char, 16>;

// Wraps the document text; salt and IV are drawn from the system's random source.
std::string SealBuildingDocument(std::string_view documentText);
// Same with a given salt and IV (byte-for-byte reproducible output, for tests).
std::string SealBuildingDocument(std::string_view documentText, const ContainerSalt& salt, const ContainerIv& iv);

// Checks and unwraps container bytes. Throws EFileError "<message>: <path>" when the bytes are not an
// intact container of a format this program knows; `path` is used for the message only.
std::string OpenBuildingDocument(std::string_view containerBytes, const std::filesystem::path& path);

// True when the bytes start with the container's magic (a quick test to tell a container from a
// plain XML document; the full check is OpenBuildingDocument).
bool HasBuildingContainerMagic(std::string_view bytes);

// Writes the sealed document to `path` atomically: the previous file survives any failure.
void WriteBuildingContainer(const std::filesystem::path& path, std::string_view documentText,
                            TWriteTarget target = TWriteTarget::wtNamed);
// Reads and unwraps the file; errors name the path.
std::string ReadBuildingContainer(const std::filesystem::path& path);

} // namespace kalvora

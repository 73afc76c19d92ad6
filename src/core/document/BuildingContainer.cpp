/*
 * Seals a document text into the encrypted container format, and checks and opens such bytes
 * again. Sealing derives the AES and HMAC keys from the salt, writes the fixed header with salt
 * and IV, appends the CBC cipher text, and then appends an HMAC over everything before it. Opening
 * runs the same steps backwards: it checks the length, magic, block alignment and header fields,
 * derives the keys from the stored salt, verifies the HMAC and only then decrypts. Every way a
 * container can be rejected ends in the same EFileError built by NotReadableFileMessage.
 */
#include "document/BuildingContainer.h"

#include "base/Errors.h"
#include "base/TextFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace kalvora {

std::string NotReadableFileMessage(const std::filesystem::path& path)
{
    // The extension is lower-cased before comparing, so "plan.KVRI" and "plan.kvri" both get the
    // material-file message; any other extension, or none, gets the building-file message.
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view message = extension == ".kvri" ? kNotMaterialFileMessage : kNotBuildingFileMessage;
    return std::string(message) + ": " + PathText(path);
}

namespace {

constexpr std::size_t kKeySize = 16;
constexpr std::size_t kMacKeySize = 32;
constexpr std::size_t kBlockSize = 16;

// The application password, assembled at run time so it does not stand in the binary as one text.
std::string ApplicationPassword()
{
    std::string password;
    for (const char* piece : {"Kal", "vora", "-", "Building", "File", "-", "2"})
        password += piece;
    password += std::to_string(7 * 17 * 23);
    return password;
}

// Holds the two halves of the PBKDF2 output, returned by value so each caller holds its own copy.
struct KeyMaterial {
    unsigned char aesKey[kKeySize];
    unsigned char macKey[kMacKeySize];
};

[[noreturn]] void ThrowNotBuildingFile(const std::filesystem::path& path)
{
    throw EFileError(NotReadableFileMessage(path));
}

[[noreturn]] void ThrowCryptoFailure(const char* what)
{
    throw EKalvoraError(std::string("暗号処理に失敗しました (") + what + ")");
}

// The password is fixed, so the keys depend on the salt alone. Opening a file and saving it again
// reuse the salt's keys from a small cache instead of running the key derivation each time.
struct CachedKeys {
    unsigned char salt[16];
    KeyMaterial keys;
};

KeyMaterial DeriveKeysUncached(const unsigned char* salt);

KeyMaterial DeriveKeys(const unsigned char* salt)
{
    // Each thread keeps its own four slots, so no locking is needed. used counts filled slots up
    // to 4, and next picks the slot to overwrite in turn, so a fifth distinct salt replaces the
    // one in slot 0.
    thread_local CachedKeys cache[4];
    thread_local std::size_t used = 0;
    thread_local std::size_t next = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (std::memcmp(cache[i].salt, salt, 16) == 0)
            return cache[i].keys;
    CachedKeys& slot = cache[next];
    next = (next + 1) % 4;
    used = std::min<std::size_t>(used + 1, 4);
    std::memcpy(slot.salt, salt, 16);
    slot.keys = DeriveKeysUncached(salt);
    return slot.keys;
}

KeyMaterial DeriveKeysUncached(const unsigned char* salt)
{
    const std::string password = ApplicationPassword();
    unsigned char out[kKeySize + kMacKeySize];
    // One PBKDF2 run gives both keys; a failing call throws instead of returning unset keys.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, 16,
                          static_cast<int>(kBuildingContainerIterations), EVP_sha256(), sizeof out, out) != 1)
        ThrowCryptoFailure("PBKDF2");
    KeyMaterial keys;
    std::memcpy(keys.aesKey, out, kKeySize);
    std::memcpy(keys.macKey, out + kKeySize, kMacKeySize);
    OPENSSL_cleanse(out, sizeof out);
    return keys;
}

void PutLe16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void PutLe32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller must make sure offset + size lies inside `bytes`; OpenBuildingDocument checks the
// minimum length first. For example, the bytes 10 27 00 00 read as 0x2710, which is 10000.
std::uint32_t GetLe(std::string_view bytes, std::size_t offset, int size)
{
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return v;
}

const unsigned char* Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Writes exactly kBuildingContainerMacSize bytes into `mac`, which must have room for them; an
// HMAC of any other length counts as a failure.
void ComputeMac(const KeyMaterial& keys, std::string_view data, unsigned char* mac)
{
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), keys.macKey, kMacKeySize, Bytes(data), data.size(), mac, &length) ||
        length != kBuildingContainerMacSize)
        ThrowCryptoFailure("HMAC");
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-128-CBC with PKCS#7 padding in either direction; false when decryption finds bad padding.
bool RunCipher(bool encrypt, const KeyMaterial& keys, const unsigned char* iv, std::string_view input,
               std::string& output)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keys.aesKey, iv, encrypt ? 1 : 0) != 1)
        ThrowCryptoFailure("AES");
    // One extra block covers the padding that encryption adds: 20 input bytes give 32 cipher
    // bytes, and 16 also give 32 because a full padding block is appended. The string is cut back
    // to the real length afterwards.
    output.resize(input.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(ctx.get(), out, &written, Bytes(input), static_cast<int>(input.size())) != 1)
        ThrowCryptoFailure("AES");
    // Only the final step sees the padding, so during decryption its failure means bad padding and
    // is reported as false; during encryption any failure throws.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &finalWritten) != 1) {
        if (encrypt)
            ThrowCryptoFailure("AES");
        return false;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return true;
}

} // namespace

std::string SealBuildingDocument(std::string_view documentText, const ContainerSalt& salt, const ContainerIv& iv)
{
    // Keeps the text length plus padding inside the int that RunCipher passes to OpenSSL.
    if (documentText.size() > static_cast<std::size_t>(INT32_MAX) - 64)
        throw EKalvoraError("建物データが大きすぎて保存できません");
    const KeyMaterial keys = DeriveKeys(salt.data());
    std::string sealed;
    // Reserves the largest final size: 48 header bytes, the text, at most one padding block and
    // the 32-byte MAC.
    sealed.reserve(kBuildingContainerHeaderSize + documentText.size() + kBlockSize + kBuildingContainerMacSize);
    sealed.append(kBuildingContainerMagic);
    PutLe16(sealed, kBuildingContainerVersion);
    PutLe16(sealed, 0);
    PutLe32(sealed, kBuildingContainerIterations);
    sealed.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    sealed.append(reinterpret_cast<const char*>(iv.data()), iv.size());
    std::string cipherText;
    RunCipher(true, keys, iv.data(), documentText, cipherText);
    sealed += cipherText;
    unsigned char mac[kBuildingContainerMacSize];
    // The MAC covers the header and the cipher text and is computed before it is appended,
    // matching the range OpenBuildingDocument checks.
    ComputeMac(keys, sealed, mac);
    sealed.append(reinterpret_cast<const char*>(mac), sizeof mac);
    return sealed;
}

std::string SealBuildingDocument(std::string_view documentText)
{
    ContainerSalt salt;
    ContainerIv iv;
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
        RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
        ThrowCryptoFailure("乱数");
    return SealBuildingDocument(documentText, salt, iv);
}

bool HasBuildingContainerMagic(std::string_view bytes)
{
    return bytes.substr(0, kBuildingContainerMagic.size()) == kBuildingContainerMagic;
}

std::string OpenBuildingDocument(std::string_view bytes, const std::filesystem::path& path)
{
    // 48 + 16 + 32 = 96 bytes, because even an empty text pads to one cipher block.
    constexpr std::size_t kMinimum = kBuildingContainerHeaderSize + kBlockSize + kBuildingContainerMacSize;
    if (bytes.size() < kMinimum || !HasBuildingContainerMagic(bytes))
        ThrowNotBuildingFile(path);
    // A 128-byte file gives 128 - 48 - 32 = 48 cipher bytes, three whole blocks.
    const std::size_t cipherSize = bytes.size() - kBuildingContainerHeaderSize - kBuildingContainerMacSize;
    if (cipherSize % kBlockSize != 0 || cipherSize > static_cast<std::size_t>(INT32_MAX) - 64)
        ThrowNotBuildingFile(path);
    // Only the version and iteration count this program writes are accepted: an unknown count
    // could make opening a crafted file arbitrarily slow.
    if (GetLe(bytes, 8, 2) != kBuildingContainerVersion || GetLe(bytes, 10, 2) != 0 ||
        GetLe(bytes, 12, 4) != kBuildingContainerIterations)
        ThrowNotBuildingFile(path);
    // Offsets 16 and 32 follow the header layout; these pointers point into `bytes` and stay valid
    // only as long as it does.
    const auto* salt = Bytes(bytes.substr(16, 16));
    const auto* iv = Bytes(bytes.substr(32, 16));
    const KeyMaterial keys = DeriveKeys(salt);
    const std::string_view signedPart = bytes.substr(0, bytes.size() - kBuildingContainerMacSize);
    unsigned char mac[kBuildingContainerMacSize];
    ComputeMac(keys, signedPart, mac);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; a mismatch rejects the whole
    // file before anything is decrypted.
    if (CRYPTO_memcmp(mac, bytes.data() + signedPart.size(), kBuildingContainerMacSize) != 0)
        ThrowNotBuildingFile(path);
    std::string text;
    if (!RunCipher(false, keys, iv, bytes.substr(kBuildingContainerHeaderSize, cipherSize), text))
        ThrowNotBuildingFile(path);
    return text;
}

void WriteBuildingContainer(const std::filesystem::path& path, std::string_view documentText, TWriteTarget target)
{
    // Each save draws a new salt and IV, so sealing the same text twice gives different bytes.
    WriteFileAtomically(path, SealBuildingDocument(documentText), target);
}

std::string ReadBuildingContainer(const std::filesystem::path& path)
{
    return OpenBuildingDocument(ReadFileBytes(path), path);
}

} // namespace kalvora

/*
 * Hashes bytes with OpenSSL's one-shot EVP digest and spells the result as lowercase hex; the file
 * variant reads the whole file into memory and passes it to the same routine.
 */
#include "engine/Sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>

namespace engine {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    // High half first, so the byte 0x0f becomes "0f" and the leading zero is kept.
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xf]);
    }
    return out;
}

std::optional<std::string> sha256FileHex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return sha256Hex(bytes);
}

} // namespace engine

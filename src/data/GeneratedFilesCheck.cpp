/*
 * Compares the generated files of a tree with the manifests at its top level by SHA-256. For each
 * listed file it hashes the file itself and then a listing of its sources' hashes, which tells a
 * changed output from an outdated one. The paths listed on the way are remembered, and a final
 * walk through the whole tree reports pictures that are not among them. An empty digest string
 * stands for failure throughout, so callers need no separate error channel.
 */
#include "data/GeneratedFilesCheck.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Json.h"

namespace fs = std::filesystem;

namespace {

// Lets unique_ptr release the OpenSSL context on every return path of digest().
struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::string hex(const unsigned char* bytes, unsigned n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned i = 0; i < n; ++i) {
        // High half first, then low: the byte 0xAF becomes "af". The lower case matters, because
        // digests are compared as plain text.
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Feeds `read(buffer, size) -> bytes` through SHA-256.
template <class Read> std::string digest(Read read) {
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    char buffer[1 << 16];
    // A read of 0 bytes ends the input. Empty input still gives a full digest of 64 characters, so
    // an empty result can only mean failure.
    for (size_t n; (n = read(buffer, sizeof buffer)) > 0;)
        if (EVP_DigestUpdate(ctx.get(), buffer, n) != 1) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) return {};
    return hex(out, len);
}

bool isManifest(const fs::path& p) {
    const std::string name = p.filename().string();
    const std::string tail = ".manifest.json";
    // The name must be longer than the tail, so "ui.manifest.json" counts (16 characters against
    // 14) but a bare ".manifest.json" doesn't. The size test also keeps the subtraction from
    // wrapping below zero.
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// A path written in a manifest: relative, '/'-separated, never climbing out.
bool isSafeRelative(const std::string& p) {
    if (p.empty() || p.front() == '/') return false;
    // Compares whole path parts, so "a..b/c.png" passes, while "a/../b.png" is refused even though
    // it would stay inside.
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

// A picture by its name: what a generator must have made.
bool isPicture(const fs::path& p) {
    std::string ext = p.extension().string();
    // Taking the character as unsigned char matters: tolower is undefined for negative values
    // other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

std::string sha256OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return digest([&](char* buf, size_t size) {
        in.read(buf, std::streamsize(size));
        // The last block is usually short and sets the stream's fail state, yet gcount still tells
        // how many bytes arrived. A file of 70000 bytes comes as 65536, 4464 and then 0.
        return size_t(in.gcount());
    });
}

std::string sha256OfText(const std::string& text) {
    size_t at = 0;
    return digest([&](char* buf, size_t size) {
        const size_t n = std::min(size, text.size() - at);
        std::copy_n(text.data() + at, n, buf);
        at += n;
        return n;
    });
}

GeneratedFilesReport checkGeneratedFiles(const std::string& treeDir) {
    GeneratedFilesReport report;
    const fs::path tree(treeDir);
    std::error_code ec;
    fs::path whole = fs::absolute(tree, ec).lexically_normal();
    if (!whole.has_filename()) whole = whole.parent_path(); // "res/" is the folder "res", not a folder in it
    // Generated files are named relative to the tree, but their sources relative to the folder
    // above it, so both bases are kept.
    const fs::path root = whole.parent_path();
    std::vector<fs::path> manifests;
    for (const auto& entry : fs::directory_iterator(tree, ec))
        if (entry.is_regular_file(ec) && isManifest(entry.path())) manifests.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(manifests.begin(), manifests.end());
    std::set<std::string> listed;
    for (const auto& m : manifests) {
        const std::string mName = m.filename().string();
        std::ifstream in(m, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = engine::parseJson(text.str());
        const engine::Json* files = parsed && parsed->is_object() && parsed->contains("files") ? &(*parsed)["files"]
                                                                                               : nullptr;
        if (!files || !files->is_object()) {
            report.problems.push_back(mName + ": not a manifest (an object with \"files\")");
            continue;
        }
        for (auto it = files->begin(); it != files->end(); ++it) {
            const std::string& file = it.key();
            // Recorded before the entry is validated, so a picture with a malformed entry is not
            // reported a second time as unlisted.
            listed.insert(file);
            auto problem = [&](const std::string& what) { report.problems.push_back(file + ": " + what); };
            ++report.filesChecked;
            const engine::Json& e = *it;
            if (!isSafeRelative(file) || !e.is_object() || !e.contains("sources") || !e["sources"].is_array() ||
                !e.contains("sourceHash") || !e["sourceHash"].is_string() || !e.contains("sha256") ||
                !e["sha256"].is_string()) {
                problem("malformed entry in " + mName);
                continue;
            }
            const std::string made = sha256OfFile((tree / file).string());
            if (made.empty()) {
                problem("missing (listed in " + mName + ")");
                continue;
            }
            // No continue here: a file can be both altered and out of date, and both are reported.
            if (made != e["sha256"].get<std::string>()) problem("changed since it was generated (" + mName + ")");
            // What sha256sum prints for the sources, in order, from the folder that holds the tree.
            std::string listing;
            // With a source missing the listing is incomplete and its hash could not match, so the
            // comparison is skipped rather than adding a misleading second problem.
            bool sourcesThere = true;
            for (const auto& s : e["sources"]) {
                // A source that is not a string becomes an empty path, which isSafeRelative
                // refuses, so it is reported as missing.
                const std::string src = s.is_string() ? s.get<std::string>() : std::string();
                const std::string h = isSafeRelative(src) ? sha256OfFile((root / src).string()) : std::string();
                if (h.empty()) {
                    problem("its source '" + src + "' is missing");
                    sourcesThere = false;
                    continue;
                }
                // The two spaces and the line end are part of what is hashed, as are the source's
                // name and position: renaming or reordering sources makes the file out of date
                // even when their contents are the same.
                listing += h + "  " + src + "\n";
            }
            if (sourcesThere && sha256OfText(listing) != e["sourceHash"].get<std::string>())
                problem("out of date with its sources (" + mName + "): run " +
                        (parsed->contains("generator") && (*parsed)["generator"].is_string()
                             ? (*parsed)["generator"].get<std::string>()
                             : std::string("its generator")));
        }
    }
    // A picture put in by hand has no source to review or rebuild it from.
    std::vector<std::string> strays;
    for (auto it = fs::recursive_directory_iterator(tree, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !isPicture(it->path())) continue;
        // Written with '/' on every platform, to match the manifest keys held in the set.
        const std::string file = fs::relative(it->path(), tree, ec).generic_string();
        if (!listed.count(file)) strays.push_back(file);
    }
    std::sort(strays.begin(), strays.end());
    for (const auto& file : strays)
        report.problems.push_back(file + ": a picture that no manifest lists: draw it with tools/gen-art");
    return report;
}

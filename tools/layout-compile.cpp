// layout-compile IN.json OUT: checks a layout source and writes its binary form
// (the same tree as CBOR). Any problem in the source is printed and nothing is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ui/LayoutReader.h"

namespace fs = std::filesystem;
using engine::ui::LayoutFormat;
using engine::ui::LayoutReader;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: layout-compile IN.json OUT\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    std::ifstream src(in, std::ios::binary);
    if (!src) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return 1;
    }
    std::ostringstream text;
    text << src.rdbuf();

    auto result = LayoutReader::read(text.str(), LayoutFormat::Text, in);
    if (!result.errors.empty()) {
        for (auto& e : result.errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = LayoutReader::encodeBinary(engine::Json::parse(text.str(), nullptr, false));

    // Written beside the target and renamed, so a failed run never leaves half a file.
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    const std::string tmp = out + ".tmp";
    {
        std::ofstream dst(tmp, std::ios::binary | std::ios::trunc);
        dst.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!dst) {
            std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
            return 1;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

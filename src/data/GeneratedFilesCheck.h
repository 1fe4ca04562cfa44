#pragma once
// The generated files of a data tree against the manifests beside them
// (`*.manifest.json` at the tree's top; the format is in res/README-art.md):
// each listed file exists and is as generated, and its sources, found in the
// folder that holds the tree, still hash to what was recorded; and every picture
// of the tree (.png, .jpg) is listed by one of them. File times are never looked
// at: a fresh clone does not keep them.
#include <string>
#include <vector>

struct GeneratedFilesReport {
    std::vector<std::string> problems; // "<file>: <what>", paths inside the tree
    size_t filesChecked = 0;
};

GeneratedFilesReport checkGeneratedFiles(const std::string& treeDir);

// SHA-256 of a file's bytes, lower-case hex; "" when it cannot be read.
std::string sha256OfFile(const std::string& path);
// SHA-256 of a text, lower-case hex.
std::string sha256OfText(const std::string& text);

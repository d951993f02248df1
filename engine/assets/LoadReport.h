// What went wrong while reading data files: each problem names the file and line. Loading is
// tolerant and loud - a broken part is logged here and replaced by a safe default, and the
// report tells the caller that the load as a whole was not clean.
#pragma once

#include "engine/assets/AssetKind.h"

#include <string>
#include <vector>

namespace dv {

struct LoadProblem {
    std::string file; ///< file name as shown to authors (asset path with extension)
    int line = 0;     ///< 1-based; 0 when the problem concerns the whole file
    std::string message;

    std::string ToString() const; ///< "file:line: message"
};

/// An asset named by a field, remembered for the validator.
struct AssetUse {
    AssetKind kind;
    std::string path;
    std::string file;
    int line = 0;
};

class LoadReport {
public:
    /// Records the problem and logs it as an error.
    void Error(std::string file, int line, std::string message);
    void NoteAsset(AssetUse use) { assets_.push_back(std::move(use)); }

    /// Takes over the problems of another report (e.g. of a template a scene uses) without
    /// logging them again.
    void Include(const LoadReport& other);
    /// Sorts the problems by file and line and drops repeats (a template's problems come with
    /// every scene that uses it).
    void RemoveDuplicates();

    bool Ok() const { return problems_.empty(); }
    const std::vector<LoadProblem>& Problems() const { return problems_; }
    const std::vector<AssetUse>& Assets() const { return assets_; }
    std::string ToString() const; ///< one problem per line

private:
    std::vector<LoadProblem> problems_;
    std::vector<AssetUse> assets_;
};

} // namespace dv

// Points the asset database at a fixture folder under tests/data for one test and back afterwards.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <filesystem>
#include <string>

class ScopedAssetRoot {
public:
    explicit ScopedAssetRoot(const std::filesystem::path& root) { dv::AssetDatabase::SetRoot(root); }
    ~ScopedAssetRoot() { dv::AssetDatabase::SetRoot({}); }
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

    static std::filesystem::path Fixtures(const std::string& name) {
        return std::filesystem::path(DUSKVANE_TEST_DATA) / name;
    }
};

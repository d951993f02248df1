/*
 * Gathers load problems as they are found, merges them from other reports and turns them into
 * text. Error logs at the moment of recording, while Include only copies, so RemoveDuplicates
 * belongs after the last Include.
 */
#include "engine/assets/LoadReport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <tuple>

namespace dv {

std::string LoadProblem::ToString() const {
    std::string out = file;
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ").append(message);
    return out;
}

void LoadReport::Error(std::string file, int line, std::string message) {
    problems_.push_back(LoadProblem{std::move(file), line, std::move(message)});
    Log::Error(problems_.back().ToString());
}

void LoadReport::Include(const LoadReport& other) {
    problems_.insert(problems_.end(), other.problems_.begin(), other.problems_.end());
}

void LoadReport::RemoveDuplicates() {
    auto key = [](const LoadProblem& p) { return std::tie(p.file, p.line, p.message); };
    std::stable_sort(problems_.begin(), problems_.end(),
                     [&](const LoadProblem& a, const LoadProblem& b) { return key(a) < key(b); });
    // std::unique drops only equal neighbours, so the sort by the same key has to come first.
    // Problems that differ in the message alone are both kept.
    problems_.erase(std::unique(problems_.begin(), problems_.end(),
                                [&](const LoadProblem& a, const LoadProblem& b) { return key(a) == key(b); }),
                    problems_.end());
}

std::string LoadReport::ToString() const {
    std::string out;
    for (const auto& p : problems_)
        out += p.ToString() + "\n";
    return out;
}

} // namespace dv

#pragma once

#include <filesystem>
#include <optional>

// The one temporary folder of a grading run, made by the process that owns the run: every
// source is assembled in a folder inside it, so that however a worker process ends (killed
// halfway through an assembly, say) nothing of it outlives the run once this folder goes.
class RunFolder {
public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Nothing when no folder could be made: each source then gets a folder of its own, as
    // before there was a run folder.
    const std::optional<std::filesystem::path>& path() const { return folder; }

    // A fresh folder under `base` (the system's temporary folder when empty).
    static std::optional<std::filesystem::path> make(const std::filesystem::path& base);

private:
    std::optional<std::filesystem::path> folder;
};

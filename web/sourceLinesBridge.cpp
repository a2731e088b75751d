/*
 * Ties a listing to the source text and loaded program it describes, so that editor lines can show
 * the PC and breaks. Assembly records which source wrote a listing, a load takes that listing only
 * for the same name, and each later query first drops it if memory has been replaced since.
 */
#include "sourceLinesBridge.h"

#include "editorRules/sourceNames.h"

#include <filesystem>
#include <utility>

using nlohmann::json;

namespace {

std::filesystem::path listingPath(const std::string& name, const std::string& programsFolder)
{
    return std::filesystem::path(programsFolder) / withExtension(name, ".vxl");
}

} // namespace

PageSourceLines::PageSourceLines(MachineAccess& machine, std::function<int()> memoryReplaced_)
    : memoryReplaced(std::move(memoryReplaced_)),
      lines(machine, [this](int line) -> std::optional<std::string> {
          if (line < 1 || line > static_cast<int>(textLines.size()))
              return std::nullopt;
          return textLines[static_cast<std::size_t>(line - 1)];
      })
{
}

void PageSourceLines::beforeAssembly(const std::string& name, const std::string& programsFolder)
{
    listed.reset();
    std::error_code error;
    // The error code overload keeps a missing listing, as before a first assembly, from throwing.
    std::filesystem::remove(listingPath(name, programsFolder), error);
}

void PageSourceLines::afterAssembly(const std::string& name, const std::string& programsFolder)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(listingPath(name, programsFolder), error))
        listed = name;
}

void PageSourceLines::loaded(const std::string& name, const std::optional<std::string>& listingText)
{
    lines.drop();
    // Read after the load, so the load's own count is not mistaken for a replacement: with 3
    // stored here, a later clear giving 4 drops the lines.
    replacedAtLoad = memoryReplaced();
    // A listing of another assembly (or of none) would point at the wrong lines.
    if (listed == name && listingText)
        lines.take(*listingText);
}

void PageSourceLines::textChanged(const std::string& text)
{
    // Text "a\nb\n" gives three lines, the last empty, and empty text gives one empty line.
    textLines.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        textLines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void PageSourceLines::dropWhenReplaced()
{
    if (lines.following() && memoryReplaced() != replacedAtLoad)
        lines.drop();
}

json PageSourceLines::marks()
{
    dropWhenReplaced();
    const SourceLines::Marks now = lines.marks();
    json marked = {{"pc", now.pc ? json(*now.pc) : json(nullptr)}, {"breaks", now.breaks}};
    handedOut = marked;
    return marked;
}

std::optional<json> PageSourceLines::changedMarks()
{
    // Copied first because marks() overwrites handedOut; before anything was handed out it is
    // empty, so the first call returns the marks.
    const std::optional<json> before = handedOut;
    json now = marks();
    if (before == now)
        return std::nullopt;
    return now;
}

std::optional<std::string> PageSourceLines::toggleBreak(int line)
{
    dropWhenReplaced();
    return lines.toggleBreak(line);
}

std::optional<std::string> PageSourceLines::runTo(int line)
{
    dropWhenReplaced();
    return lines.runTo(line);
}

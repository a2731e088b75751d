#pragma once

#include "core/machineAccess.h"
#include "editorRules/sourceLines.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The page editor's source lines: the desktop editor's rules (SourceLines) over the page's
// files. The page has no file times, so a listing is one only the last assembly of the
// source wrote. The page only draws the marks and passes the pointer and keys on.
class PageSourceLines {
public:
    // `memoryReplaced` counts the loads and memory clears so far: the program the listing
    // describes is gone once it moves on.
    PageSourceLines(MachineAccess& machine, std::function<int()> memoryReplaced);

    // Before an assembly of `name`: its listing file in `programsFolder` is removed, so that
    // only one this assembly writes is taken. After it: whether one was written.
    void beforeAssembly(const std::string& name, const std::string& programsFolder);
    void afterAssembly(const std::string& name, const std::string& programsFolder);

    // Load... of `name` has just put its program into memory; `listingText` is its listing as
    // the page read it (UTF-8), or nothing.
    void loaded(const std::string& name, const std::optional<std::string>& listingText);
    // The editor's text, whole: a line that no longer reads as listed gets no mark.
    void textChanged(const std::string& text);

    // A break set on the line's statement, or cleared from all its words; a run until the PC
    // reaches its first word. Either gives a console line when it cannot.
    std::optional<std::string> toggleBreak(int line);
    std::optional<std::string> runTo(int line);

    // {"pc": line or null, "breaks": [lines]} as they stand now.
    nlohmann::json marks();
    // The marks when they differ from the ones last handed out.
    std::optional<nlohmann::json> changedMarks();

    static constexpr const char* noListing = SourceLines::noListing;

private:
    void dropWhenReplaced();

    std::function<int()> memoryReplaced;
    SourceLines lines;
    int replacedAtLoad = 0;
    // The source whose last assembly wrote a listing.
    std::optional<std::string> listed;
    std::vector<std::string> textLines;
    std::optional<nlohmann::json> handedOut;
};

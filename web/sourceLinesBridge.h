#pragma once

#include "core/machineAccess.h"
#include "editorRules/listingMap.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The page editor's source lines: which line the PC's word came from, which lines carry a
// break, and the breaks and run-to asked by line, with the desktop editor's rules for when the
// listing may be trusted. The page only draws the marks and passes the pointer and keys on.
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

    static constexpr const char* noListing = "No source lines known: Save&Assemble with tavika, then Load...";

private:
    bool lineAsListed(int line) const;
    // The addresses of the statement at or after `line`, or the console line that says why none.
    std::vector<int> statementAddresses(int line, std::optional<std::string>& said) const;
    void dropWhenReplaced();

    MachineAccess& machine;
    std::function<int()> memoryReplaced;
    std::optional<ListingMap> listing;
    int replacedAtLoad = 0;
    // The source whose last assembly wrote a listing.
    std::optional<std::string> listed;
    std::vector<std::string> textLines;
    std::optional<nlohmann::json> handedOut;
};
